#pragma once
// The story mode's level list: progress under "TPSCompletedLevels", a welcome reward of 500 coins
// 1 s after the first visit, and a watch button that pays 250 coins at once whatever the video
// does.

#include "menus/LevelSelectionHandler.h"

class TPSLevelSelectionHandler : public LevelSelectionHandler {
public:
    static inline Ref<TPSLevelSelectionHandler> instance;

    void Awake() override { instance = this; }
    void OnWatchBtnClick() override;
    void FirstTimeRewarding() override;

    static void Register(Registry& r);

protected:
    const std::string& progressKey() const override;
    bool schedulesWelcome() const override { return true; }
};
