#pragma once
// What a task point asks of the character that uses it: where to look, which animation to play
// on which layer and for how long, what the task puts into the hands and whether finishing it
// completes the objective. Configuration only; the task-interaction controller reads it.

#include <string>

#include "characters/CustomCharacterController.h"
#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/Ref.h"

class Registry;

class TriggerPoint : public Behaviour {
public:
    // Where the character stands and faces for a conversation.
    Ref<Transform> lookAtPoint;
    int animLayer = 0;
    AnimTypeToPlay AnimType = AnimTypeToPlay::none;
    // Seconds the task animation runs.
    float aimDuration = 7;
    bool updateNextTask = false;
    PickableObjectType objectType = PickableObjectType::none;
    // What the player is told while the task animation runs, with a bar counting its seconds;
    // empty shows no bar.
    std::string waitText;

    static void Register(Registry& r);
};
