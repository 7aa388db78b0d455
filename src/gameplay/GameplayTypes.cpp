/*
 * Registers the preference keys' class and the shared values' class together.
 */
#include "gameplay/GameplayTypes.h"

#include "gameplay/GameConfiguration.h"
#include "gameplay/GlobalScripts.h"
#include "platform/Registry.h"

void RegisterGameplayTypes(Registry& r) {
    GameConfiguration::Register(r);
    GlobalScripts::Register(r);
}
