/*
 * Runs a level list whose state lives in the integers kept by GameConfiguration: coins, progress,
 * the selected level and two flags. The TPS and FPS methods are thin pairs that hand their own
 * progress key to shared private helpers, so both modes follow one rule. A click is checked
 * against the progress first; it then either opens the video offer or stores the level and asks
 * MainMenuController for the loading screen. A pending reward is turned into one more step of
 * progress, after which the unlock method has to run again to refresh the locks on screen.
 */
#include "menus/LevelManager.h"

#include "gameplay/GameConfiguration.h"
#include "menus/MainMenuController.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/UI.h"
#include "services/AdsManager.h"

namespace {
// The message in FirstTimeRewarding spells this amount out as text, so the two have to be changed
// together.
constexpr int kWelcomeCoins = 500;

int Get(const std::string& key) {
    return GameConfiguration::GetIntegerKeyValue(key);
}

void ClickSound() {
    if (MainMenuController* menu = MainMenuController::instance.Get()) menu->OnButtonClickSound();
}
}  // namespace

// Copies the stored balance into currentCoins and the label. Both are snapshots, so coins changed
// elsewhere stay unseen until this runs again.
void LevelManager::UpdateCoins() {
    currentCoins = Get(GameConfiguration::CoinsKey);
    if (Text* coins = coinsTxt.Get()) coins->text = std::to_string(currentCoins);
}

// Adds val to the stored balance rather than replacing it: with 300 stored, SetCoins(50) leaves
// 350. UpdateCoins comes last because it reads the new balance back from storage.
void LevelManager::SetCoins(int val) {
    GameConfiguration::SetIntegerKeyValue(GameConfiguration::CoinsKey,
                                          Get(GameConfiguration::CoinsKey) + val);
    UpdateCoins();
}

void LevelManager::FirstTimeRewarding() {
    // Once per installation, shared with the level-selection panels.
    if (Get(GameConfiguration::FirstTimePlayedKey) == 1) return;
    // Marking the reward as paid comes before the coins are added, and the message is optional:
    // without a menu the coins are still credited.
    GameConfiguration::SetIntegerKeyValue(GameConfiguration::FirstTimePlayedKey, 1);
    GameConfiguration::SetIntegerKeyValue(GameConfiguration::CoinsKey,
                                          Get(GameConfiguration::CoinsKey) + kWelcomeCoins);
    if (MainMenuController* menu = MainMenuController::instance.Get())
        menu->ShowMsgPanel("Congrats! You have been awarded 500 coins for playing it first time!");
    UpdateCoins();
}

// Redraws the locks from the stored progress. With a progress of 2, currLevelsCompleted becomes 3,
// so the locks of levels 1 and 2 go off and those from 3 on are shown. Level 0 is skipped because
// it has no locked state.
void LevelManager::UnlockCompletedLevels(const std::string& progressKey) {
    currLevelsCompleted = Get(progressKey) + 1;
    for (int i = 1; i < int(Levels.size()); ++i) {
        // Buttons are enabled even for locked levels, since the click on a locked one is what
        // brings up the video offer in LevelClicked.
        if (GameObject* level = Levels[i].Get())
            if (Button* button = level->GetComponent<Button>()) button->SetEnabled(true);
        // LevelLocks may be shorter than Levels; entries past its end simply have no lock to
        // switch.
        if (i < int(LevelLocks.size()))
            if (GameObject* lock = LevelLocks[i].Get()) lock->SetActive(i >= currLevelsCompleted);
    }
}

void LevelManager::TPSUnlockCompletedLevels() {
    UnlockCompletedLevels(GameConfiguration::TPSCompletedLevelsKey);
}

void LevelManager::FPSUnlockCompletedLevels() {
    UnlockCompletedLevels(GameConfiguration::FPSCompletedLevelsKey);
}

// Reads the progress afresh on each call, so the answer doesn't depend on the unlock methods
// having run. It also overwrites currLevelsCompleted, which therefore holds the value of whichever
// mode was asked last.
bool LevelManager::IsLevelLocked(const std::string& progressKey, int index) {
    // The rule the lock display shows: locked from one past the progress on.
    currLevelsCompleted = Get(progressKey) + 1;
    return index > 0 && index >= currLevelsCompleted;
}

bool LevelManager::TPSisLevelLocked(int index) {
    return IsLevelLocked(GameConfiguration::TPSCompletedLevelsKey, index);
}

bool LevelManager::FPSisLevelLocked(int index) {
    return IsLevelLocked(GameConfiguration::FPSCompletedLevelsKey, index);
}

void LevelManager::LevelClicked(const std::string& progressKey, int val) {
    if (IsLevelLocked(progressKey, val)) {
        ShowVideoPanel("You Dont have enough coins to unlock this Level! Watch ad to get coins!");
        return;
    }
    // The level is stored before the loading screen is requested, and it stays stored even when
    // there is no menu to start it.
    GameConfiguration::SetIntegerKeyValue(GameConfiguration::SelectedLevelKey, val);
    if (MainMenuController* menu = MainMenuController::instance.Get()) {
        menu->OnButtonClickSound();
        // Argument 1 keeps a gameplay scene the menu has already chosen and falls back to
        // tpsSceneName when there is none.
        menu->ShowLoadingScreen(1);
    }
}

