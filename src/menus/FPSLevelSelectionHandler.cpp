/*
 * Gives the shared level list its own progress key, video tag and welcome amount.
 */
#include "menus/FPSLevelSelectionHandler.h"

#include "gameplay/GameConfiguration.h"
#include "platform/Prefs.h"
#include "platform/Registry.h"
#include "services/AdsManager.h"

namespace {
constexpr int kWelcomeCoins = 250;
}  // namespace

const std::string& FPSLevelSelectionHandler::progressKey() const {
    return GameConfiguration::FPSCompletedLevelsKey;
}

void FPSLevelSelectionHandler::OnWatchBtnClick() {
    // The tag is stored before the ad is requested, so it is already in place when the video
    // completes.
    PlayerPrefs::SetString("WatchVideoKey", "coin");
    ClickSound();
    if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowRewardedAd();
}

void FPSLevelSelectionHandler::FirstTimeRewarding() {
    PayWelcome(kWelcomeCoins);
}

void FPSLevelSelectionHandler::Register(Registry& r) {
    r.Class<FPSLevelSelectionHandler>("FPSLevelSelectionHandler").Base<LevelSelectionHandler>();
    r.Static(instance);
}
