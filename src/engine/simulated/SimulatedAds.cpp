/*
 * Keeps the state of the simulated ads in flat arrays with one slot per network and kind. An ad
 * goes from a load, through Advance or SetReady, to ready; Show uses that up and puts it on show,
 * and Finish takes it off and raises the notice. Notices are posted to the main-thread queue, so
 * no subscriber is called from inside Initialize or Finish. Times are those of the last Advance.
 */
#include "engine/simulated/SimulatedAds.h"

#include <algorithm>

#include "engine/simulated/MainThreadQueue.h"

namespace {
template <typename E, size_t N>
std::optional<E> Named(const std::array<AdName<E>, N>& names, std::string_view word) {
    for (const AdName<E>& name : names)
        if (word == name.word) return name.value;
    return std::nullopt;
}
}  // namespace

// Indexing by value relies on the table being in value order, which the header's static_asserts
// enforce.
const char* AdNetworkName(AdNetwork network) {
    return kAdNetworks[size_t(network)].word;
}
const char* AdKindName(AdKind kind) {
    return kAdKinds[size_t(kind)].word;
}
std::optional<AdNetwork> AdNetworkNamed(std::string_view word) {
    return Named(kAdNetworks, word);
}
std::optional<AdKind> AdKindNamed(std::string_view word) {
    return Named(kAdKinds, word);
}

SimulatedAds::SimulatedAds(MainThreadQueue& queue, Logger log, UnitIds unitIds)
    : queue_(queue), log_(std::move(log)), unitIds_(std::move(unitIds)) {}

// Only the first call raises the notice. IsInitialized is true at once, while subscribers hear of
// it when the queue next runs.
void SimulatedAds::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    Raise(AdNotice::RuntimeInitialized, AdNetwork::Vendor);
}

bool SimulatedAds::IsReady(AdNetwork network, AdKind kind) const {
    return ready_[Slot(network, kind)];
}

// Every request is counted, even one that starts nothing. A load already under way keeps its due
// time, so repeated requests don't postpone it.
void SimulatedAds::Load(AdNetwork network, AdKind kind) {
    const int slot = Slot(network, kind);
    ++loads_[slot];
    if (loadsByThemselves && !ready_[slot] && loadDue_[slot] == 0)
        loadDue_[slot] = now_ + loadDelay;
}

void SimulatedAds::LoadByThemselves(double delay) {
    loadsByThemselves = true;
    loadDelay = delay;
}

// Showing uses up the ready ad, so a second Show fails until another is ready. A refused call
// changes nothing.
bool SimulatedAds::Show(AdNetwork network, AdKind kind) {
    const int slot = Slot(network, kind);
    if (!ready_[slot]) return false;
    ready_[slot] = false;
    ++shown_[int(kind)];
    onShow_.push_back({network, kind, unitIds_ ? unitIds_(network, kind) : std::string(), now_});
    log_(std::string("ads: showing the ") + AdKindName(kind) + " ad of " + AdNetworkName(network));
    return true;
}

void SimulatedAds::ShowBanner(BannerPosition position) {
    ShowBanner(AdNetwork::AdMob, position);
}

void SimulatedAds::ShowBanner(AdNetwork network, BannerPosition position) {
    bannerVisible_ = true;
    bannerNetwork_ = network;
    bannerPosition_ = position;
}

void SimulatedAds::HideBanner() {
    HideBanner(AdNetwork::AdMob);
}

// Only the network that showed the banner last can hide it; a call for another network is ignored.
void SimulatedAds::HideBanner(AdNetwork network) {
    if (bannerNetwork_ == network) bannerVisible_ = false;
}

void SimulatedAds::DestroyBanner() {
    DestroyBanner(AdNetwork::AdMob);
}

void SimulatedAds::DestroyBanner(AdNetwork network) {
    HideBanner(network);
}

int SimulatedAds::Subscribe(AdNotice notice, std::function<void(AdNetwork)> handler) {
    subscribers_.push_back({nextId_, notice, std::move(handler)});
    return nextId_++;
}

void SimulatedAds::Unsubscribe(int id) {
    std::erase_if(subscribers_, [id](const Subscriber& s) { return s.id == id; });
}

// Clearing the due time drops a load under way, so it can't later overrule the state set here. If
// ads load by themselves, one set to not ready starts a full new delay at the next Advance.
void SimulatedAds::SetReady(AdNetwork network, AdKind kind, bool ready) {
    const int slot = Slot(network, kind);
    ready_[slot] = ready;
    loadDue_[slot] = 0;
    TellReady(slot, ready);
}

// Undoes Slot: with three kinds, slot 5 is network 5 / 3 = 1 (applovin) and kind 5 % 3 = 2
// (rewarded-interstitial).
void SimulatedAds::TellReady(int slot, bool ready) const {
    if (!driven) return;
    driven(std::string("ads ready ") + AdNetworkName(AdNetwork(slot / kAdKindCount)) + " " +
           AdKindName(AdKind(slot % kAdKindCount)) + (ready ? " yes" : " no"));
}

void SimulatedAds::Finish(AdKind kind, bool completed) {
    if (driven)
        driven(std::string("ads finish ") + AdKindName(kind) +
               (completed ? " completed" : " skipped"));
    // The network reported when no ad of this kind is on show.
    AdNetwork network = AdNetwork::Vendor;
    auto it = std::find_if(onShow_.begin(), onShow_.end(),
                           [kind](const ShownAd& ad) { return ad.kind == kind; });
    if (it != onShow_.end()) {
        network = it->network;
        onShow_.erase(it);
    }
    switch (kind) {
        // Interstitials have a single notice, so `completed` makes no difference to subscribers
        // here.
        case AdKind::Interstitial:
            Raise(AdNotice::InterstitialCompleted, network);
            break;
        case AdKind::Rewarded:
            Raise(completed ? AdNotice::RewardedCompleted : AdNotice::RewardedSkipped, network);
            break;
        case AdKind::RewardedInterstitial:
            Raise(completed ? AdNotice::RewardedInterstitialCompleted
                            : AdNotice::RewardedInterstitialSkipped,
                  network);
            break;
    }
}

int SimulatedAds::loadRequests(AdNetwork network, AdKind kind) const {
    return loads_[Slot(network, kind)];
}

// With a delay of 3, a missing ad first seen at 10 is due at 13 and becomes ready in the first
// call at or after that time.
void SimulatedAds::Advance(double unscaledNow) {
    now_ = unscaledNow;
    for (int slot = 0; slot < int(loadDue_.size()); ++slot) {
        // Networks that load by themselves start on every ad they have not got.
        if (loadsByThemselves && !ready_[slot] && loadDue_[slot] == 0)
            loadDue_[slot] = now_ + loadDelay;
        if (loadDue_[slot] == 0 || loadDue_[slot] > now_) continue;
        loadDue_[slot] = 0;
        ready_[slot] = true;
        TellReady(slot, true);
    }
}

void SimulatedAds::Raise(AdNotice notice, AdNetwork network) {
    // The subscribers are looked up when the notice is delivered, so one that left in between
    // hears nothing.
    queue_.Post([this, notice, network] {
        // Handlers are copied before any is called, so one may subscribe or unsubscribe without
        // upsetting the loop. One removed by an earlier handler of the same notice is still
        // called.
        std::vector<std::function<void(AdNetwork)>> handlers;
        for (const Subscriber& s : subscribers_)
            if (s.notice == notice) handlers.push_back(s.handler);
        for (auto& handler : handlers) handler(network);
    });
}
