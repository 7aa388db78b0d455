#pragma once
// Starts a level with objects already in the character's hands: the most recently created
// task-interaction controller may carry and takes the carry pose, and the objects show.

#include <vector>

#include "platform/Animation.h"
#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/Ref.h"

class Registry;

class ObjectOnInPlayerHand : public Behaviour {
public:
    std::vector<Ref<GameObject>> objectinplayerhand;
    // Its own object's animator, taken when it first becomes active.
    Ref<Animator> player;

    void Start() override;

    static void Register(Registry& r);
};
