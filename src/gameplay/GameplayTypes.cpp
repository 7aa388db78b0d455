#include "gameplay/GameplayTypes.h"

#include "platform/Registry.h"

void RegisterGameplayTypes(Registry& r) { (void)r; }
