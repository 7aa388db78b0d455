#pragma once
// The zombie mode's level list: progress under "FPSCompletedLevels", a welcome reward of 250
// coins only when the scene calls FirstTimeRewarding, and a watch button that stores the tag
// "coin": the facade closes the price panel and pays 250 coins when the video completes.

#include "menus/LevelSelectionHandler.h"

class FPSLevelSelectionHandler : public LevelSelectionHandler {
public:
    static inline Ref<FPSLevelSelectionHandler> instance;

    void Awake() override { instance = this; }
    void OnWatchBtnClick() override;
    void FirstTimeRewarding() override;

    static void Register(Registry& r);

protected:
    const std::string& progressKey() const override;
    bool schedulesWelcome() const override { return false; }
};
