#pragma once
// Swings a character's arms and legs while it moves, however it is moved (its own movement, a
// walk towards a target, a cutscene track): each frame it measures how far the object went over
// the ground and turns the limb pivots about their own x axis, legs against their arms, the
// swing easing out when the character stands still.

#include <limits>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Ref.h"

class Registry;

class Gait : public Behaviour {
public:
    Ref<Transform> leftArm, rightArm, leftLeg, rightLeg;
    float swing = 30;     // degrees either side of hanging at a walk
    float stride = 1.4f;  // metres covered in one full cycle of the legs

    void Start() override;
    void LateUpdate() override;

    float phase() const { return phase_; }
    float amplitude() const { return amplitude_; }

    static void Register(Registry& r);

private:
    Vector3 last_{0, 0, 0};
    float phase_ = 0;                                          // radians through the stride cycle
    float amplitude_ = 0;                                      // degrees the limbs swing now
    float applied_ = std::numeric_limits<float>::quiet_NaN();  // the swing last set on the limbs
};
