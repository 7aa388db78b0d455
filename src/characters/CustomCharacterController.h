#pragma once
// The player's side of the story mode's tasks, on every playable character object: the object
// in the character's hands, the task animations, and the report that a task is done.

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/Ref.h"

class Registry;

// The task animation a task point asks for; each names the animator bool it sets, except
// none and Talking, which set nothing.
enum class AnimTypeToPlay {
    none = 0,
    TaskUp = 1,
    TaskDown = 2,
    Carry = 3,
    Talking = 4,
    PickFruit = 5,
    PickUp_1 = 6,
};

class CustomCharacterController : public Behaviour {
public:
    // The most recently created controller.
    static inline Ref<CustomCharacterController> instance;

    // The carry animation also shows and hides the held object.
    bool haveObjectinHand = false;
    // The hand object held now; empty while the hands are free.
    Ref<GameObject> objectInHand;

    void Awake() override;

    // The use button was pressed. It acts on the task point the character stands at; this
    // controller does not offer task points, so nothing is ever pending and it does nothing.
    void CallForPickUp();
    // Sets the animator bool of `animType` on the character's animator.
    void PlayAnimation(bool val, AnimTypeToPlay animType);
    // Completes the current objective in a task-based level; elsewhere a finished task ends
    // the level 2 s later. Nothing without a gameplay manager.
    void CheckForNextTask();
    void CallForLevelComplete();

    static void Register(Registry& r);
};
