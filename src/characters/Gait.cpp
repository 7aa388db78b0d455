#include "characters/Gait.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Registry.h"
#include "platform/Time.h"

namespace {

// Below this ground speed (m/s) the character is standing, not walking.
constexpr float kStandingSpeed = 0.2f;
// How fast the swing eases in and out, in degrees per second.
constexpr float kEase = 180;

void Turn(const Ref<Transform>& limb, float degrees) {
    if (Transform* t = limb.Get()) t->SetLocalEulerAngles({degrees, 0, 0});
}

}  // namespace

void Gait::Start() {
    last_ = transform().position();
}

void Gait::LateUpdate() {
    float dt = Time::deltaTime();
    if (dt <= 0) return;
    Vector3 now = transform().position();
    Vector3 moved = now - last_;
    last_ = now;
    float distance = std::hypot(moved.x, moved.z);
    float speed = distance / dt;
    // A jump of more than a few strides in one frame is a placement, not a step.
    if (distance > 4 * stride) speed = 0;

    float target = speed > kStandingSpeed ? swing * std::min(1.0f, speed / 2) : 0;
    float step = kEase * dt;
    amplitude_ = std::clamp(target, amplitude_ - step, amplitude_ + step);
    if (speed > kStandingSpeed && stride > 0)
        phase_ = std::fmod(phase_ + 2 * std::numbers::pi_v<float> * distance / stride,
                           2 * std::numbers::pi_v<float>);

    float s = amplitude_ * std::sin(phase_);
    // Standing still, the limbs already hang where the last frame left them.
    if (s == applied_) return;
    applied_ = s;
    Turn(leftLeg, s);
    Turn(rightLeg, -s);
    Turn(leftArm, -s);
    Turn(rightArm, s);
}

void Gait::Register(Registry& r) {
    r.Class<Gait>("Gait")
        .Base<Behaviour>()
        .Field("leftArm", &Gait::leftArm)
        .Field("rightArm", &Gait::rightArm)
        .Field("leftLeg", &Gait::leftLeg)
        .Field("rightLeg", &Gait::rightLeg)
        .Field("swing", &Gait::swing)
        .Field("stride", &Gait::stride)
        .ReadOnly("amplitude", &Gait::amplitude);
}
