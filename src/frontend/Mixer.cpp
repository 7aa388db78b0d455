/*
 * Keeps a set of voices shared, under one mutex, between Update and the callback SDL runs on its
 * audio thread. Update reads the sources, loads clips through a cache and adds, refreshes or drops
 * voices; the callback sums their samples into the output and moves each voice on. Without a
 * device, Update and SetPaused do nothing.
 */
#include "frontend/Mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/Audio.h"
#include "platform/Time.h"

Mixer::Mixer(std::filesystem::path audioFolder, std::string& problem)
    : folder_(std::move(audioFolder)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem = std::string("no sound: ") + SDL_GetError();
        return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = rate_;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &Mixer::Callback;
    want.userdata = this;
    // The final 0 allows no change to the format, so SDL converts where the hardware differs and
    // `rate_`, stereo and float hold without reading `have`.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        problem = std::string("no sound: ") + SDL_GetError();
        // Undone here because the destructor returns early when there is no device.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // SDL opens a device paused; this starts the callbacks.
    SDL_PauseAudioDevice(device_, 0);
}

Mixer::~Mixer() {
    if (device_ == 0) return;
    // Closing ends the callbacks before the voices and mutex they use are destroyed.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<const Mixer::Samples> Mixer::Find(const std::string& clip) {
    auto known = cache_.find(clip);
    if (known != cache_.end()) return known->second;
    std::shared_ptr<Samples> samples;
    std::filesystem::path file = folder_ / (clip + ".wav");
    SDL_AudioSpec wav{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(file.c_str(), &wav, &data, &length)) {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_F32SYS, 2, rate_) >=
            0) {
            // Conversion works in place, so the buffer needs room for its largest stage: going
            // from mono 16-bit to stereo float alone makes the data four times as long.
            std::vector<Uint8> buffer(size_t(length) * size_t(std::max(cvt.len_mult, 1)));
            std::copy(data, data + length, buffer.begin());
            cvt.buf = buffer.data();
            cvt.len = int(length);
            if (SDL_ConvertAudio(&cvt) == 0) {
                samples = std::make_shared<Samples>();
                const auto* f = reinterpret_cast<const float*>(buffer.data());
                samples->stereo.assign(f, f + cvt.len_cvt / int(sizeof(float)));
            }
        }
        SDL_FreeWAV(data);
    }
    // A failed load is stored as null too, so a missing file is tried only once.
    cache_[clip] = samples;
    return samples;
}

void Mixer::Update() {
    if (device_ == 0) return;
    double now = Time::unscaledTime();
    // Files are read outside the lock so the callback never waits on the disk.
    struct Wanted {
        // The start time is part of the key, so a clip started again becomes a new voice instead
        // of continuing the old one.
        Key key;
        std::shared_ptr<const Samples> samples;
        double offset;
        bool loop;
        float volume;
    };
    std::vector<Wanted> wanted;
    for (AudioSource* source : Object::FindObjectsOfType<AudioSource>()) {
        if (!source->enabled()) continue;
        for (const AudioSource::Sounding& s : source->sounding()) {
            if (!s.clip) continue;
            auto samples = Find(s.clip->name);
            // Skipping empty clips also keeps the modulo by `frames` below from dividing by zero.
            if (!samples || samples->stereo.empty()) continue;
            float group = master_ * (source->music ? music_ : effects_);
            wanted.push_back(
                {{source, s.clip.get(), s.startTime},
                 samples,
                 now - s.startTime,
                 s.loop,
                 source->mute ? 0.0f : std::clamp(source->volume, 0.0f, 1.0f) * group});
        }
    }
    std::lock_guard lock(mutex_);
    // Voices are marked unseen, marked again by the sources that list them, and the rest erased at
    // the end.
    for (auto& [key, voice] : voices_) voice.seen = false;
    for (const Wanted& w : wanted) {
        auto [it, added] = voices_.try_emplace(w.key);
        Voice& v = it->second;
        // Only a new voice is placed by the clock; afterwards the callback alone advances it,
        // which avoids jumps. At 48000 Hz an offset of 2.5 s is frame 120000: a looping one-second
        // clip starts at frame 24000, a one-shot at its end, silent.
        if (added) {
            v.samples = w.samples;
            size_t frames = w.samples->stereo.size() / 2;
            auto at = size_t(std::max(0.0, w.offset) * rate_);
            v.frame = w.loop ? at % frames : std::min(at, frames);
        }
        v.loop = w.loop;
        v.volume = w.volume;
        v.seen = true;
    }
    std::erase_if(voices_, [](const auto& entry) { return !entry.second.seen; });
}

void Mixer::SetPaused(bool paused) {
    if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void Mixer::SetVolumes(float master, float music, float effects) {
    master_ = std::clamp(master, 0.0f, 1.0f);
    music_ = std::clamp(music, 0.0f, 1.0f);
    effects_ = std::clamp(effects, 0.0f, 1.0f);
}

float Mixer::Limit(float sample) {
    constexpr float kKnee = 0.7f;
    float size = std::abs(sample);
    if (size <= kKnee) return sample;
    // Continuous at the knee and always within ±1: an input of 1.0 gives 0.7 + 0.3 * tanh(1),
    // about 0.93.
    float rounded = kKnee + (1 - kKnee) * std::tanh((size - kKnee) / (1 - kKnee));
    return std::copysign(rounded, sample);
}

int Mixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return int(voices_.size());
}

void Mixer::Callback(void* self, Uint8* stream, int bytes) {
    // One frame is two floats, 8 bytes, so 8192 bytes are 1024 frames.
    static_cast<Mixer*>(self)->Mix(reinterpret_cast<float*>(stream),
                                   bytes / int(2 * sizeof(float)));
}

void Mixer::Mix(float* out, int frames) {
    // Voices are added on top, so the buffer must start silent, even when there are none.
    std::fill(out, out + 2 * frames, 0.0f);
    std::lock_guard lock(mutex_);
    for (auto& [key, v] : voices_) {
        const std::vector<float>& s = v.samples->stereo;
        const size_t length = s.size() / 2;
        for (int i = 0; i < frames; ++i) {
            // A finished one-shot stays at its end, adding nothing, until Update drops it.
            if (v.frame >= length) {
                if (!v.loop) break;
                v.frame = 0;
            }
            out[2 * i] += s[2 * v.frame] * v.volume;
            out[2 * i + 1] += s[2 * v.frame + 1] * v.volume;
            ++v.frame;
        }
    }
    // Limited after the sum, since several quiet voices can be loud together.
    for (int i = 0; i < 2 * frames; ++i) out[i] = Limit(out[i]);
}
