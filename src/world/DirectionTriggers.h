#pragma once
// A direction marker that goes away once the player reaches it.

#include "platform/Behaviour.h"

class Registry;

class DirectionTriggers : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override;

    static void Register(Registry& r);
};
