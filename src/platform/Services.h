#pragma once
// The services outside the game that the game's facades talk to.
//
//   AdService         three ad networks: readiness, load and show of interstitial, rewarded and
//                     rewarded-interstitial ads, banners, and the six notifications
//   AnalyticsService  the provider's dependency check, data collection, named events
//   MessagingService  push topics and the token / message notifications
//   ShareService      the share sheet (text only)
//   ReviewService     the store app's in-app review, when there is a store app
//   LinkService       opening an address in the system (browser or store)
//   DeviceService     the application's identifier and name, data folder, settings, internet
//
// Reach them through `Platform`: `Platform::ads().IsReady(AdNetwork::Vendor, AdKind::Rewarded)`.
//
// Threads: every call and every notification happens on the main thread. A notification that a
// service raises (an ad finished, a check completed, a token arrived) is handed to the game at
// the start of the next frame, never inside the call that caused it.

#include <functional>
#include <string>
#include <string_view>

// The networks the game knows; `Vendor` is the engine vendor's own network.
enum class AdNetwork { AdMob, AppLovin, Vendor };
enum class AdKind { Interstitial, Rewarded, RewardedInterstitial };
enum class BannerPosition { Top, Bottom };

// What an ad service tells its subscribers. Each ad shown ends in exactly one notification
// (completed or skipped) unless the network misbehaves: late or repeated notifications happen,
// and the game must survive them.
enum class AdNotice {
    RuntimeInitialized,
    InterstitialCompleted,
    RewardedCompleted,
    RewardedSkipped,
    RewardedInterstitialCompleted,
    RewardedInterstitialSkipped,
};

class AdService {
public:
    virtual ~AdService() = default;

    virtual bool IsInitialized() const = 0;
    // Raises RuntimeInitialized at the next frame the first time it is called.
    virtual void Initialize() = 0;

    virtual bool IsReady(AdNetwork network, AdKind kind) const = 0;
    // Asks the network to load an ad of that kind; it becomes ready later (or never).
    virtual void Load(AdNetwork network, AdKind kind) = 0;
    // Shows a ready ad: false, and nothing shown, when none is ready. A shown ad stops being
    // ready until it has loaded again; its end arrives as a notification.
    virtual bool Show(AdNetwork network, AdKind kind) = 0;

    // The default network's banner, or a given network's.
    virtual void ShowBanner(BannerPosition position) = 0;
    virtual void ShowBanner(AdNetwork network, BannerPosition position) = 0;
    virtual void HideBanner() = 0;
    virtual void HideBanner(AdNetwork network) = 0;
    virtual void DestroyBanner() = 0;
    virtual void DestroyBanner(AdNetwork network) = 0;

    // The handler is called with the network the notice is about. Returns an id for
    // Unsubscribe; an unknown id is ignored.
    virtual int Subscribe(AdNotice notice, std::function<void(AdNetwork)> handler) = 0;
    virtual void Unsubscribe(int id) = 0;
};

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableMissing,
    UnavailableOther
};

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    // Checks (and fixes what it can of) the provider's dependencies away from the main thread;
    // `done` is called on the main thread at the first frame after the check has finished.
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    virtual void SetCollectionEnabled(bool enabled) = 0;
    virtual void SetSessionTimeout(int seconds) = 0;
    // Events carry their name only.
    virtual void LogEvent(std::string_view name) = 0;
};

class MessagingService {
public:
    virtual ~MessagingService() = default;

    // The result is not reported.
    virtual void Subscribe(std::string_view topic) = 0;
    // Replaces the handler; the token arrives once the device is registered.
    virtual void OnTokenReceived(std::function<void(const std::string& token)> handler) = 0;
    virtual void OnMessageReceived(std::function<void(const std::string& from)> handler) = 0;
};

class ShareService {
public:
    virtual ~ShareService() = default;
    virtual void ShareText(std::string_view text, std::string_view subject) = 0;
};

class ReviewService {
public:
    virtual ~ReviewService() = default;
    // Whether the store app is there to take an in-app review.
    virtual bool StoreAppAvailable() const = 0;
    virtual void RequestReview() = 0;
};

class LinkService {
public:
    virtual ~LinkService() = default;
    // Opens an http, https or market address; any other address is refused with a log line.
    virtual void OpenURL(std::string_view address) = 0;
};

class DeviceService {
public:
    virtual ~DeviceService() = default;
    virtual std::string applicationIdentifier() const = 0;
    virtual std::string productName() const = 0;
    virtual std::string persistentDataPath() const = 0;
    virtual bool internetReachable() const = 0;
    // A string of the game's settings (content/settings.json), or `fallback` when it has none.
    virtual std::string Setting(std::string_view key, std::string_view fallback = "") const = 0;
    // Shows the player's options (volumes, display, mouse, controls) where a window can.
    virtual void OpenOptions() = 0;
};

struct Platform {
    static AdService& ads();
    static AnalyticsService& analytics();
    static MessagingService& messaging();
    static ShareService& share();
    static ReviewService& review();
    static LinkService& links();
    static DeviceService& device();
};
