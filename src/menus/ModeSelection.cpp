/*
 * Keeps the chosen mode in three places that must agree: the stored key, currentSelectedMode and
 * the static storyMode. Start loads the stored value, a mode button overwrites all three, and
 * Select only reads currentSelectedMode to decide which panel the main menu opens. The coin text
 * is rewritten on every update, so it follows changes made elsewhere.
 */
#include "menus/ModeSelection.h"

#include "gameplay/GameConfiguration.h"
#include "menus/MainMenuController.h"
#include "platform/Registry.h"
#include "platform/UI.h"

namespace {
void ClickSound() {
    if (MainMenuController* menu = MainMenuController::instance.Get()) menu->OnButtonClickSound();
}
}  // namespace

void ModeSelection::Start() {
    // The listener holds a Ref and tests it at each click instead of capturing this directly.
    if (Button* back = backBtn.Get())
        back->onClick.AddListener([self = Ref<ModeSelection>(this)] {
            if (ModeSelection* m = self.Get()) m->OnBackBtnClick();
        });
    currentSelectedMode = GameConfiguration::GetIntegerKeyValue(GameConfiguration::SelectedModeKey);
    CheckForSelectedMode();
}

void ModeSelection::Update() {
    UpdateCash();
}

void ModeSelection::UpdateCash() {
    if (Text* cash = cashTxt.Get())
        cash->text =
            std::to_string(GameConfiguration::GetIntegerKeyValue(GameConfiguration::CoinsKey));
}

// Any value other than 0 or 1 leaves storyMode as it was: after mode 1, a mode of 2 still reads as
// story.
void ModeSelection::CheckForSelectedMode() {
    if (currentSelectedMode == 0 || currentSelectedMode == 1) storyMode = currentSelectedMode == 1;
}

void ModeSelection::OnModeBtnClicked(int val) {
    currentSelectedMode = val;
    GameConfiguration::SetIntegerKeyValue(GameConfiguration::SelectedModeKey, val);
    CheckForSelectedMode();
    ClickSound();
}

// Without a main menu nothing happens. A mode other than 0 or 1 opens no panel but still plays the
// click.
void ModeSelection::OnSelectBtnClick() {
    MainMenuController* menu = MainMenuController::instance.Get();
    if (menu == nullptr) return;
    if (currentSelectedMode == 1) menu->ShowLevelSelection(true);
    if (currentSelectedMode == 0) menu->ShowItemSelectionPanel(true);
    menu->OnButtonClickSound();
}

void ModeSelection::OnBackBtnClick() {
    gameObject().SetActive(false);
    ClickSound();
}

void ModeSelection::Register(Registry& r) {
    r.Class<ModeSelection>("ModeSelection")
        .Base<Behaviour>()
        .Field("zombieModeBtn", &ModeSelection::zombieModeBtn)
        .Field("storyModeBtn", &ModeSelection::storyModeBtn)
        .Field("modeSelectedBtn", &ModeSelection::modeSelectedBtn)
        .Field("backBtn", &ModeSelection::backBtn)
        .Field("cashTxt", &ModeSelection::cashTxt)
        .ReadOnly("currentSelectedMode", &ModeSelection::selectedMode)
        .ReadOnly("storyMode", &ModeSelection::isStoryMode)
        .Method("OnModeBtnClicked", &ModeSelection::OnModeBtnClicked)
        .Method("OnSelectBtnClick", &ModeSelection::OnSelectBtnClick)
        .Method("OnBackBtnClick", &ModeSelection::OnBackBtnClick)
        .Method("UpdateCash", &ModeSelection::UpdateCash)
        .Method("CheckForSelectedMode", &ModeSelection::CheckForSelectedMode);
    r.Static(storyMode);
}
