/*
 * Shows one text at a time on a shared panel and closes it after a stay. ShowDialogue and
 * InfoBtnClick differ just in where the text comes from; both then go through ShowDialoguePanel,
 * which starts _ShowDialogRoutine for the timed part. The text must be in place before that call,
 * because it stops all running routines when the panel is active.
 */
#include "dialogue/DialogueManager.h"

#include "gameplay/GameManager.h"
#include "gameplay/LevelController.h"
#include "platform/Animation.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/UI.h"

void DialogueManager::Awake() {
    instance = this;
    Ref<DialogueManager> self(this);
    if (Button* info = InfoBtn.Get())
        info->onClick.AddListener([self] {
            if (DialogueManager* manager = self.Get()) manager->InfoBtnClick();
        });
    if (Button* close = closeBtn.Get())
        close->onClick.AddListener([self] {
            if (DialogueManager* manager = self.Get()) manager->StopDialog();
        });
    if (GameObject* panel = DialoguePanel.Get()) panel->SetActive(false);
}

void DialogueManager::ShowDialogue(const std::string& _Dialogue) {
    GameObject* panel = DialoguePanel.Get();
    if (panel != nullptr && !panel->activeSelf() && !_Dialogue.empty()) panel->SetActive(true);
    // This relies on loadLetter writing the whole text before its first wait: ShowDialoguePanel
    // stops all routines right after, so anything placed behind that wait could be lost.
    StartRoutine("loadLetter", _Dialogue);
    ShowDialoguePanel();
}

void DialogueManager::ShowDialoguePanel() {
    if (GameObject* panel = DialoguePanel.Get()) {
        // An active panel may still have an earlier stay counting down, which would close the new
        // line too soon. With StayDuration 5 and a new line after 3 s, the panel closes at 8 s and
        // not at 5 s.
        if (panel->activeSelf())
            StopAllRoutines();
        else
            panel->SetActive(true);
    }
    StartRoutine("_ShowDialogRoutine");
}

Routine DialogueManager::_ShowDialogRoutine() {
    if (Button* info = InfoBtn.Get()) info->gameObject().SetActive(false);
    SetPanelOpen(true);
    // With StayDuration 4, closing starts at 4 s and the info button returns at 6 s.
    co_await WaitForSeconds(StayDuration);
    SetPanelOpen(false);
    Invoke("ShowInfoBtn", 2);
}

Routine DialogueManager::loadLetter(std::string sentence) {
    if (Text* text = dialogueTxt.Get()) {
        text->text.clear();
        for (char letter : sentence) text->text += letter;
        text->text = sentence;
    }
    co_await WaitForNextFrame();
}

void DialogueManager::InfoBtnClick() {
    GameManager* gm = GameManager::instance.Get();
    // A missing gameplay manager and a missing level both end up as a null level, so one test
    // covers them.
    LevelController* level = gm != nullptr ? gm->currentLevelController.Get() : nullptr;
    if (level == nullptr) {
        Debug::LogWarning(
            "DialogueManager: no level is being played, so there is no objective "
            "to show again");
        return;
    }
    // Written directly and not through loadLetter, so the text is there before ShowDialoguePanel
    // stops the routines.
    if (Text* text = dialogueTxt.Get()) text->text = level->LoadDescription();
    ShowDialoguePanel();
}

void DialogueManager::StopDialog() {
    // Ends the stay in progress, which would otherwise close the panel a second time and schedule
    // the info button again.
    StopAllRoutines();
    SetPanelOpen(false);
    Invoke("ShowInfoBtn", 2);
}

void DialogueManager::ShowInfoBtn() {
    if (Button* info = InfoBtn.Get()) info->gameObject().SetActive(true);
}

void DialogueManager::SetPanelOpen(bool open) {
    if (GameObject* panel = DialoguePanel.Get())
        if (Animator* animator = panel->GetComponent<Animator>()) animator->SetBool("Open", open);
}

// StayDuration is marked Required; its default of 0 would start the closing with no stay at all.
void DialogueManager::Register(Registry& r) {
    r.Class<DialogueManager>("DialogueManager")
        .Base<Behaviour>()
        .Field("dialogueTxt", &DialogueManager::dialogueTxt)
        .Field("Sentence", &DialogueManager::Sentence)
        .Field("DialoguePanel", &DialogueManager::DialoguePanel)
        .Field("InfoBtn", &DialogueManager::InfoBtn)
        .Field("closeBtn", &DialogueManager::closeBtn)
        .Field("StayDuration", &DialogueManager::StayDuration, Required)
        .Method("ShowDialogue", &DialogueManager::ShowDialogue)
        .Method("ShowDialoguePanel", &DialogueManager::ShowDialoguePanel)
        .Method("InfoBtnClick", &DialogueManager::InfoBtnClick)
        .Method("StopDialog", &DialogueManager::StopDialog)
        .Method("ShowInfoBtn", &DialogueManager::ShowInfoBtn)
        .Method("_ShowDialogRoutine", &DialogueManager::_ShowDialogRoutine)
        .Method("loadLetter", &DialogueManager::loadLetter);
    r.Static(instance);
}
