/*
 * Implements one world's platform services, mostly by recording what the game asks for instead of
 * acting on it. The Platform accessors near the end look up the current world on each call, so
 * game code reaches that world's services without holding a reference. Messaging callbacks are
 * posted to the queue the services share, and BeginFrame runs them after moving the clocks on and
 * joining the dependency checks. Random numbers draw on a generator kept with the same services,
 * so their sequence belongs to the world too.
 */
#include "engine/simulated/Services.h"

#include <cstdlib>

#include "engine/World.h"
#include "platform/Random.h"

namespace {
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}
}  // namespace

// --- links ---------------------------------------------------------------------------------

bool RecordedLinks::Allowed(std::string_view address) {
    // Nothing that could reach a command line: no controls, no blanks, none of the characters a
    // shell acts on (the desktop's opener is itself a shell script), a known scheme and
    // something after it.
    constexpr std::string_view kShellCharacters = "`$;|&<>\\\"'(){}*";
    // The cast keeps bytes above 0x7f positive; as a signed char they would compare below ' ' and
    // be refused as controls.
    for (char c : address)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f ||
            kShellCharacters.find(c) != std::string_view::npos)
            return false;
    for (std::string_view scheme : {"http://", "https://", "market://"})
        if (StartsWith(address, scheme) && address.size() > scheme.size()) return true;
    return false;
}

void RecordedLinks::OpenURL(std::string_view address) {
    std::string text(address);
    if (!Allowed(address)) {
        log_(LogLevel::Warning, "links: refused to open '" + text +
                                    "': only http, https and market addresses without blanks or "
                                    "shell characters are opened");
        return;
    }
    // Recorded before the opener is tried, so opened() also lists addresses when no opener is set;
    // refused ones never get here.
    opened_.push_back(text);
    log_(LogLevel::Info, "links: opening " + text);
    if (opener) opener(text);
}

// --- share, messaging ----------------------------------------------------------------------

void RecordedShare::ShareText(std::string_view text, std::string_view) {
    shared_.emplace_back(text);
}

void MessagingStandIn::Subscribe(std::string_view topic) {
    topics_.emplace_back(topic);
}

// Each call replaces the handler and posts one token. The handler is looked up at delivery, so two
// calls within a frame give the second handler two tokens.
void MessagingStandIn::OnTokenReceived(std::function<void(const std::string&)> handler) {
    onToken_ = std::move(handler);
    queue_.Post([this] {
        if (onToken_) onToken_("simulated-registration-token");
    });
}

void MessagingStandIn::OnMessageReceived(std::function<void(const std::string&)> handler) {
    onMessage_ = std::move(handler);
}

void MessagingStandIn::Deliver(const std::string& from) {
    queue_.Post([this, from] {
        if (onMessage_) onMessage_(from);
    });
}

// --- device --------------------------------------------------------------------------------

std::string SettingsDevice::applicationIdentifier() const {
    return Setting("applicationIdentifier");
}

std::string SettingsDevice::productName() const {
    return Setting("productName");
}

// An empty variable counts as unset. With only HOME=/home/user the result is
// /home/user/.local/share/household; with neither variable it is the working directory.
std::string SettingsDevice::persistentDataPath() const {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data != 0)
        return std::string(data) + "/household";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != 0)
        return std::string(home) + "/.local/share/household";
    return ".";
}

// Walks one member per dot: "adUnits.admob.rewarded" finds "adUnits", then "admob", then
// "rewarded". A missing member ends the walk with null, and that or a value that is not a string
// gives the fallback.
std::string SettingsDevice::Setting(std::string_view key, std::string_view fallback) const {
    const Value* v = &settings_;
    while (v != nullptr && !key.empty()) {
        size_t dot = key.find('.');
        v = v->Find(key.substr(0, dot));
        key = dot == std::string_view::npos ? std::string_view() : key.substr(dot + 1);
    }
    return v != nullptr && v->IsString() ? std::string(v->AsString()) : std::string(fallback);
}

void SettingsDevice::OpenOptions() {
    ++optionsOpened;
    if (optionsOpener) optionsOpener();
}

// --- the world's services ------------------------------------------------------------------

Services::Services(const Value& settings, std::function<void(LogLevel, const std::string&)> log)
    : device(settings),
      analytics(queue, ""),
      ads(
          queue, [log](const std::string& line) { log(LogLevel::Info, line); },
          [this](AdNetwork network, AdKind kind) {
              return device.Setting(std::string("adUnits.") + AdNetworkName(network) + "." +
                                    AdKindName(kind));
          }),
      messaging(queue),
      review([log](const std::string& line) { log(LogLevel::Info, line); }),
      links(log) {}

// Workers are joined here while the queue, declared first and so destroyed last, still exists.
Services::~Services() {
    analytics.JoinChecks();
}

// The order matters: checks are joined before the queue runs so their results go out this frame,
// and the clocks move first so handlers see the new time.
void Services::BeginFrame(double unscaledNow) {
    ads.Advance(unscaledNow);
    analytics.SetClock(unscaledNow);
    analytics.JoinChecks();
    queue.Run();
}

// --- the platform's way in -----------------------------------------------------------------

namespace {
Services& Current() {
    return World::Current()->services();
}
}  // namespace

AdService& Platform::ads() {
    return Current().ads;
}
AnalyticsService& Platform::analytics() {
    return Current().analytics;
}
MessagingService& Platform::messaging() {
    return Current().messaging;
}
ShareService& Platform::share() {
    return Current().share;
}
ReviewService& Platform::review() {
    return Current().review;
}
LinkService& Platform::links() {
    return Current().links;
}
DeviceService& Platform::device() {
    return Current().device;
}

float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    return std::uniform_real_distribution<float>(min, max)(Current().random);
}

// `max` is exclusive: Range(0, 3) gives 0, 1 or 2. An empty or reversed range returns `min`
// without drawing, which leaves the sequence where it was.
int Random::Range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(Current().random);
}

void Random::InitState(unsigned seed) {
    Current().random.seed(seed);
}
