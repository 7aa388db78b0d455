#pragma once
// The game's one facade over the ad networks, the store's rating flow, the share sheet and the
// analytics pass-throughs. Created in the first scene, it survives scene loads; everything else
// reaches it through `Instance` and tests the slot first.
//
// Rewarded videos: the screen that offers a reward stores its tag under "WatchVideoKey" and
// calls ShowRewardedAd. The video that is shown takes the stored tag with it (the key is
// emptied, so an earlier screen's tag never pays for a later video), and the first notice about
// that video settles it: completed pays the tag once, skipped pays nothing. A notice with no
// video of its kind waiting (late, repeated, or after a skip) pays nothing.
//
//   "free"           MainMenuController.FreeGiftRewarded_AfterAds
//   "spincoins2x"    GiftSpinner.Double_Coins
//   "dailyreward2x"  DailyRewards.DoubleReward
//   "coin"           closes the zombie level selection's price panel, +250 coins
//   "skip"           closes the HUD's skip panel, GameManager.FPSSkipVideoComplete
//
// Network preference: interstitials and rewarded videos come from the engine vendor's network
// first, then AppLovin; with neither ready both are asked to load and nothing is shown.

#include <deque>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/Services.h"

class FireBaseHandler;
class Registry;

class AdsManager : public Behaviour {
public:
    // The first facade; a later one destroys its own object.
    static inline Ref<AdsManager> Instance;

    // The game's store page, opened for a rating when there is no store app.
    std::string RateUsLink;
    bool BannerOnStart = true;
    Ref<FireBaseHandler> _FireBaseHandler;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void ShowInterstitialAd();
    // That network's interstitial if it is ready; otherwise nothing.
    void ShowInterstitial(AdNetwork network);
    void ShowRewardedAd();
    // That network's rewarded video if it is ready; otherwise nothing.
    void showRewarded(AdNetwork network);
    void ShowAdMobRewardedInterstial();

    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void ShowAdNetwokBanner(AdNetwork network, BannerPosition position);
    void ShowAdmobDefaultBanner();
    void ApplovinBanner();

    // Pays the oldest video waiting for its reward by the tag it took when shown.
    void RewardedGranted();

    void InterstitialAdCompletedHandler(AdNetwork network);
    void RewardedAdCompletedHandler(AdNetwork network);
    void RewardedAdSkippedHandler(AdNetwork network);
    void RewardedInterstialAdCompleted(AdNetwork network);
    void RewardedInterstialAdSkipped(AdNetwork network);
    void OnEMRuntimeInitialized();

    // The store app's review when there is one, else the store page at RateUsLink.
    void ShowRateUS();
    void ShareGame();

    void GameStartAnalytics();
    void LevelStartAnalytics(int level);
    void LevelCompleteAnalytics(int level);
    void LevelFailAnalytics(int level);
    void BackToHomeAnalytics(int level);

    // Videos shown whose reward is not settled yet, oldest first.
    int pendingRewards() const { return int(pending_.size()); }

    static void Register(Registry& r);

private:
    struct PendingVideo {
        AdKind kind;
        std::string tag;
    };
    // The tag of the oldest waiting video of that kind, removed; false when none waits.
    bool Settle(AdKind kind, std::string& tag);
    void Pay(const std::string& tag);
    void TakeTag(AdKind kind);

    std::deque<PendingVideo> pending_;
    std::vector<int> subscriptions_;
};
