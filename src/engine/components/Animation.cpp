/*
 * Plays named clips against the game clock without any per-frame work. Starting a clip notes its
 * name, length, start time and start frame, and each question about playing is answered by
 * comparing those notes with the clock. Enabling may start the default clip, while disabling
 * forgets the current one, so a re-enabled component never resumes midway.
 */
#include "platform/Animation.h"

#include <string>

#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Time.h"

// The playing clip can be written out but not set: reading is refused, and an empty name becomes
// an empty Value instead of an empty string.
template <>
const FieldCodec& CodecOf<Animation::PlayingName>() {
    static constexpr FieldCodec codec{
        "nothing (read-only)",
        [](void*, const Value&, ReadContext& ctx) { return codec_detail::RefuseRead(ctx); },
        [](const void* field) {
            const auto& playing = *static_cast<const Animation::PlayingName*>(field);
            return playing.name.empty() ? Value() : Value(playing.name);
        }};
    return codec;
}

namespace {
// Frame steps add up in doubles; a clip due at exactly its length must not linger a frame.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

// With duplicate names the first clip wins. The pointer leads into `clips`, so it must not be kept
// across a change to that list.
const Animation::Clip* Animation::FindClip(std::string_view name) const {
    for (const Clip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

bool Animation::Play() {
    if (defaultClip.empty()) {
        Debug::LogWarning("Animation on '" + gameObject().name() +
                          "': Play() without a clip name needs a defaultClip");
        return false;
    }
    return Play(defaultClip);
}

// A failed call, for an unknown name or an inactive component, leaves the clip already playing as
// it was. A repeated call for the same clip starts it over.
bool Animation::Play(std::string_view name) {
    const Clip* clip = FindClip(name);
    if (clip == nullptr) {
        Debug::LogWarning("Animation on '" + gameObject().name() + "': no clip named '" +
                          std::string(name) + "'");
        return false;
    }
    if (!isActiveAndEnabled()) return false;
    current_ = clip->name;
    startTime_ = Time::time();
    startFrame_ = Time::frameCount();
    length_ = clip->length;
    return true;
}

bool Animation::isPlaying() const {
    if (current_.empty()) return false;
    // Even a clip of length 0 counts as playing during the frame that started it.
    if (Time::frameCount() == startFrame_) return true;
    // Thirty steps of 1/60 may add up to a hair under 0.5; the tolerance still ends a 0.5-second
    // clip on that frame.
    return Time::time() - startTime_ + kTimeTolerance < double(length_);
}

bool Animation::IsPlaying(std::string_view name) const {
    return isPlaying() && current_ == name;
}

std::string Animation::playingClip() const {
    return isPlaying() ? current_ : std::string();
}

void Animation::Stop() {
    current_.clear();
}

void Animation::OnEnable() {
    if (playAutomatically && !defaultClip.empty()) Play(defaultClip);
}

void Animation::OnDisable() {
    Stop();
}

void Animation::Register(Registry& r) {
    r.Record<Clip>("AnimationClip")
        .Field("name", &Clip::name, Required)
        .Field("length", &Clip::length);
    r.Class<Animation>("Animation")
        .Base<Component>()
        .Field("clips", &Animation::clips)
        .Field("defaultClip", &Animation::defaultClip)
        .Field("playAutomatically", &Animation::playAutomatically)
        .ReadOnly("playing", &Animation::playing)
        .Method("Play", &Animation::PlayByName)
        .Method("Stop", &Animation::Stop);
}
