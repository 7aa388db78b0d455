#pragma once
// Spins its object every physics step by Axis x speed x the last frame's unscaled duration, in
// degrees. The unscaled time keeps each turn the same at any time scale, but at time scale 0
// there are no physics steps, so it stops.

#include "platform/Behaviour.h"
#include "platform/Math.h"

class Registry;

enum class RotationalSpace { Self = 0, World = 1 };

class AutoRotate : public Behaviour {
public:
    RotationalSpace _RotSpace = RotationalSpace::Self;
    Vector3 Axis{0, 0, 0};
    float speed = 5;

    void FixedUpdate() override;

    static void Register(Registry& r);
};
