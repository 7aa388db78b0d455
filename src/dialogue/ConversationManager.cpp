/*
 * Drives a conversation with two numbers: `counter` is the line to show next and
 * `currentCharacter` tells whose turn comes, and each OnClickNext moves both on. Typing runs as a
 * routine that hides the next button until its line is complete, and starting a line stops the one
 * before. The first line switches from the gameplay camera to the conversation camera, and Reset
 * switches back and lets go of the characters. The names used to start the typing and the delayed
 * close are the ones Register publishes.
 */
#include "dialogue/ConversationManager.h"

#include "characters/CameraPositionOnHead.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelController.h"
#include "hud/UiController.h"
#include "kit/Kit.h"
#include "platform/Animation.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Rendering.h"
#include "platform/UI.h"

namespace {

// An Animator on the character itself wins over one on a child; null when there is neither.
Animator* AnimatorOf(GameObject* character) {
    if (character == nullptr) return nullptr;
    if (Animator* own = character->GetComponent<Animator>()) return own;
    return character->GetComponentInChildren<Animator>(true);
}

void SetBool(GameObject* character, const char* parameter, bool value) {
    if (Animator* animator = AnimatorOf(character)) animator->SetBool(parameter, value);
}

// The length in bytes of the UTF-8 sequence that starts with `lead`; a stray byte counts as one
// letter so that broken text still types out.
size_t LetterLength(unsigned char lead) {
    // Tested from the highest value down, since a lead of 0xF0 also passes the lower limits. For
    // example 0xC3 gives 2 and 0xE2 gives 3, while a continuation byte such as 0xA9 falls through
    // to 1.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

void ConversationManager::Awake() {
    instance = this;
}

void ConversationManager::Start() {
    if (Button* next = nextBtn.Get()) {
        // The listener keeps a Ref and asks it again on every press instead of relying on a raw
        // `this`.
        Ref<ConversationManager> self(this);
        next->onClick.AddListener([self] {
            if (ConversationManager* manager = self.Get()) manager->OnClickNext();
        });
    }
}

void ConversationManager::AssignNewConversation(const std::vector<std::string>& _conversation,
                                                GameObject* _converstationCharacter,
                                                Transform* camPos) {
    counter = 0;
    Conversations = _conversation;

    GameManager* gm = GameManager::instance.Get();
    // Only positions are set here. Where the camera looks comes from LookAtHead once a speaker is
    // chosen.
    if (camPos != nullptr) {
        if (VirtualCamera* cam = ConversationCamera.Get())
            cam->transform().SetPosition(camPos->position());
        if (gm != nullptr)
            if (CameraBrain* brain = gm->cineCamera.Get())
                brain->transform().SetPosition(camPos->position());
    }

    VaroControllerManager::PlayableCharacters* player =
        gm != nullptr ? gm->currentPlayer() : nullptr;
    if (player == nullptr)
        Debug::LogWarning(
            "ConversationManager: there is no gameplay manager with a current "
            "player, so the conversation goes on without the player character");
    PlayerCharacter = player != nullptr ? player->characterPrefab.Get() : nullptr;
    SecondCharacter = _converstationCharacter;

    ShowConversationPanel();
    OnClickNext();
}

void ConversationManager::ShowConversationPanel() {
    if (GameObject* panel = ConversationPanel.Get()) {
        // A panel that is already active may still be typing an earlier line, so its routines are
        // stopped before the new conversation starts.
        if (panel->activeSelf())
            StopAllRoutines();
        else
            panel->SetActive(true);
    }
    ShowDialog();
}

void ConversationManager::ShowDialog() {
    SetPanelOpen(true);
}

void ConversationManager::OnClickNext() {
    AssignCharacterToCamera();
    if (counter < int(Conversations.size())) {
        LoadDialogue(Conversations[counter]);
    } else {
        // Hidden so that no further press can schedule a second close while the first is pending.
        ShowNextButton(false);
        SetPanelOpen(false);
        // The panel object stays active for this second, which lets its Animator act on "Open"
        // turning false.
        Invoke("DisablePanel", 1);
    }
    ++counter;
}

void ConversationManager::AssignCharacterToCamera() {
    if (GameManager* gm = GameManager::instance.Get())
        if (UiController* ui = gm->uiController.Get())
            if (GameObject* controls = ui->PlayerControlsObj.Get()) controls->SetActive(false);

    // 0 means the player speaks now, anything else the second character. The value flips after
    // use: from 0 the player speaks and it becomes 1, then the other speaks and it returns to 0.
    if (currentCharacter != 0) {
        Transform* head = HeadOf(SecondCharacter.Get());
        if (head != nullptr) Debug::Log("THis is head found : " + head->name());
        LookAtHead(head);
        SetBool(SecondCharacter.Get(), "Talking", true);
        SetBool(PlayerCharacter.Get(), "Talking", false);
        currentCharacter = 0;
    } else {
        LookAtHead(HeadOf(PlayerCharacter.Get()));
        SetBool(PlayerCharacter.Get(), "Talking", true);
        SetBool(SecondCharacter.Get(), "Talking", false);
        currentCharacter = 1;
    }
}

void ConversationManager::LoadDialogue(const std::string& _Dialogue) {
    GameObject* panel = ConversationPanel.Get();
    // An empty line does not open a closed panel.
    if (panel != nullptr && !panel->activeSelf() && !_Dialogue.empty()) panel->SetActive(true);

    VirtualCamera* cam = ConversationCamera.Get();
    GameManager* gm = GameManager::instance.Get();
    // An inactive conversation camera marks the first line, so this switch happens once per
    // conversation until Reset deactivates the camera again. Without a GameManager it is skipped,
    // and the line is still typed.
    if (cam != nullptr && !cam->gameObject().activeSelf() && gm != nullptr) {
        if (Camera* rigCamera = RigCamera(*gm)) rigCamera->SetEnabled(false);
        SetBool(PlayerCharacter.Get(), "ConversationStart", true);
        SetBool(SecondCharacter.Get(), "ConversationStart", true);
        if (CameraBrain* brain = gm->cineCamera.Get()) brain->gameObject().SetActive(true);
        cam->gameObject().SetActive(true);
    }

    // Two typing routines at once would both append to the same text.
    StopRoutine("loadLetter");
    StartRoutine("loadLetter", _Dialogue);
}

// Takes its own copy of the line, because the routine outlives the call and a reference into
// Conversations could change or dangle between two letters.
Routine ConversationManager::loadLetter(std::string sentence) {
    ShowNextButton(false);
    if (Text* text = conversationTxt.Get()) text->text.clear();
    for (size_t at = 0; at < sentence.size();) {
        const size_t length = LetterLength(static_cast<unsigned char>(sentence[at]));
        // Appends whole sequences, so a two-byte letter never shows half-finished. The text is
        // looked up again after each wait, and substr stops at the end of a line that is cut off
        // inside a letter.
        if (Text* text = conversationTxt.Get()) text->text += sentence.substr(at, length);
        at += length;
        co_await WaitForSeconds(0.01);
    }
    // Ends on the exact line even if the text was altered while it was being typed.
    if (Text* text = conversationTxt.Get()) text->text = sentence;
    co_await WaitForNextFrame();
    ShowNextButton(true);
}

// Without a manager or a current level the objective check is skipped, but Reset still runs.
void ConversationManager::DisablePanel() {
    if (GameObject* panel = ConversationPanel.Get()) panel->SetActive(false);
    if (GameManager* gm = GameManager::instance.Get())
        if (LevelController* level = gm->currentLevelController.Get()) level->CheckForObjectives();
    Reset();
}

void ConversationManager::Reset() {
    ShowNextButton(true);
    // Empties the lines but keeps their number, and leaves `counter` alone; AssignNewConversation
    // replaces both.
    for (std::string& line : Conversations) line.clear();
    if (VirtualCamera* cam = ConversationCamera.Get()) {
        cam->gameObject().SetActive(false);
        cam->lookAt.Reset();
        cam->follow.Reset();
    }
    currentCharacter = 0;

    // Each character is let go on its own, so a conversation that lacked one still frees the
    // other from its talking pose.
    for (GameObject* character : {PlayerCharacter.Get(), SecondCharacter.Get()}) {
        SetBool(character, "ConversationStart", false);
        SetBool(character, "Talking", false);
    }
    // Must come before the references are dropped below, or there would be no Animator left to
    // find.
    if (Animator* playerAnimator = AnimatorOf(PlayerCharacter.Get()))
        playerAnimator->SetLayerWeight(1, 0);
    PlayerCharacter.Reset();
    SecondCharacter.Reset();

    if (GameManager* gm = GameManager::instance.Get()) {
        gm->ShowCineCamera(false);
        // Undoes the disabling done in LoadDialogue.
        if (Camera* rigCamera = RigCamera(*gm)) rigCamera->SetEnabled(true);
    }
}

// Follows the first child of the first child, checking each count before GetChild(0). A rig of
// another shape gives null, and callers then leave its camera alone.
Camera* ConversationManager::RigCamera(GameManager& gm) {
    VaroControllerManager::PlayableCharacters* player = gm.currentPlayer();
    GameObject* rig = player != nullptr ? player->cameraRig.Get() : nullptr;
    if (rig == nullptr || rig->transform().childCount() == 0) return nullptr;
    Transform* pivot = rig->transform().GetChild(0);
    if (pivot->childCount() == 0) return nullptr;
    return pivot->GetChild(0)->GetComponent<Camera>();
}

// A null character returns null silently; the warning is for one that exists but lacks its marker
// or headTransform.
Transform* ConversationManager::HeadOf(GameObject* character) {
    if (character == nullptr) return nullptr;
    auto* marker = character->GetComponent<CameraPositionOnHead>();
    Transform* head = marker != nullptr ? marker->headTransform.Get() : nullptr;
    if (head == nullptr)
        Debug::LogWarning("ConversationManager: '" + character->name() +
                          "' has no CameraPositionOnHead with a headTransform, so the "
                          "conversation camera stays where it looks");
    return head;
}

void ConversationManager::LookAtHead(Transform* head) {
    VirtualCamera* cam = ConversationCamera.Get();
    // Without a head the previous target stays, so the camera keeps looking at the last speaker it
    // found.
    if (cam == nullptr || head == nullptr) return;
    cam->lookAt = head;
    cam->follow = head;
}

// The Animator must sit on the panel object itself; unlike AnimatorOf, children are not searched.
void ConversationManager::SetPanelOpen(bool open) {
    if (GameObject* panel = ConversationPanel.Get())
        if (Animator* animator = panel->GetComponent<Animator>()) animator->SetBool("Open", open);
}

void ConversationManager::ShowNextButton(bool show) {
    if (Button* next = nextBtn.Get()) next->gameObject().SetActive(show);
}

// Also publishes the private `counter` and `currentCharacter`, which Register can name because it
// is a member.
void ConversationManager::Register(Registry& r) {
    r.Class<ConversationManager>("ConversationManager")
        .Base<Behaviour>()
        .Field("ConversationCamera", &ConversationManager::ConversationCamera)
        .Field("Conversations", &ConversationManager::Conversations)
        .Field("PlayerCharacter", &ConversationManager::PlayerCharacter)
        .Field("SecondCharacter", &ConversationManager::SecondCharacter)
        .Field("ConversationPanel", &ConversationManager::ConversationPanel)
        .Field("conversationTxt", &ConversationManager::conversationTxt)
        .Field("nextBtn", &ConversationManager::nextBtn)
        .Field("counter", &ConversationManager::counter)
        .Field("currentCharacter", &ConversationManager::currentCharacter)
        .Method("OnClickNext", &ConversationManager::OnClickNext)
        .Method("ShowConversationPanel", &ConversationManager::ShowConversationPanel)
        .Method("ShowDialog", &ConversationManager::ShowDialog)
        .Method("AssignCharacterToCamera", &ConversationManager::AssignCharacterToCamera)
        .Method("DisablePanel", &ConversationManager::DisablePanel)
        .Method("Reset", &ConversationManager::Reset)
        .Method("loadLetter", &ConversationManager::loadLetter);
    r.Static(instance);
}
