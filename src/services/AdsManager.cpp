/*
 * Shows ads, pays the rewards earned by watching them, and passes store, sharing and analytics
 * calls on to their services. A rewarded show moves the tag kept under WatchVideoKey into
 * pending_, and a completion notice takes it out again through Settle and hands it to Pay, which
 * picks the reward. A skip takes the entry out and pays nothing. Awake must run before OnEnable,
 * since only the object held in Instance subscribes to the notices.
 */
#include "services/AdsManager.h"

#include <array>

#include "gameplay/GameConfiguration.h"
#include "gameplay/GameManager.h"
#include "hud/UiController.h"
#include "menus/FPSLevelSelectionHandler.h"
#include "menus/GiftSpinner.h"
#include "menus/MainMenuController.h"
#include "menus/ZombieLevelSelectionHandler.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Registry.h"
#include "services/DailyRewards.h"
#include "services/FireBaseHandler.h"

namespace {
// The networks a full-screen ad is asked of, first choice first; when none has one ready, each
// is asked to load one.
constexpr std::array<AdNetwork, 2> kFullScreenNetworks = {AdNetwork::Vendor, AdNetwork::AppLovin};
// The caller stores the reward's tag under this key before asking for a video; TakeTag reads it
// once the video is on show.
const std::string kWatchVideoKey = "WatchVideoKey";
constexpr int kCoinReward = 250;

void Hide(const Ref<GameObject>& object) {
    if (GameObject* o = object.Get()) o->SetActive(false);
}
}  // namespace

void AdsManager::Awake() {
    // The first manager stays for the whole run and survives scene changes; a later one destroys
    // its own object and leaves Instance alone. Without this check a newly loaded scene's copy
    // would replace the manager that holds the pending rewards.
    if (AdsManager* first = Instance.Get(); first != nullptr && first != this) {
        Destroy(gameObject());
    } else {
        Instance = this;
        DontDestroyOnLoad(gameObject());
    }
    if (!Platform::ads().IsInitialized()) Platform::ads().Initialize();
}

void AdsManager::OnEnable() {
    // A copy waiting for its destruction must not hear the notices too, or a video would pay
    // twice.
    if (Instance.Get() == this) {
        AdService& ads = Platform::ads();
        // Wraps a member function as a subscriber and keeps the returned id for OnDisable. The
        // callback holds a Ref and not a bare pointer, so a notice that comes after the manager is
        // gone does nothing.
        auto on = [&](AdNotice notice, void (AdsManager::*handler)(AdNetwork)) {
            subscriptions_.push_back(
                ads.Subscribe(notice, [self = Ref<AdsManager>(this), handler](AdNetwork n) {
                    if (AdsManager* m = self.Get()) (m->*handler)(n);
                }));
        };
        // Subscribed by hand because its handler takes no network, so it does not fit the helper
        // above.
        subscriptions_.push_back(
            ads.Subscribe(AdNotice::RuntimeInitialized, [self = Ref<AdsManager>(this)](AdNetwork) {
                if (AdsManager* m = self.Get()) m->OnEMRuntimeInitialized();
            }));
        on(AdNotice::InterstitialCompleted, &AdsManager::InterstitialAdCompletedHandler);
        on(AdNotice::RewardedCompleted, &AdsManager::RewardedAdCompletedHandler);
        on(AdNotice::RewardedSkipped, &AdsManager::RewardedAdSkippedHandler);
        on(AdNotice::RewardedInterstitialCompleted, &AdsManager::RewardedInterstialAdCompleted);
        on(AdNotice::RewardedInterstitialSkipped, &AdsManager::RewardedInterstialAdSkipped);
    }
    if (BannerOnStart) ShowBanner();
}

void AdsManager::OnDisable() {
    // Clearing the ids matters as much as unsubscribing: OnEnable appends a fresh set each time,
    // and old ids would otherwise be released twice. Entries in pending_ are left in place, so a
    // reward still waiting outlasts a disable.
    for (int id : subscriptions_) Platform::ads().Unsubscribe(id);
    subscriptions_.clear();
}

// --- full-screen ads -------------------------------------------------------------------------

