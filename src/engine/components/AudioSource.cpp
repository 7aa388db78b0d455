/*
 * Keeps one voice for each clip started and tells from the unscaled clock whether it still sounds;
 * nothing is updated per frame. Play replaces the main voice, while one-shots pile up beside it. A
 * pause freezes the time voices are measured against, and ending it moves their starts forward by
 * the time held.
 */
#include <string>

#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Time.h"

namespace {
// Frame steps add up in doubles; a clip due at exactly its length must not linger a frame.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

double AudioSource::Now() const {
    return paused_ ? pausedAt_ : Time::unscaledTime();
}

bool AudioSource::Sounds(const Voice& v) const {
    if (v.loop) return true;
    if (!paused_ && Time::frameCount() == v.startFrame) return true;
    return Now() - v.startTime + kTimeTolerance < double(v.length);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("AudioSource on '" + gameObject().name() +
                          "': can not play a disabled audio source");
        return;
    }
    // The pause must end before the new voice is added, or the shift in UnPause would push that
    // voice's start into the future.
    UnPause();
    // One-shots ring on. This comes before the clip check, so Play without a clip still silences
    // the main voice.
    std::erase_if(voices_, [](const Voice& v) { return !v.oneShot; });
    if (!clip) return;
    voices_.push_back({clip, Time::unscaledTime(), Time::frameCount(), clip->length, loop, false});
}

void AudioSource::PlayOneShot(const Asset<AudioClip>& oneShot) {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("AudioSource on '" + gameObject().name() +
                          "': can not play a disabled audio source");
        return;
    }
    if (!oneShot) return;
    // Finished voices are dropped here, so repeated one-shots do not grow the list without end.
    std::erase_if(voices_, [this](const Voice& v) { return !Sounds(v); });
    // A one-shot added during a pause starts at the frozen time, with a frame number that matches
    // no real frame. Paused at 10 and resumed at 15, it gets start 10 + 5 = 15 and is heard in
    // full.
    voices_.push_back(
        {oneShot, Now(), paused_ ? -1 : Time::frameCount(), oneShot->length, false, true});
}

void AudioSource::Stop() {
    voices_.clear();
    paused_ = false;
}

void AudioSource::Pause() {
    if (paused_) return;
    pausedAt_ = Time::unscaledTime();
    paused_ = true;
}

void AudioSource::UnPause() {
    if (!paused_) return;
    double held = Time::unscaledTime() - pausedAt_;
    // A voice started at 8, paused at 10 and resumed at 13 now starts at 11, so it still has 2
    // seconds behind it.
    for (Voice& v : voices_) v.startTime += held;
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    for (const Voice& v : voices_)
        if (Sounds(v)) return true;
    return false;
}

std::vector<AudioSource::Sounding> AudioSource::sounding() const {
    std::vector<Sounding> out;
    if (paused_) return out;
    for (const Voice& v : voices_)
        if (Sounds(v)) out.push_back({v.clip, v.startTime, v.loop});
    return out;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Register(Registry& r) {
    r.Class<AudioSource>("AudioSource")
        .Base<Component>()
        .Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("volume", &AudioSource::volume)
        .Field("mute", &AudioSource::mute)
        .Field("music", &AudioSource::music)
        .ReadOnly("isPlaying", &AudioSource::isPlaying)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
}
