/*
 * Plays music and effects through two separate audio sources, so an effect does not cut off the
 * music. PlaySounds is the common entry: it checks the stored switch for the kind of sound asked
 * for, where 0 means on, then sets the clip and plays it. StopSounds picks the source by the same
 * split.
 */
#include "hud/SoundManager.h"

#include "gameplay/GameConfiguration.h"
#include "platform/Prefs.h"
#include "platform/Registry.h"
#include "platform/SceneManager.h"

void SoundManager::Awake() {
    instance = this;
}

void SoundManager::Start() {
    // In other scenes the music waits for someone to call PlaySounds.
    if (SceneManager::GetActiveSceneName() == "Gameplay") PlaySounds(SoundType::BG_sound);
}

void SoundManager::PlaySounds(SoundType soundType) {
    // The music depends on MusicKey alone, so it is handled before the effects switch below can
    // end the call.
    if (soundType == SoundType::BG_sound && PlayerPrefs::GetInt(GameConfiguration::MusicKey) == 0) {
        if (AudioSource* bg = BGAudioSource.Get()) {
            bg->clip = BGSound;
            bg->Play();
        }
    }
    if (PlayerPrefs::GetInt(GameConfiguration::SoundKey) != 0) return;

    Asset<AudioClip> effect;
    // Maps the type to its clip. BG_sound falls to the default and returns, so a music request
    // leaves the effects source alone.
    switch (soundType) {
        case SoundType::btn_click:
            effect = btnClickSound;
            break;
        case SoundType::gameOver:
            effect = gameOverSound;
            break;
        case SoundType::gameComplete:
            effect = gameCompleteSound;
            break;
        case SoundType::Code:
            // The plain name is the clip member, while the case label is the enum value of the
            // same name.
            effect = Code;
            break;
        default:
            return;
    }
    // All effects share this source, so a new one takes the place of the clip set before it.
    if (AudioSource* source = SoundAudioSource.Get()) {
        source->clip = effect;
        source->Play();
    }
}

// Does not look at the stored switches, so it stops a source whatever they say. Any type other
// than BG_sound stops whichever effect is playing, not just the one named.
void SoundManager::StopSounds(SoundType soundType) {
    AudioSource* source =
        soundType == SoundType::BG_sound ? BGAudioSource.Get() : SoundAudioSource.Get();
    if (source) source->Stop();
}

void SoundManager::Register(Registry& r) {
    // Gives the enum values names in the registry, next to the class that uses them.
    r.Enum<SoundType>("SoundType", {{"BG_sound", SoundType::BG_sound},
                                    {"btn_click", SoundType::btn_click},
                                    {"gameOver", SoundType::gameOver},
                                    {"gameComplete", SoundType::gameComplete},
                                    {"Code", SoundType::Code}});
    r.Class<SoundManager>("SoundManager")
        .Base<Behaviour>()
        .Field("BGAudioSource", &SoundManager::BGAudioSource)
        .Field("SoundAudioSource", &SoundManager::SoundAudioSource)
        .Field("BGSound", &SoundManager::BGSound)
        .Field("btnClickSound", &SoundManager::btnClickSound)
        .Field("gameOverSound", &SoundManager::gameOverSound)
        .Field("gameCompleteSound", &SoundManager::gameCompleteSound)
        .Field("Code", &SoundManager::Code);
    r.Static(instance);
}