void AdsManager::ShowInterstitialAd() {
    AdService& ads = Platform::ads();
    // The first network with an ad ready wins and ends the call. With Vendor empty and AppLovin
    // ready, AppLovin's ad is shown and Vendor is not asked to load.
    for (AdNetwork network : kFullScreenNetworks) {
        if (!ads.IsReady(network, AdKind::Interstitial)) continue;
        ShowInterstitial(network);
        Debug::Log("Interstitial ad shown");
        return;
    }
    // Reached only when nothing was shown. The ads requested here are for a later call; this one
    // does not wait for them.
    for (AdNetwork network : kFullScreenNetworks)
        if (!ads.IsReady(network, AdKind::Interstitial)) ads.Load(network, AdKind::Interstitial);
}

void AdsManager::ShowInterstitial(AdNetwork network) {
    Platform::ads().Show(network, AdKind::Interstitial);
}

void AdsManager::ShowRewardedAd() {
    AdService& ads = Platform::ads();
    for (AdNetwork network : kFullScreenNetworks) {
        if (!ads.IsReady(network, AdKind::Rewarded)) continue;
        showRewarded(network);
        Debug::Log("Rewarded ad shown");
        return;
    }
    // As with interstitials, a call that finds nothing ready only starts loading. The tag stays in
    // the preferences, since TakeTag runs only after a successful show.
    for (AdNetwork network : kFullScreenNetworks)
        if (!ads.IsReady(network, AdKind::Rewarded)) ads.Load(network, AdKind::Rewarded);
}

void AdsManager::showRewarded(AdNetwork network) {
    // The tag is taken only when Show reports success. A failed show therefore adds no entry that
    // a later video of this kind could settle by mistake.
    if (Platform::ads().Show(network, AdKind::Rewarded)) TakeTag(AdKind::Rewarded);
}

void AdsManager::ShowAdMobRewardedInterstial() {
    AdService& ads = Platform::ads();
    // This kind is asked of AdMob alone, outside the list of full-screen networks. When it is not
    // ready, the call loads one and returns without touching the tag.
    if (!ads.IsReady(AdNetwork::AdMob, AdKind::RewardedInterstitial)) {
        ads.Load(AdNetwork::AdMob, AdKind::RewardedInterstitial);
        return;
    }
    if (ads.Show(AdNetwork::AdMob, AdKind::RewardedInterstitial)) {
        TakeTag(AdKind::RewardedInterstitial);
        Debug::Log("Rewarded Interstitial Ad by AdMob ");
    }
}

void AdsManager::TakeTag(AdKind kind) {
    // The tag is copied together with the ad's kind, so a tag stored later for another video
    // cannot change what this one pays. An unset key gives an entry with an empty tag, which still
    // has to be settled.
    pending_.push_back({kind, PlayerPrefs::GetString(kWatchVideoKey)});
    // Emptied so that one stored tag serves one video; a next video shown without a new tag pays
    // nothing.
    PlayerPrefs::SetString(kWatchVideoKey, "");
}

// --- banners ---------------------------------------------------------------------------------

void AdsManager::ShowBanner() {
    Platform::ads().ShowBanner(BannerPosition::Top);
}

void AdsManager::HideBanner() {
    AdService& ads = Platform::ads();
    // The call without a network and the two with one are separate requests, so a banner put up
    // either way is covered.
    ads.HideBanner();
    ads.HideBanner(AdNetwork::AppLovin);
    ads.HideBanner(AdNetwork::Vendor);
}

void AdsManager::DestroyBanner() {
    AdService& ads = Platform::ads();
    ads.DestroyBanner();
    ads.DestroyBanner(AdNetwork::AppLovin);
    ads.DestroyBanner(AdNetwork::Vendor);
}

void AdsManager::ShowAdNetwokBanner(AdNetwork network, BannerPosition position) {
    Platform::ads().ShowBanner(network, position);
}

void AdsManager::ShowAdmobDefaultBanner() {
    // Takes down what is up before showing the new banner, so switching networks does not leave
    // two on screen.
    DestroyBanner();
    ShowAdNetwokBanner(AdNetwork::AdMob, BannerPosition::Top);
}

void AdsManager::ApplovinBanner() {
    DestroyBanner();
    ShowAdNetwokBanner(AdNetwork::AppLovin, BannerPosition::Top);
}

// --- rewards ---------------------------------------------------------------------------------

bool AdsManager::Settle(AdKind kind, std::string& tag) {
    // Entries are searched from the oldest, so two videos of the same kind settle in the order
    // they were shown. Matching is by kind alone and the network plays no part. On false, `tag` is
    // left as it was.
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if (it->kind != kind) continue;
        tag = it->tag;
        pending_.erase(it);
        return true;
    }
    return false;
}

