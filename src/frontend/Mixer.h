#pragma once
// Sound out through SDL audio. Each frame the mixer looks at every AudioSource on an active
// object and plays what it says is sounding: the clip's file under content/audio/ (NAME.wav,
// read once and kept), from the point the source's clock says it is at, looping or not, at the
// source's volume (silent while muted). A voice the source no longer lists stops.
//
// The player's volumes scale it all: the master volume every voice, the music volume the
// sources marked as music, the effects volume the rest. The sum passes a soft limiter, so loud
// moments round off instead of clipping hard.
//
// Without an audio device the game plays on silently; the constructor says so in `problem`.

#include <SDL.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

class Mixer {
public:
    Mixer(std::filesystem::path audioFolder, std::string& problem);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    bool open() const { return device_ != 0; }
    // Brings the voices in line with the sources of the current world.
    void Update();
    // Holds every sound (the window lost focus) or lets them go on.
    void SetPaused(bool paused);
    // Voices sounding after the last Update.
    int voiceCount() const;
    // Each from 0 to 1; taken at the next Update.
    void SetVolumes(float master, float music, float effects);

    // The limiter on one mixed sample: unchanged below the knee, rounding off towards ±1 above.
    static float Limit(float sample);

private:
    struct Samples {
        std::vector<float> stereo;  // interleaved left/right at the device's rate
    };
    struct Voice {
        std::shared_ptr<const Samples> samples;
        size_t frame = 0;  // next stereo frame to play
        bool loop = false;
        float volume = 1;
        bool seen = false;
    };
    using Key = std::tuple<const void*, const void*, double>;  // source, clip, start time

    std::shared_ptr<const Samples> Find(const std::string& clip);
    static void Callback(void* self, Uint8* stream, int bytes);
    void Mix(float* out, int frames);

    std::filesystem::path folder_;
    SDL_AudioDeviceID device_ = 0;
    int rate_ = 48000;
    std::map<std::string, std::shared_ptr<const Samples>> cache_;  // null: no file for it
    mutable std::mutex mutex_;
    std::map<Key, Voice> voices_;
    float master_ = 1, music_ = 1, effects_ = 1;
};
