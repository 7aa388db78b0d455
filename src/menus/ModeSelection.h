#pragma once
// The mode chooser: 1 is the story mode (opens level selection), 0 the zombie mode (opens the
// weapon showroom). The choice is stored under "SelectedMode", so the panel opens on it again.

#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Button;
class Registry;
class Text;

class ModeSelection : public Behaviour {
public:
    Ref<Button> zombieModeBtn, storyModeBtn, modeSelectedBtn, backBtn;
    Ref<Text> cashTxt;
    static inline bool storyMode = false;

    void Start() override;
    void Update() override;

    void OnModeBtnClicked(int val);
    void OnSelectBtnClick();
    void OnBackBtnClick();
    void UpdateCash();
    void CheckForSelectedMode();

    static void Register(Registry& r);

private:
    int selectedMode() const { return currentSelectedMode; }
    bool isStoryMode() const { return storyMode; }

    int currentSelectedMode = 0;
};
