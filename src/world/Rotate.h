#pragma once
// Spins its object about its own axes by speed x Direct degrees every frame. The turn is per
// frame, so the visible rate follows the frame rate.

#include "platform/Behaviour.h"
#include "platform/Math.h"

class Registry;

class Rotate : public Behaviour {
public:
    float speed = 0;
    Vector3 Direct{0, 0, 0};

    void Update() override;

    static void Register(Registry& r);
};
