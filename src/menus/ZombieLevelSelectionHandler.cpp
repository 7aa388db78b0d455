/*
 * Gives the inherited level list the zombie mode's own storage keys, taken from GameConfiguration.
 */
#include "menus/ZombieLevelSelectionHandler.h"

#include "gameplay/GameConfiguration.h"
#include "platform/Registry.h"

const std::string& ZombieLevelSelectionHandler::progressKey() const {
    return GameConfiguration::ZombieCompletedLevelsKey;
}

const std::string& ZombieLevelSelectionHandler::selectedLevelKey() const {
    return GameConfiguration::ZombieSelectedLevelKey;
}

void ZombieLevelSelectionHandler::Register(Registry& r) {
    r.Class<ZombieLevelSelectionHandler>("ZombieLevelSelectionHandler")
        .Base<FPSLevelSelectionHandler>();
    // Awake overwrites this reference, so it names the list that woke last.
    r.Static(instance);
}
