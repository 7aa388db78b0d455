#pragma once
// The music and effects toggles of a settings panel. Each switch shows one button of its pair,
// always the one that switches to the other state, and acts on the music at once.

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/UI.h"

class Registry;

class Settings : public Behaviour {
public:
    Ref<Button> MusicOnBtn;
    Ref<Button> SoundOnBtn;
    Ref<Button> MusicOffBtn;
    Ref<Button> SoundOffBtn;

    void Start() override;

    // true switches on, false off; the scene binds each button of a pair to one of them.
    void OnMusicBtnClick(bool val);
    void OnSoundBtnClick(bool val);

    // Shows the buttons for the stored switches and starts or stops the music to match.
    void CheckForMusic();
    void CheckForMusic(bool val);
    void CheckForSound(bool val);

    static void Register(Registry& r);

private:
    int MusicVal = 0;
    int SoundVal = 0;
};