void AdsManager::RewardedGranted() {
    std::string tag;
    // Tries a plain rewarded video first and a rewarded interstitial only if none waits. The entry
    // is removed here, so a completion notice arriving afterwards for the same video finds nothing
    // and does not pay again.
    if (!Settle(AdKind::Rewarded, tag) && !Settle(AdKind::RewardedInterstitial, tag)) {
        Debug::LogWarning("AdsManager: no rewarded video is waiting for its reward; nothing paid");
        return;
    }
    Pay(tag);
}

void AdsManager::Pay(const std::string& tag) {
    // Callers settle the entry before coming here, so each tag is acted on once. The screen that
    // asked for the video may have closed meanwhile, so each is looked up afresh; if it is gone, a
    // warning is logged and the reward is not kept for later.
    if (tag == "free") {
        if (MainMenuController* menu = MainMenuController::instance.Get())
            menu->FreeGiftRewarded_AfterAds();
        else
            Debug::LogWarning("AdsManager: the free gift's menu is gone; nothing paid");
    } else if (tag == "spincoins2x") {
        if (GiftSpinner* spinner = GiftSpinner::Instance.Get())
            spinner->Double_Coins();
        else
            Debug::LogWarning("AdsManager: the gift spinner is gone; nothing paid");
    } else if (tag == "dailyreward2x") {
        if (DailyRewards* daily = DailyRewards::instance.Get())
            daily->DoubleReward();
        else
            Debug::LogWarning("AdsManager: the daily-reward screen is gone; nothing paid");
    } else if (tag == "coin") {
        // The price panels are hidden if their screens exist, but the coins do not depend on
        // either: a balance of 100 becomes 350 even with both screens gone.
        if (FPSLevelSelectionHandler* levels = FPSLevelSelectionHandler::instance.Get())
            Hide(levels->LevelPricePanel);
        if (ZombieLevelSelectionHandler* levels = ZombieLevelSelectionHandler::instance.Get())
            Hide(levels->LevelPricePanel);
        const std::string& key = GameConfiguration::CoinsKey;
        GameConfiguration::SetIntegerKeyValue(
            key, GameConfiguration::GetIntegerKeyValue(key) + kCoinReward);
    } else if (tag == "skip") {
        // Closing the panel and skipping the level are independent: only the skip needs a
        // GameManager, and only its absence is logged.
        if (UiController* ui = UiController::instance.Get()) Hide(ui->skiplvlPanel);
        if (GameManager* gm = GameManager::instance.Get())
            gm->FPSSkipVideoComplete();
        else
            Debug::LogWarning("AdsManager: the level to skip is gone; nothing skipped");
    } else {
        Debug::Log("AdsManager: the video carried no reward tag ('" + tag + "'); nothing paid");
    }
}

void AdsManager::InterstitialAdCompletedHandler(AdNetwork) {
    Debug::Log("Interstitial ad has been closed.");
}

void AdsManager::RewardedAdCompletedHandler(AdNetwork) {
    Debug::Log("Rewarded ad has completed. The user should be rewarded now.");
    std::string tag;
    // A completion with no matching entry pays nothing, which covers a repeated notice and one
    // whose reward RewardedGranted has already paid.
    if (!Settle(AdKind::Rewarded, tag)) {
        Debug::LogWarning(
            "AdsManager: a rewarded video completed that was not on show; "
            "nothing paid");
        return;
    }
    Pay(tag);
}

void AdsManager::RewardedAdSkippedHandler(AdNetwork) {
    Debug::Log("Rewarded ad was skipped. The user should NOT be rewarded.");
    std::string tag;
    // The entry is thrown away with its tag. Left in pending_, it would be the oldest of its kind
    // and the next completed video would pay this one's reward. Finding no entry is harmless, so
    // the result is ignored.
    Settle(AdKind::Rewarded, tag);
}

void AdsManager::RewardedInterstialAdCompleted(AdNetwork) {
    Debug::Log("Rewarded Interstital ad has completed. The user should be rewarded now.");
    std::string tag;
    // Settles its own kind only, so a rewarded interstitial cannot use up the entry of a plain
    // rewarded video waiting at the same time.
    if (!Settle(AdKind::RewardedInterstitial, tag)) {
        Debug::LogWarning(
            "AdsManager: a rewarded interstitial completed that was not on show; "
            "nothing paid");
        return;
    }
    Pay(tag);
}