void LevelManager::TPSLevelClicked(int val) {
    LevelClicked(GameConfiguration::TPSCompletedLevelsKey, val);
}

void LevelManager::FPSLevelClicked(int val) {
    LevelClicked(GameConfiguration::FPSCompletedLevelsKey, val);
}

void LevelManager::ShowVideoPanel(const std::string& msg) {
    if (Text* text = msgTxt.Get()) text->text = msg;
    if (GameObject* panel = WatchVideoPanel.Get()) panel->SetActive(true);
}

void LevelManager::OnCancelBtnClick() {
    if (GameObject* panel = WatchVideoPanel.Get()) panel->SetActive(false);
    ClickSound();
}

void LevelManager::OnWatchBtnClick() {
    if (GameObject* panel = WatchVideoPanel.Get()) panel->SetActive(false);
    ClickSound();
    if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowRewardedAd();
}

void LevelManager::UnlockAll() {
    if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowRewardedAd();
}

// The panel belongs to the menu controller, so without one there is nothing to hide.
void LevelManager::OnBackBtnCLick() {
    MainMenuController* menu = MainMenuController::instance.Get();
    if (menu == nullptr) return;
    menu->OnButtonClickSound();
    if (GameObject* panel = menu->LevelSelectionPanel.Get()) panel->SetActive(false);
}

// Spends one pending reward, marked by GiveRewardKey being 1, on raising the progress by one: 4
// becomes 5. Once the progress has reached the number of levels it returns early and leaves the
// flag untouched.
void LevelManager::CheckForRewardedVideo(const std::string& progressKey) {
    const int progress = Get(progressKey);
    if (progress >= int(Levels.size())) {
        if (Button* all = unlockAllBtn.Get()) all->interactable = true;
        return;
    }
    if (Get(GameConfiguration::GiveRewardKey) != 1 || !MainMenuController::instance) return;
    ClickSound();
    GameConfiguration::SetIntegerKeyValue(progressKey, progress + 1);
    Debug::Log(std::to_string(progress + 1));
    // Clearing the flag makes the reward count once; otherwise each further call would open
    // another level.
    GameConfiguration::SetIntegerKeyValue(GameConfiguration::GiveRewardKey, 0);
    if (Button* all = unlockAllBtn.Get()) all->interactable = true;
    StopAllRoutines();
}

void LevelManager::TPSCheckForRewardedVideo() {
    CheckForRewardedVideo(GameConfiguration::TPSCompletedLevelsKey);
}

void LevelManager::FPSCheckForRewardedVideo() {
    CheckForRewardedVideo(GameConfiguration::FPSCompletedLevelsKey);
}

void LevelManager::Register(Registry& r) {
    r.Class<LevelManager>("LevelManager")
        .Base<Behaviour>()
        .Field("Levels", &LevelManager::Levels)
        .Field("LevelLocks", &LevelManager::LevelLocks)
        .Field("coinsForEachLevel", &LevelManager::coinsForEachLevel)
        .Field("backBtn", &LevelManager::backBtn)
        .Field("unlockAllBtn", &LevelManager::unlockAllBtn)
        .Field("coinsTxt", &LevelManager::coinsTxt)
        .Field("WatchVideoPanel", &LevelManager::WatchVideoPanel)
        .Field("msgTxt", &LevelManager::msgTxt)
        .Field("watchBtn", &LevelManager::watchBtn)
        .Field("cancelBtn", &LevelManager::cancelBtn)
        .Field("currentCoins", &LevelManager::currentCoins)
        .Field("currLevelsCompleted", &LevelManager::currLevelsCompleted)
        .Method("UpdateCoins", &LevelManager::UpdateCoins)
        .Method("SetCoins", &LevelManager::SetCoins)
        .Method("FirstTimeRewarding", &LevelManager::FirstTimeRewarding)
        .Method("TPSUnlockCompletedLevels", &LevelManager::TPSUnlockCompletedLevels)
        .Method("FPSUnlockCompletedLevels", &LevelManager::FPSUnlockCompletedLevels)
        .Method("TPSLevelClicked", &LevelManager::TPSLevelClicked)
        .Method("FPSLevelClicked", &LevelManager::FPSLevelClicked)
        .Method("ShowVideoPanel", &LevelManager::ShowVideoPanel)
        .Method("OnCancelBtnClick", &LevelManager::OnCancelBtnClick)
        .Method("OnWatchBtnClick", &LevelManager::OnWatchBtnClick)
        .Method("UnlockAll", &LevelManager::UnlockAll)
        .Method("OnBackBtnCLick", &LevelManager::OnBackBtnCLick)
        .Method("TPSCheckForRewardedVideo", &LevelManager::TPSCheckForRewardedVideo)
        .Method("FPSCheckForRewardedVideo", &LevelManager::FPSCheckForRewardedVideo);
    r.Static(instance);
}
