/*
 * Defines a registration function that leaves the registry it is given unchanged.
 */
#include "engine/components/ComponentTypes.h"

#include "platform/Registry.h"

void RegisterComponentTypes(Registry& r) { (void)r; }
