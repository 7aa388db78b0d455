#pragma once
// The zombie mode's level list, reached from the weapon showroom: its progress under
// "ZombieCompletedLevels" and its chosen level under "ZombieSelectedLevel", apart from the story
// mode's, and Play loads the zombie scene. Its watch button shows a rewarded video tagged "coin":
// when it completes the facade closes the price panel and pays 250 coins.

#include "menus/LevelSelectionHandler.h"

class ZombieLevelSelectionHandler : public LevelSelectionHandler {
public:
    static inline Ref<ZombieLevelSelectionHandler> instance;

    void Awake() override { instance = this; }
    void OnWatchBtnClick() override;
    void FirstTimeRewarding() override;

    static void Register(Registry& r);

protected:
    const std::string& progressKey() const override;
    bool schedulesWelcome() const override { return false; }
    const std::string& selectedLevelKey() const override;
    int sceneChoice() const override { return 3; }
};
