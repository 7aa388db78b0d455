#pragma once
// The keypad panel of a code machine. The player types digits on its keys and presses enter: a
// wrong code is rejected and cleared, with no limit on attempts; the right one locks the keys,
// turns the lock in the world from red to blue, completes the objective (or the level) and
// closes the panel half a second later. The panel is not reused after success.

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Rendering.h"
#include "platform/UI.h"

class Registry;

class CodeEntering : public Behaviour {
public:
    // The most recently created keypad.
    static inline Ref<CodeEntering> instance;
    // The display holds this many digits; keys pressed on a full display are not taken.
    static constexpr size_t kDisplayDigits = 12;

    Ref<Text> codeTxt;
    Ref<Button> enterBtn;
    Ref<Button> clearBtn;
    // Every key, made non-interactable on success.
    std::vector<Ref<Button>> allbuttons;
    Ref<SpriteRenderer> LockedObject;
    Ref<TextMesh> textMesh;
    Ref<GameObject> wheelObj;
    // Accepting the code completes the level rather than the objective.
    bool isLevelCompleted = false;

    void Awake() override;
    void Start() override;

    // A digit key; anything but 0..9 is a binding fault and is not taken.
    void AssignNumber(int num);
    void EnterCode();
    void AccessGranted();
    void TaskCompleted();
    void DisableCodePanel();
    void LevelComplete();
    void Clear();

    static void Register(Registry& r);

private:
    const std::string& entered() const { return enteredCode; }

    // The expected code, a string of decimal digits.
    std::string code;
    std::string enteredCode;
};
