#pragma once
// The scene's one dialogue panel for single-speaker lines: a line opens the panel for
// StayDuration seconds, then the panel closes and, 2 s later, the info button comes back; the
// info button opens the panel again on the current objective's description.
//
//   closed (info shown) -> open with a line (info hidden) -> closing ("Open" false)
//   -> (2 s) info shown. A new line or the info button reopens; close jumps to closing.

#include <string>

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

class Button;
class Registry;
class Text;

class DialogueManager : public Behaviour {
public:
    // The most recently created manager.
    static inline Ref<DialogueManager> instance;

    Ref<Text> dialogueTxt;
    // Not read by the manager.
    std::string Sentence;
    // Its Animator's "Open" is true while the panel shows. It must not carry this manager:
    // the manager closes it when created.
    Ref<GameObject> DialoguePanel;
    Ref<Button> InfoBtn;
    Ref<Button> closeBtn;
    // Seconds of scaled time a line stays open; the scene gives it.
    float StayDuration = 0;

    void Awake() override;

    void ShowDialogue(const std::string& _Dialogue);
    // (Re)starts the open / stay / close cycle for whatever the text shows.
    void ShowDialoguePanel();
    // The current objective's description, with the same cycle; nothing (with a warning) while
    // no level is being played.
    void InfoBtnClick();
    // Closes at once; closing the panel object is left to its animator.
    void StopDialog();
    void ShowInfoBtn();
    Routine _ShowDialogRoutine();
    // The whole line at once, then ends on the next frame.
    Routine loadLetter(std::string sentence);

    static void Register(Registry& r);

private:
    void SetPanelOpen(bool open);
};
