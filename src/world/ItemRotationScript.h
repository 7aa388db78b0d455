#pragma once
// Turns a showroom item about the world's up axis, `speed` degrees per second of game time.

#include "platform/Behaviour.h"

class Registry;

class ItemRotationScript : public Behaviour {
public:
    int speed = 50;

    void FixedUpdate() override;

    static void Register(Registry& r);
};
