/*
 * Supplies the story mode's progress key and reward amounts to the inherited level list.
 */
#include "menus/TPSLevelSelectionHandler.h"

#include "gameplay/GameConfiguration.h"
#include "platform/Registry.h"
#include "services/AdsManager.h"

namespace {
constexpr int kWatchCoins = 250;
constexpr int kWelcomeCoins = 500;
}  // namespace

const std::string& TPSLevelSelectionHandler::progressKey() const {
    return GameConfiguration::TPSCompletedLevelsKey;
}

// Without an AdsManager the price panel still closes and the click sounds, but neither the ad nor
// SetCoins is reached.
void TPSLevelSelectionHandler::OnWatchBtnClick() {
    HidePricePanel();
    ClickSound();
    if (AdsManager* ads = AdsManager::Instance.Get()) {
        ads->ShowRewardedAd();
        SetCoins(kWatchCoins);
    }
}

void TPSLevelSelectionHandler::FirstTimeRewarding() {
    PayWelcome(kWelcomeCoins);
}

void TPSLevelSelectionHandler::Register(Registry& r) {
    r.Class<TPSLevelSelectionHandler>("TPSLevelSelectionHandler").Base<LevelSelectionHandler>();
    r.Static(instance);
}
