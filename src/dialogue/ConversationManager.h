#pragma once
// The scene's one conversation panel: it types the lines of a conversation letter by letter,
// the player's and the other character's in turn, points the conversation camera at the head
// of whoever speaks, waits for the next button after every line, and when the lines run out
// closes the panel, tells the level its objective is done and gives the gameplay camera back.
//
//   AssignNewConversation -> ShowConversationPanel -> OnClickNext (line 0)
//   OnClickNext           -> AssignCharacterToCamera -> LoadDialogue -> loadLetter (typing)
//   last press            -> (1 s) DisablePanel -> LevelController.CheckForObjectives -> Reset

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

class Button;
class Camera;
class GameManager;
class Registry;
class Text;
class VirtualCamera;

class ConversationManager : public Behaviour {
public:
    // The most recently created manager.
    static inline Ref<ConversationManager> instance;

    // Inactive outside conversations.
    Ref<VirtualCamera> ConversationCamera;
    // This conversation's own copy of the lines.
    std::vector<std::string> Conversations;
    Ref<GameObject> PlayerCharacter;
    Ref<GameObject> SecondCharacter;
    // Its Animator's "Open" is true while the panel shows.
    Ref<GameObject> ConversationPanel;
    Ref<Text> conversationTxt;
    Ref<Button> nextBtn;

    void Awake() override;
    void Start() override;

    // Restarts at line 0 with these lines; the turn of speakers carries on from where it is.
    // Without a gameplay manager and a current player the conversation runs without the
    // player character.
    void AssignNewConversation(const std::vector<std::string>& _conversation,
                               GameObject* _converstationCharacter, Transform* camPos);
    // The next line, or after the last one the close: the panel goes 1 s later.
    void OnClickNext();
    void ShowConversationPanel();
    void ShowDialog();
    void LoadDialogue(const std::string& _Dialogue);
    // Whose turn it is: the camera follows that head and that character talks.
    void AssignCharacterToCamera();
    // Closes the panel, completes the objective, then resets; the order is fixed.
    void DisablePanel();
    void Reset();
    // Types one line, a letter every 0.01 s of scaled time (at most one a frame); the next
    // button shows a frame after the line is complete. Started and stopped by its name.
    Routine loadLetter(std::string sentence);

    static void Register(Registry& r);

private:
    // The ordinary gameplay camera of the current player's rig: rig -> pivot -> camera.
    static Camera* RigCamera(GameManager& gm);
    // The head marker's transform on `character`, or nullptr (with a warning).
    static Transform* HeadOf(GameObject* character);
    void LookAtHead(Transform* head);
    void SetPanelOpen(bool open);
    void ShowNextButton(bool show);

    int counter = 0;
    int currentCharacter = 0;
};
