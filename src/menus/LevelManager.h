#pragma once
// A simpler level list the scene may bind instead of the level-selection panels: level i is
// locked while the mode's progress is below i (level 0 never is), a locked level offers a video
// for coins, an open one is stored as selected and started through the loading screen. Every
// operation is for the scene's bindings; nothing happens by itself.

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Button;
class Registry;
class Text;

class LevelManager : public Behaviour {
public:
    // Never set.
    static inline Ref<LevelManager> instance;

    std::vector<Ref<GameObject>> Levels;
    std::vector<Ref<GameObject>> LevelLocks;
    std::vector<int> coinsForEachLevel;
    Ref<Button> backBtn, unlockAllBtn;
    Ref<Text> coinsTxt;
    Ref<GameObject> WatchVideoPanel;
    Ref<Text> msgTxt;
    Ref<Button> watchBtn, cancelBtn;
    int currentCoins = 0;
    int currLevelsCompleted = 0;

    void UpdateCoins();
    void SetCoins(int val);
    void FirstTimeRewarding();
    void TPSUnlockCompletedLevels();
    void FPSUnlockCompletedLevels();
    bool TPSisLevelLocked(int index);
    bool FPSisLevelLocked(int index);
    void TPSLevelClicked(int val);
    void FPSLevelClicked(int val);
    void ShowVideoPanel(const std::string& msg);
    void OnCancelBtnClick();
    void OnWatchBtnClick();
    void UnlockAll();
    void OnBackBtnCLick();
    void TPSCheckForRewardedVideo();
    void FPSCheckForRewardedVideo();

    static void Register(Registry& r);

private:
    void UnlockCompletedLevels(const std::string& progressKey);
    bool IsLevelLocked(const std::string& progressKey, int index);
    void LevelClicked(const std::string& progressKey, int val);
    void CheckForRewardedVideo(const std::string& progressKey);
};
