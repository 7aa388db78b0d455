#pragma once
// Sound sources. A source keeps only whether and what it plays; the window's mixer reads that.
//
// Playing lasts the clip's length in unscaled time (a looping clip until stopped) and counts
// for the rest of the frame it started in, so a clip of length 0 is seen playing until the next
// frame. One-shots play beside the main clip and count as playing too.

#include <vector>

#include "platform/Assets.h"
#include "platform/Object.h"

class Registry;

class AudioSource : public Component {
public:
    Asset<AudioClip> clip;
    bool loop = false;
    // Plays the clip whenever the source is enabled.
    bool playOnAwake = true;
    float volume = 1;
    bool mute = false;
    // The game's music rather than an effect: the player's music volume applies to it.
    bool music = false;

    // Plays `clip` from its start. Without a clip nothing plays; on a source that is not
    // active and enabled it is a logged warning and nothing plays.
    void Play();
    // Plays `oneShot` once beside whatever plays, whatever `loop` says.
    void PlayOneShot(const Asset<AudioClip>& oneShot);
    // Stops the clip and every one-shot.
    void Stop();
    // Holds everything where it is until UnPause; Play starts afresh.
    void Pause();
    void UnPause();
    bool isPlaying() const;

    // What sounds now, for the mixer: each clip with the unscaled time it would have started
    // at had it never been paused. Empty while paused.
    struct Sounding {
        Asset<AudioClip> clip;
        double startTime = 0;
        bool loop = false;
    };
    std::vector<Sounding> sounding() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Register(Registry& r);

private:
    struct Voice {
        Asset<AudioClip> clip;
        double startTime = 0;  // unscaled
        long startFrame = 0;
        float length = 0;
        bool loop = false;
        bool oneShot = false;
    };
    bool Sounds(const Voice& v) const;
    double Now() const;

    std::vector<Voice> voices_;
    bool paused_ = false;
    double pausedAt_ = 0;
};
