#include "menus/ZombieLevelSelectionHandler.h"

#include "gameplay/GameConfiguration.h"
#include "platform/Prefs.h"
#include "platform/Registry.h"
#include "services/AdsManager.h"

namespace {
constexpr int kWelcomeCoins = 250;
}  // namespace

const std::string& ZombieLevelSelectionHandler::progressKey() const {
    return GameConfiguration::ZombieCompletedLevelsKey;
}

const std::string& ZombieLevelSelectionHandler::selectedLevelKey() const {
    return GameConfiguration::ZombieSelectedLevelKey;
}

void ZombieLevelSelectionHandler::OnWatchBtnClick() {
    PlayerPrefs::SetString("WatchVideoKey", "coin");
    ClickSound();
    if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowRewardedAd();
}

void ZombieLevelSelectionHandler::FirstTimeRewarding() {
    PayWelcome(kWelcomeCoins);
}

void ZombieLevelSelectionHandler::Register(Registry& r) {
    r.Class<ZombieLevelSelectionHandler>("ZombieLevelSelectionHandler")
        .Base<LevelSelectionHandler>();
    r.Static(instance);
}
