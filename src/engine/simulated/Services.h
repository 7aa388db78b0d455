#pragma once
// The services of one world, behind the platform's service interfaces (platform/Services.h).
//
//   ads        SimulatedAds: networks, readiness, ads on show (see SimulatedAds.h)
//   analytics  AnalyticsSink: events in a local SQLite table, the check on a worker thread
//   messaging  a stand-in that records topics and hands out a made-up registration token
//   share      records every shared text
//   review     the desktop has no store app; a review request is only logged
//   links      records every address opened; `opener` (set by the window) opens it for real
//   device     identifier, name and settings from content/settings.json; counts the requests
//              for the player's options, which `optionsOpener` (set by the window) shows
//   random     the generator behind platform/Random.h
//
// The world calls BeginFrame at the start of every frame: it moves the simulated clocks on,
// waits for dependency checks begun earlier and runs the work handed to the main thread.

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/simulated/AnalyticsSink.h"
#include "engine/simulated/MainThreadQueue.h"
#include "engine/simulated/SimulatedAds.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/Value.h"

class RecordedLinks : public LinkService {
public:
    explicit RecordedLinks(std::function<void(LogLevel, const std::string&)> log)
        : log_(std::move(log)) {}
    // Whether the address is one the game may open: http, https or market, with no blank,
    // control or shell character (` $ ; | & < > \ " ' ( ) { } *) anywhere in it.
    static bool Allowed(std::string_view address);
    void OpenURL(std::string_view address) override;
    const std::vector<std::string>& opened() const { return opened_; }
    // Opens an allowed address in the system (the window sets it); headless, nothing is.
    std::function<void(const std::string&)> opener;

private:
    std::function<void(LogLevel, const std::string&)> log_;
    std::vector<std::string> opened_;
};

class RecordedShare : public ShareService {
public:
    void ShareText(std::string_view text, std::string_view subject) override;
    const std::vector<std::string>& shared() const { return shared_; }

private:
    std::vector<std::string> shared_;
};

class DesktopReview : public ReviewService {
public:
    explicit DesktopReview(std::function<void(const std::string&)> log) : log_(std::move(log)) {}
    bool StoreAppAvailable() const override { return false; }
    void RequestReview() override { log_("review: no store app to ask"); }

private:
    std::function<void(const std::string&)> log_;
};

class MessagingStandIn : public MessagingService {
public:
    explicit MessagingStandIn(MainThreadQueue& queue) : queue_(queue) {}
    void Subscribe(std::string_view topic) override;
    void OnTokenReceived(std::function<void(const std::string&)> handler) override;
    void OnMessageReceived(std::function<void(const std::string&)> handler) override;
    // A message from `from`, delivered at the next frame.
    void Deliver(const std::string& from);
    const std::vector<std::string>& topics() const { return topics_; }

private:
    MainThreadQueue& queue_;
    std::vector<std::string> topics_;
    std::function<void(const std::string&)> onToken_, onMessage_;
};

class SettingsDevice : public DeviceService {
public:
    explicit SettingsDevice(Value settings) : settings_(std::move(settings)) {}
    std::string applicationIdentifier() const override;
    std::string productName() const override;
    std::string persistentDataPath() const override;
    bool internetReachable() const override { return reachable; }
    // `key` may name a member inside members: "adUnits.admob.rewarded".
    std::string Setting(std::string_view key, std::string_view fallback = "") const override;
    void OpenOptions() override;

    bool reachable = true;
    int optionsOpened = 0;
    std::function<void()> optionsOpener;

private:
    Value settings_;
};

class Services {
public:
    // `settings` is the content folder's settings.json; `log` writes to the world's log.
    Services(const Value& settings, std::function<void(LogLevel, const std::string&)> log);
    ~Services();

    void BeginFrame(double unscaledNow);

    MainThreadQueue queue;
    SettingsDevice device;
    AnalyticsSink analytics;
    SimulatedAds ads;
    MessagingStandIn messaging;
    RecordedShare share;
    DesktopReview review;
    RecordedLinks links;
    // Behind platform/Random.h; the same seed for every world.
    std::mt19937 random{20261223u};
};