void AdsManager::RewardedInterstialAdSkipped(AdNetwork) {
    Debug::Log("Rewarded Interstital ad was skipped. The user should NOT be rewarded.");
    std::string tag;
    // Drops the skipped video's entry for the same reason as the plain rewarded skip, under its
    // own kind.
    Settle(AdKind::RewardedInterstitial, tag);
}

void AdsManager::OnEMRuntimeInitialized() {
    Debug::Log("Ad services runtime has been initialized.");
}

// --- store and sharing -----------------------------------------------------------------------

void AdsManager::ShowRateUS() {
    // Asks for the review through the platform when a store app is present; otherwise opens
    // RateUsLink, which is a registered field and so can be set from outside the code.
    if (Platform::review().StoreAppAvailable())
        Platform::review().RequestReview();
    else
        Platform::links().OpenURL(RateUsLink);
}

void AdsManager::ShareGame() {
    Platform::share().ShareText(
        "Get This Amazing Game On Store : Download link is here : market://details?id=" +
            Platform::device().applicationIdentifier(),
        "");
}

// --- analytics -------------------------------------------------------------------------------

void AdsManager::GameStartAnalytics() {
    // The analytics handler is optional: with the reference empty or its object gone, this and the
    // calls below do nothing.
    if (FireBaseHandler* fb = _FireBaseHandler.Get()) fb->GameStartAnalytics();
}

void AdsManager::LevelStartAnalytics(int level) {
    if (FireBaseHandler* fb = _FireBaseHandler.Get()) fb->LevelStart(level);
}

void AdsManager::LevelCompleteAnalytics(int level) {
    if (FireBaseHandler* fb = _FireBaseHandler.Get()) fb->LevelWinAnalytics(level);
}

void AdsManager::LevelFailAnalytics(int level) {
    if (FireBaseHandler* fb = _FireBaseHandler.Get()) fb->LevelFailAnalytics(level);
}

void AdsManager::BackToHomeAnalytics(int level) {
    if (FireBaseHandler* fb = _FireBaseHandler.Get()) fb->BackToHomeAnalytics(level);
}

void AdsManager::Register(Registry& r) {
    // The strings are the names these members are registered under, separate from the C++ names,
    // so renaming a method in code leaves its registered name as it was. pendingRewards is exposed
    // for reading only; entries change through showing and settling videos.
    r.Class<AdsManager>("AdsManager")
        .Base<Behaviour>()
        .Field("RateUsLink", &AdsManager::RateUsLink)
        .Field("BannerOnStart", &AdsManager::BannerOnStart)
        .Field("_FireBaseHandler", &AdsManager::_FireBaseHandler)
        .ReadOnly("pendingRewards", &AdsManager::pendingRewards)
        .Method("ShowInterstitialAd", &AdsManager::ShowInterstitialAd)
        .Method("ShowRewardedAd", &AdsManager::ShowRewardedAd)
        .Method("ShowAdMobRewardedInterstial", &AdsManager::ShowAdMobRewardedInterstial)
        .Method("ShowBanner", &AdsManager::ShowBanner)
        .Method("HideBanner", &AdsManager::HideBanner)
        .Method("DestroyBanner", &AdsManager::DestroyBanner)
        .Method("ShowAdmobDefaultBanner", &AdsManager::ShowAdmobDefaultBanner)
        .Method("ApplovinBanner", &AdsManager::ApplovinBanner)
        .Method("RewardedGranted", &AdsManager::RewardedGranted)
        .Method("OnEMRuntimeInitialized", &AdsManager::OnEMRuntimeInitialized)
        .Method("ShowRateUS", &AdsManager::ShowRateUS)
        .Method("ShareGame", &AdsManager::ShareGame)
        .Method("GameStartAnalytics", &AdsManager::GameStartAnalytics)
        .Method("LevelStartAnalytics", &AdsManager::LevelStartAnalytics)
        .Method("LevelCompleteAnalytics", &AdsManager::LevelCompleteAnalytics)
        .Method("LevelFailAnalytics", &AdsManager::LevelFailAnalytics)
        .Method("BackToHomeAnalytics", &AdsManager::BackToHomeAnalytics);
    r.Static(Instance);
}
