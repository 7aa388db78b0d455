/*
 * Plays a timeline that switches objects on and off and boosts cameras over spans of time. Play
 * resets the clock, turns the tracks into activation targets and camera shots, and applies time 0.
 * Update advances the clock and applies the new moment until the duration is reached; Stop then
 * takes back the boosts and restores the objects. playing_ gates all this, and the HUDs are told
 * whenever it changes.
 */
#include <string>

#include "kit/Kit.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Time.h"

namespace {

bool Covers(double start, double end, double t) {
    // The end is left out: of clips 0 to 2 and 2 to 4, only the second covers 2, and a clip of no
    // length covers nothing.
    return start <= t && t < end;
}

bool Contains(const GameObject& ancestor, const GameObject& object) {
    // The walk starts at the object itself, so an object counts as containing itself.
    for (const GameObject* at = &object; at; at = at->parent())
        if (at == &ancestor) return true;
    return false;
}

}  // namespace

double TimelinePlayer::duration() const {
    return timeline ? timeline->duration : 0;
}

void TimelinePlayer::OnEnable() {
    if (playOnEnable) Play();
}

void TimelinePlayer::OnDisable() {
    Stop();
}

bool TimelinePlayer::AnyPlaying() {
    // Asked every frame: the runtime's own list, not a copy of it.
    const TypeInfo* type = RegisteredTypeOf<TimelinePlayer>();
    if (type == nullptr) return false;
    for (const Component* c : ComponentsOfType(*type))
        if (static_cast<const TimelinePlayer*>(c)->playing_) return true;
    return false;
}

void TimelinePlayer::Play() {
    // Undoes a run still in progress, so that ReadTracks records the objects' own states and not
    // those the timeline gave them.
    Stop();
    time_ = 0;
    if (!timeline) {
        Debug::LogError("TimelinePlayer on " + gameObject().Path() +
                        ": no timeline to play; set its timeline field");
        return;
    }
    playing_ = true;
    // Comes after playing_ is set, because the HUDs decide by asking AnyPlaying.
    PlayHud::FollowTimelines();
    ReadTracks();
    Apply();
    // A timeline of zero length ends within this call. playing_ is tested again because switching
    // objects in Apply may already have led to Stop.
    if (playing_ && time_ >= duration()) Stop();
}

void TimelinePlayer::Stop() {
    if (!playing_) return;
    // Cleared first, so a nested Stop returns at once and AnyPlaying no longer counts this player
    // when the HUDs ask.
    playing_ = false;
    // Taken out first: restoring may deactivate this player's own object and call Stop again.
    auto activations = std::move(activations_);
    auto shots = std::move(shots_);
    // A moved-from vector has no guaranteed content, and ReadTracks appends to these lists, so
    // they are emptied explicitly.
    activations_.clear();
    shots_.clear();
    // Only a live shot has added its boost; subtracting for the others would push their cameras
    // below where they began.
    for (CameraShot& shot : shots)
        if (shot.live && shot.camera) shot.camera->shotBoost_ -= kShotBoost;
    for (ActivationTarget& a : activations)
        if (a.target) a.target->SetActive(a.restore);
    PlayHud::FollowTimelines();
}

void TimelinePlayer::Update() {
    if (!playing_) return;
    time_ += Time::deltaTime();
    if (time_ >= duration()) {
        // Holds the reported time at the duration when a frame oversteps it: 4.98 plus 0.04 reads
        // 5 on a 5-second timeline.
        time_ = duration();
        Stop();
        return;
    }
    Apply();
}

void TimelinePlayer::Apply() {
    for (CameraShot& shot : shots_) {
        bool live = Covers(shot.start, shot.end, time_);
        // The boost moves only when a shot goes live or ends, so it is added once and not again
        // each frame.
        if (live == shot.live || !shot.camera) continue;
        shot.live = live;
        shot.camera->shotBoost_ += live ? kShotBoost : -kShotBoost;
    }
    // SetActive may lead back to Stop, which empties this list; the loop therefore rechecks size
    // and playing_ on each turn and does not touch the entry after the call.
    for (size_t i = 0; i < activations_.size() && playing_; ++i) {
        ActivationTarget& a = activations_[i];
        if (!a.target) continue;
        bool active = false;
        // One covering clip is enough: with clips 1 to 2 and 4 to 5, the object is on at 1.5 and
        // off at 3.
        for (auto [start, end] : a.clips) active = active || Covers(start, end, time_);
        if (a.target->activeSelf() != active) a.target->SetActive(active);
    }
}

