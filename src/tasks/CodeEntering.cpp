/*
 * Runs a keypad from key press to unlocked lock. AssignNumber gathers digits in enteredCode and
 * EnterCode compares them with code. A match passes through AccessGranted to TaskCompleted, which
 * reports to the game manager, while a delayed call hides the panel. A mismatch empties the entry
 * so that typing starts afresh.
 */
#include "tasks/CodeEntering.h"

#include "gameplay/GameManager.h"
#include "gameplay/LevelController.h"
#include "hud/SoundManager.h"
#include "hud/UiController.h"
#include "platform/Log.h"
#include "platform/Registry.h"

namespace {

void PlaySound(SoundType type) {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlaySounds(type);
}

// The sprite and the caption are updated independently, so a lock with only one of them still
// shows its state.
void SetLock(const Ref<SpriteRenderer>& lock, const Ref<TextMesh>& caption, bool unlocked) {
    if (SpriteRenderer* sprite = lock.Get())
        sprite->color = unlocked ? Color::Blue() : Color::Red();
    if (TextMesh* text = caption.Get()) text->text = unlocked ? "Unlocked" : "Locked";
}

}  // namespace

void CodeEntering::Awake() {
    instance = this;
}

void CodeEntering::Start() {
    const Ref<CodeEntering> self(this);
    if (Button* enter = enterBtn.Get())
        enter->onClick.AddListener([self] {
            if (CodeEntering* keypad = self.Get()) keypad->EnterCode();
        });
    if (Button* clear = clearBtn.Get())
        clear->onClick.AddListener([self] {
            if (CodeEntering* keypad = self.Get()) keypad->Clear();
        });
    // Only the colour is set here; the caption keeps its scene text until the first code is
    // entered.
    if (SpriteRenderer* sprite = LockedObject.Get()) sprite->color = Color::Red();
}

// The sound comes before the checks, so a key that is refused is still heard.
void CodeEntering::AssignNumber(int num) {
    PlaySound(SoundType::Code);
    if (num < 0 || num > 9) {
        Debug::LogWarning("CodeEntering: a key passed " + std::to_string(num) +
                          ", which is not a digit; bind each key to one of 0..9");
        return;
    }
    // With 11 digits entered one more is taken; with 12 the key is dropped. A code longer than 12
    // digits could therefore never be matched.
    if (enteredCode.size() >= kDisplayDigits) return;
    enteredCode += std::to_string(num);
    if (Text* display = codeTxt.Get()) {
        display->text = enteredCode;
        display->color = Color::White();
    }
}

void CodeEntering::EnterCode() {
    Text* display = codeTxt.Get();
    // The comparison is between strings, so leading zeros count: "042" does not match "42".
    if (enteredCode == code) {
        if (display != nullptr) {
            display->text = "Accepted";
            display->color = Color::Green();
        }
        SetLock(LockedObject, textMesh, true);
        AccessGranted();
    } else {
        // Only the entry is emptied. The display keeps "Rejected" until the next accepted digit
        // overwrites it or Clear blanks it.
        enteredCode.clear();
        if (display != nullptr) {
            display->text = "Rejected";
            display->color = Color::Red();
        }
        SetLock(LockedObject, textMesh, false);
    }
    PlaySound(SoundType::btn_click);
}

void CodeEntering::AccessGranted() {
    // Locking the keys first keeps further presses out during the half second before the panel is
    // hidden.
    for (const Ref<Button>& key : allbuttons)
        if (Button* b = key.Get()) b->interactable = false;
    TaskCompleted();
    Invoke("DisableCodePanel", 0.5f);
}

// Without a game manager nothing is reported, yet the lock stays open and the panel still closes.
// Otherwise the flag chooses between checking objectives at once and fading before the level
// check.
void CodeEntering::TaskCompleted() {
    GameManager* gm = GameManager::instance.Get();
    if (gm == nullptr) return;
    if (!isLevelCompleted) {
        if (LevelController* level = gm->currentLevelController.Get()) level->CheckForObjectives();
        return;
    }
    if (UiController* ui = gm->uiController.Get()) ui->QuickFadeIn();
    // The delay gives the fade half a second before the level is checked; LevelComplete looks the
    // manager up again because it may have gone by then.
    Invoke("LevelComplete", 0.5f);
}

void CodeEntering::LevelComplete() {
    if (GameManager* gm = GameManager::instance.Get()) gm->CheckForLevelComplete();
}

void CodeEntering::DisableCodePanel() {
    gameObject().SetActive(false);
}

// Unlike a rejection, this leaves the display blank and white and does not touch the lock.
void CodeEntering::Clear() {
    enteredCode.clear();
    if (Text* display = codeTxt.Get()) {
        display->text.clear();
        display->color = Color::White();
    }
    PlaySound(SoundType::btn_click);
}

void CodeEntering::Register(Registry& r) {
    r.Class<CodeEntering>("CodeEntering")
        .Base<Behaviour>()
        .Field("codeTxt", &CodeEntering::codeTxt)
        .Field("code", &CodeEntering::code, Required)
        .ReadOnly("enteredCode", &CodeEntering::entered)
        .Field("enterBtn", &CodeEntering::enterBtn)
        .Field("clearBtn", &CodeEntering::clearBtn)
        .Field("allbuttons", &CodeEntering::allbuttons)
        .Field("LockedObject", &CodeEntering::LockedObject)
        .Field("textMesh", &CodeEntering::textMesh)
        .Field("wheelObj", &CodeEntering::wheelObj)
        .Field("isLevelCompleted", &CodeEntering::isLevelCompleted)
        .Method("AssignNumber", &CodeEntering::AssignNumber)
        .Method("EnterCode", &CodeEntering::EnterCode)
        .Method("AccessGranted", &CodeEntering::AccessGranted)
        .Method("TaskCompleted", &CodeEntering::TaskCompleted)
        .Method("DisableCodePanel", &CodeEntering::DisableCodePanel)
        .Method("LevelComplete", &CodeEntering::LevelComplete)
        .Method("Clear", &CodeEntering::Clear);
    r.Static(instance);
}
