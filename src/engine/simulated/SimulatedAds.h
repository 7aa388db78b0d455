#pragma once
// The ad service the game plays and tests with: three networks whose ads load after a delay
// and, once shown, end when someone finishes them.
//
// Headless (the default), a load request makes nothing ready: a script says which ads are
// ready (`ads ready`) and how a shown ad ends (`ads finish`), so every run is deterministic. In
// the window (`loadsByThemselves`, or LoadByThemselves), every network loads every kind of ad
// it has not got, each ready `loadDelay` seconds of unscaled time after it started (a shown ad
// starts again); the window draws every ad on show (`OnShow`) with a countdown and a Close that
// calls Finish.
//
// Notifications go through the world's main-thread queue: they reach the subscribers at the
// start of the next frame.

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Services.h"

class MainThreadQueue;

// Every ad network and every kind of ad, in the order of their values: the word scripts and the
// settings' ad units use, and the name the window shows.
template <typename E>
struct AdName {
    E value;
    const char* word;
    const char* displayName;
};

inline constexpr std::array<AdName<AdNetwork>, 3> kAdNetworks = {{
    {AdNetwork::AdMob, "admob", "AdMob"},
    {AdNetwork::AppLovin, "applovin", "AppLovin"},
    {AdNetwork::Vendor, "vendor", "Engine network"},
}};
inline constexpr std::array<AdName<AdKind>, 3> kAdKinds = {{
    {AdKind::Interstitial, "interstitial", "interstitial"},
    {AdKind::Rewarded, "rewarded", "rewarded video"},
    {AdKind::RewardedInterstitial, "rewarded-interstitial", "rewarded interstitial"},
}};

template <typename E, size_t N>
constexpr bool InValueOrder(const std::array<AdName<E>, N>& names) {
    for (size_t i = 0; i < N; ++i)
        if (int(names[i].value) != int(i)) return false;
    return true;
}
static_assert(InValueOrder(kAdNetworks), "kAdNetworks lists every network in value order");
static_assert(InValueOrder(kAdKinds), "kAdKinds lists every kind in value order");
static_assert(int(AdNetwork::Vendor) + 1 == int(kAdNetworks.size()), "a network is missing");
static_assert(int(AdKind::RewardedInterstitial) + 1 == int(kAdKinds.size()), "a kind is missing");

inline constexpr int kAdNetworkCount = int(kAdNetworks.size());
inline constexpr int kAdKindCount = int(kAdKinds.size());

// The words of a table joined for a message: ", " between them and " or " before the last
// ("admob, applovin or vendor"), or `separator` between every two ("admob|applovin|vendor").
template <typename E, size_t N>
std::string AdWords(const std::array<AdName<E>, N>& names, const char* separator = nullptr) {
    std::string words;
    for (size_t i = 0; i < N; ++i) {
        if (i > 0) words += separator != nullptr ? separator : i + 1 == N ? " or " : ", ";
        words += names[i].word;
    }
    return words;
}

// The words of a network and of a kind; the lookups return nothing for any other word.
const char* AdNetworkName(AdNetwork network);
const char* AdKindName(AdKind kind);
std::optional<AdNetwork> AdNetworkNamed(std::string_view word);
std::optional<AdKind> AdKindNamed(std::string_view word);

struct ShownAd {
    AdNetwork network;
    AdKind kind;
    std::string unitId;  // from the settings; empty when they name none
    double shownAt = 0;  // unscaled seconds
};

class SimulatedAds : public AdService {
public:
    using Logger = std::function<void(const std::string&)>;
    using UnitIds = std::function<std::string(AdNetwork, AdKind)>;

    SimulatedAds(MainThreadQueue& queue, Logger log, UnitIds unitIds);

    bool loadsByThemselves = false;
    // Hears each change a script could make: an ad got ready or not ("ads ready NETWORK KIND
    // yes|no") and an ad ended ("ads finish KIND completed|skipped"), as the script line.
    std::function<void(const std::string&)> driven;
    double loadDelay = 3;
    // The window's networks: from now on every missing ad loads after `delay` seconds by itself.
    void LoadByThemselves(double delay);

    // --- AdService ---------------------------------------------------------------------
    bool IsInitialized() const override { return initialized_; }
    void Initialize() override;
    bool IsReady(AdNetwork network, AdKind kind) const override;
    void Load(AdNetwork network, AdKind kind) override;
    bool Show(AdNetwork network, AdKind kind) override;
    void ShowBanner(BannerPosition position) override;
    void ShowBanner(AdNetwork network, BannerPosition position) override;
    void HideBanner() override;
    void HideBanner(AdNetwork network) override;
    void DestroyBanner() override;
    void DestroyBanner(AdNetwork network) override;
    int Subscribe(AdNotice notice, std::function<void(AdNetwork)> handler) override;
    void Unsubscribe(int id) override;

    // --- driving it (runner, window) -------------------------------------------------------
    void SetReady(AdNetwork network, AdKind kind, bool ready);
    // Ends the oldest ad of that kind on show, completed or skipped, and raises its notice at
    // the next frame. With none on show the notice is raised all the same, as a late or
    // repeated notice from a network would be.
    void Finish(AdKind kind, bool completed);
    // Ads shown and not yet finished, oldest first.
    const std::vector<ShownAd>& OnShow() const { return onShow_; }
    int shownCount(AdKind kind) const { return shown_[int(kind)]; }
    int loadRequests(AdNetwork network, AdKind kind) const;
    // The banner on screen: its network and the edge it was asked for, or none.
    bool bannerVisible() const { return bannerVisible_; }
    AdNetwork bannerNetwork() const { return bannerNetwork_; }
    BannerPosition bannerPosition() const { return bannerPosition_; }

    // Called by the world at the start of every frame with the unscaled time.
    void Advance(double unscaledNow);

private:
    static int Slot(AdNetwork network, AdKind kind) {
        return int(network) * kAdKindCount + int(kind);
    }
    void Raise(AdNotice notice, AdNetwork network);
    void TellReady(int slot, bool ready) const;

    MainThreadQueue& queue_;
    Logger log_;
    UnitIds unitIds_;
    bool initialized_ = false;
    double now_ = 0;
    static constexpr int kSlots = kAdNetworkCount * kAdKindCount;
    std::array<bool, kSlots> ready_{};
    std::array<double, kSlots> loadDue_{};  // 0: no load under way
    std::array<int, kSlots> loads_{};
    std::array<int, kAdKindCount> shown_{};
    std::vector<ShownAd> onShow_;
    bool bannerVisible_ = false;
    AdNetwork bannerNetwork_ = AdNetwork::AdMob;
    BannerPosition bannerPosition_ = BannerPosition::Top;
    struct Subscriber {
        int id;
        AdNotice notice;
        std::function<void(AdNetwork)> handler;
    };
    std::vector<Subscriber> subscribers_;
    int nextId_ = 1;
};