void TimelinePlayer::ReadTracks() {
    const Value& tracks = timeline->tracks;
    std::string where =
        "TimelinePlayer on " + gameObject().Path() + ": timeline '" + timeline->name + "'";
    // No tracks is not an error: the timeline still runs its length and hides the HUD.
    if (tracks.IsNull()) return;
    if (!tracks.IsArray()) {
        Debug::LogError(where + ": tracks must be an array, found " + tracks.KindName());
        return;
    }
    // A faulty track is logged with its index and skipped; the others still play.
    for (size_t i = 0; i < tracks.AsArray().size(); ++i) {
        const Value& track = tracks.AsArray()[i];
        std::string at = where + " track " + std::to_string(i);
        auto fail = [&](const std::string& why) { Debug::LogError(at + ": " + why); };
        if (!track.IsObject()) {
            fail(std::string("expected an object, found ") + track.KindName());
            continue;
        }
        const Value* type = track.Find("type");
        const Value* start = track.Find("start");
        const Value* end = track.Find("end");
        if (!type || !type->IsString()) {
            fail("\"type\" must be \"activation\" or \"camera\"");
            continue;
        }
        if (!start || !start->IsNumber() || !end || !end->IsNumber()) {
            fail("\"start\" and \"end\" must be numbers of seconds");
            continue;
        }
        if (end->AsNumber() < start->AsNumber()) {
            fail("\"end\" is before \"start\"");
            continue;
        }
        bool activation = type->AsString() == "activation";
        if (!activation && type->AsString() != "camera") {
            fail("unknown type \"" + std::string(type->AsString()) +
                 "\"; expected \"activation\" or \"camera\"");
            continue;
        }
        const char* key = activation ? "target" : "camera";
        const Value* path = track.Find(key);
        if (!path || !path->IsString()) {
            fail(std::string("\"") + key + "\" must be a scene path");
            continue;
        }
        const std::string pathText(path->AsString());
        GameObject* object = GameObject::FindByPath(pathText);
        if (!object) {
            fail("no object at " + pathText);
            continue;
        }
        if (activation && Contains(*object, gameObject())) {
            fail(pathText + " holds this player; switching it off would stop the timeline");
            continue;
        }
        if (activation) {
            // Tracks aimed at the same object share one slot. Separate slots would switch it
            // against each other, and the state to restore is recorded only once.
            ActivationTarget* slot = nullptr;
            for (ActivationTarget& a : activations_)
                if (a.target.Get() == object) slot = &a;
            if (!slot) {
                activations_.push_back({object, object->activeSelf(), {}});
                slot = &activations_.back();
            }
            slot->clips.emplace_back(start->AsNumber(), end->AsNumber());
        } else {
            auto* cam = object->GetComponent<VirtualCamera>();
            if (!cam) {
                fail("no VirtualCamera on " + pathText);
                continue;
            }
            // Starts as not live, so the Apply that follows adds the boost if the shot covers time
            // 0.
            shots_.push_back({cam, start->AsNumber(), end->AsNumber(), false});
        }
    }
}

void TimelinePlayer::Register(Registry& r) {
    r.Class<TimelinePlayer>("TimelinePlayer")
        .Base<Behaviour>()
        .Field("timeline", &TimelinePlayer::timeline)
        .Field("playOnEnable", &TimelinePlayer::playOnEnable)
        .ReadOnly("time", &TimelinePlayer::time)
        .ReadOnly("isPlaying", &TimelinePlayer::isPlaying)
        .ReadOnly("duration", &TimelinePlayer::duration)
        .Method("Play", &TimelinePlayer::Play)
        .Method("Stop", &TimelinePlayer::Stop);
}
