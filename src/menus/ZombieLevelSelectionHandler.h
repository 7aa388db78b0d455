#pragma once
// The zombie mode's level list, reached from the weapon showroom: its progress under
// "ZombieCompletedLevels" and its chosen level under "ZombieSelectedLevel", apart from the story
// mode's, and Play loads the zombie scene. Its watch button and welcome reward are those of the
// shooter's list it extends.

#include "menus/FPSLevelSelectionHandler.h"

class ZombieLevelSelectionHandler : public FPSLevelSelectionHandler {
public:
    static inline Ref<ZombieLevelSelectionHandler> instance;

    void Awake() override { instance = this; }

    static void Register(Registry& r);

protected:
    const std::string& progressKey() const override;
    const std::string& selectedLevelKey() const override;
    int sceneChoice() const override { return 3; }
};
