/*
 * Forwards button presses on a test screen to the ads facade. Each handler passes a small lambda
 * to WithAds, which looks the facade up and runs the lambda on it, so the null test sits in one
 * place. The handlers keep no state of their own; results, rewards and notices are the facade's
 * business. Apart from that, the screen reads the stored coins once when it starts.
 */
#include "services/DemoScript.h"

#include "platform/Prefs.h"
#include "platform/Registry.h"
#include "platform/UI.h"
#include "services/AdsManager.h"

namespace {
// Each button does nothing without the facade.
template <class F>
void WithAds(F call) {
    if (AdsManager* ads = AdsManager::Instance.Get()) call(*ads);
}
}  // namespace

void DemoScript::Start() {
    // Read once, so coins paid while the screen is open do not change the label.
    if (Text* coins = CoinsText.Get()) coins->text = std::to_string(PlayerPrefs::GetInt("Coins"));
}

void DemoScript::SHowBanner() {
    WithAds([](AdsManager& a) { a.ShowBanner(); });
}
// Makes the same facade call as SHowBanner; no network is chosen here.
void DemoScript::ShowFB_Banner() {
    WithAds([](AdsManager& a) { a.ShowBanner(); });
}
void DemoScript::HideBanner() {
    WithAds([](AdsManager& a) { a.HideBanner(); });
}
void DemoScript::SHowInters() {
    WithAds([](AdsManager& a) { a.ShowInterstitialAd(); });
}
// Stores no tag first, unlike the reward screens, so the video takes whatever "WatchVideoKey"
// holds at that moment.
void DemoScript::ShowRewarded() {
    WithAds([](AdsManager& a) { a.ShowRewardedAd(); });
}
void DemoScript::ShowRewardedInterstitialAdmob() {
    WithAds([](AdsManager& a) { a.ShowAdMobRewardedInterstial(); });
}
// The three level events send a fixed level 1, as this screen has no level being played.
void DemoScript::LevelStartAnalytics() {
    WithAds([](AdsManager& a) { a.LevelStartAnalytics(1); });
}
void DemoScript::LevelCompleteAnalytics() {
    WithAds([](AdsManager& a) { a.LevelCompleteAnalytics(1); });
}
void DemoScript::LevelFailAnalytics() {
    WithAds([](AdsManager& a) { a.LevelFailAnalytics(1); });
}
void DemoScript::ShowRate() {
    WithAds([](AdsManager& a) { a.ShowRateUS(); });
}
void DemoScript::Share() {
    WithAds([](AdsManager& a) { a.ShareGame(); });
}

void DemoScript::Register(Registry& r) {
    r.Class<DemoScript>("DemoScript")
        .Base<Behaviour>()
        .Field("CoinsText", &DemoScript::CoinsText)
        .Method("SHowBanner", &DemoScript::SHowBanner)
        .Method("ShowFB_Banner", &DemoScript::ShowFB_Banner)
        .Method("HideBanner", &DemoScript::HideBanner)
        .Method("SHowInters", &DemoScript::SHowInters)
        .Method("ShowRewarded", &DemoScript::ShowRewarded)
        .Method("ShowRewardedInterstitialAdmob", &DemoScript::ShowRewardedInterstitialAdmob)
        .Method("LevelStartAnalytics", &DemoScript::LevelStartAnalytics)
        .Method("LevelCompleteAnalytics", &DemoScript::LevelCompleteAnalytics)
        .Method("LevelFailAnalytics", &DemoScript::LevelFailAnalytics)
        .Method("ShowRate", &DemoScript::ShowRate)
        .Method("Share", &DemoScript::Share)
        .Method("LocalNotify", &DemoScript::LocalNotify)
        .Method("RepeatingLocalNotify", &DemoScript::RepeatingLocalNotify);
}
