#include "engine/physics/PhysicsTypes.h"

#include "platform/Registry.h"

void RegisterPhysicsTypes(Registry& r) { (void)r; }
