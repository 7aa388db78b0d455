#pragma once
// The scene's two voices: background music on one source, interface sounds on the other. The
// stored "Music" and "Sound" switches (0 on, 1 off) are read at every call, so a change is
// heard from the next sound on.

#include "platform/Assets.h"
#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Registry;

enum class SoundType { BG_sound, btn_click, gameOver, gameComplete, Code };

class SoundManager : public Behaviour {
public:
    // The most recently created manager.
    static inline Ref<SoundManager> instance;

    Ref<AudioSource> BGAudioSource;
    // One effect at a time: a new one cuts off the one still playing.
    Ref<AudioSource> SoundAudioSource;
    Asset<AudioClip> BGSound;
    Asset<AudioClip> btnClickSound;
    Asset<AudioClip> gameOverSound;
    Asset<AudioClip> gameCompleteSound;
    Asset<AudioClip> Code;

    void Awake() override;
    // Music starts by itself only in the story scene; elsewhere the settings panel starts it.
    void Start() override;

    // BG_sound restarts the music when it is switched on; every other type plays its effect
    // when effects are switched on.
    void PlaySounds(SoundType soundType);
    void StopSounds(SoundType soundType);

    static void Register(Registry& r);
};
