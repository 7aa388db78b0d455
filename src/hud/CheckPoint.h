#pragma once
// A checkpoint volume: the player walking in switches it off and the next one on.

#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Registry;

class CheckPoint : public Behaviour {
public:
    Ref<GameObject> NextOn;

    void OnTriggerEnter(Collider& other) override;

    static void Register(Registry& r);
};
