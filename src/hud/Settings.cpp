/*
 * Keeps the music and effects switches in the player preferences and the panel's buttons in step
 * with them. A stored 0 means on and 1 means off, the reverse of the bool the click handlers take.
 * Start reads the stored values and applies them; a click stores the new value first and then
 * updates sound and buttons.
 */
#include "hud/Settings.h"

#include "gameplay/GameConfiguration.h"
#include "hud/SoundManager.h"
#include "platform/Prefs.h"
#include "platform/Registry.h"

namespace {
void Show(const Ref<Button>& button, bool value) {
    if (Button* b = button.Get()) b->gameObject().SetActive(value);
}

// Whether anything is heard is decided in SoundManager::PlaySounds, which reads the stored
// switches itself.
void PlaySound(SoundType type) {
    if (SoundManager* sm = SoundManager::instance.Get()) sm->PlaySounds(type);
}

void StopMusic() {
    SoundManager* sm = SoundManager::instance.Get();
    if (!sm) return;
    if (AudioSource* bg = sm->BGAudioSource.Get()) bg->Stop();
}
}  // namespace

void Settings::Start() {
    CheckForMusic();
}

void Settings::OnMusicBtnClick(bool val) {
    // Stored before the music is started, because PlaySounds reads this key and would stay silent
    // on the old value.
    PlayerPrefs::SetInt(GameConfiguration::MusicKey, val ? 0 : 1);
    if (val)
        PlaySound(SoundType::BG_sound);
    else
        StopMusic();
    CheckForMusic(val);
    PlaySound(SoundType::btn_click);
}

void Settings::OnSoundBtnClick(bool val) {
    // Stored before the click sound at the end, so switching effects on is confirmed by a click
    // and switching them off is silent.
    PlayerPrefs::SetInt(GameConfiguration::SoundKey, val ? 0 : 1);
    CheckForSound(val);
    PlaySound(SoundType::btn_click);
}

void Settings::CheckForMusic() {
    MusicVal = PlayerPrefs::GetInt(GameConfiguration::MusicKey);
    SoundVal = PlayerPrefs::GetInt(GameConfiguration::SoundKey);

    // A stored 0 gives musicOn, which hides MusicOnBtn and shows MusicOffBtn.
    bool musicOn = MusicVal == 0;
    Show(MusicOnBtn, !musicOn);
    Show(MusicOffBtn, musicOn);
    if (musicOn)
        PlaySound(SoundType::BG_sound);
    else
        StopMusic();

    bool soundOn = SoundVal == 0;
    Show(SoundOnBtn, !soundOn);
    Show(SoundOffBtn, soundOn);
}

// This overload only swaps the buttons; the caller has already stored the value and dealt with the
// music.
void Settings::CheckForMusic(bool val) {
    Show(MusicOnBtn, !val);
    Show(MusicOffBtn, val);
}

void Settings::CheckForSound(bool val) {
    Show(SoundOnBtn, !val);
    Show(SoundOffBtn, val);
}

void Settings::Register(Registry& r) {
    // CheckForMusic has two overloads, so the cast below is needed to pick the one without a
    // parameter.
    r.Class<Settings>("Settings")
        .Base<Behaviour>()
        .Field("MusicOnBtn", &Settings::MusicOnBtn)
        .Field("SoundOnBtn", &Settings::SoundOnBtn)
        .Field("MusicOffBtn", &Settings::MusicOffBtn)
        .Field("SoundOffBtn", &Settings::SoundOffBtn)
        .Method("OnMusicBtnClick", &Settings::OnMusicBtnClick)
        .Method("OnSoundBtnClick", &Settings::OnSoundBtnClick)
        .Method("CheckForMusic", static_cast<void (Settings::*)()>(&Settings::CheckForMusic));
}
