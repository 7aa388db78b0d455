/*
 * Orbits a camera around a followed target. The rig's own transform takes the position and the
 * yaw, its first child takes the tilt, and the camera sits on that child's first child, so yaw and
 * tilt never mix in one rotation. Awake reads the starting tilt, which LateUpdate then changes
 * from input.
 */
#include <algorithm>
#include <cmath>

#include "kit/Kit.h"
#include "platform/Input.h"
#include "platform/Registry.h"
#include "platform/Time.h"

// Limits given the wrong way round still make a range rather than nonsense.
float FreeLookRig::LimitTilt(float degrees) const {
    return std::clamp(degrees, std::min(minTilt, maxTilt), std::max(minTilt, maxTilt));
}

Transform* FreeLookRig::pivot() const {
    return transform().GetChild(0);
}

Camera* FreeLookRig::camera() const {
    Transform* p = pivot();
    Transform* holder = p ? p->GetChild(0) : nullptr;
    return holder ? holder->GetComponent<Camera>() : nullptr;
}

void FreeLookRig::Awake() {
    if (Transform* p = pivot()) {
        float x = p->localEulerAngles().x;
        // An angle such as 340 means 20 degrees upwards, so it is wrapped to -20 before the limits
        // apply.
        tilt_ = LimitTilt(x > 180 ? x - 360 : x);
    }
}

void FreeLookRig::LateUpdate() {
    float dt = Time::deltaTime();
    if (Transform* target = follow.Get()) {
        // The exponential makes the catch-up independent of frame rate: followSpeed 5 over 0.02 s
        // covers about 9.5% of the gap, and two such steps equal one of 0.04 s. Zero or less snaps
        // to the target.
        float blend = followSpeed <= 0 ? 1 : 1 - std::exp(-followSpeed * dt);
        transform().SetPosition(glm::mix(transform().position(), target->position(), blend));
    }
    float yaw = Input::GetAxis("Mouse X") * lookSpeed * dt;
    if (yaw != 0) transform().Rotate(Vector3{0, 1, 0}, yaw, Transform::Space::World);
    float pitch = Input::GetAxis("Mouse Y") * lookSpeed * dt;
    Transform* p = pivot();
    if (p && pitch != 0) {
        // Pushing the look axis up tilts the view up, which lowers the pivot's pitch.
        tilt_ = LimitTilt(tilt_ - pitch);
        p->localRotation = Math::Euler({tilt_, 0, 0});
    }
}

void FreeLookRig::Register(Registry& r) {
    r.Class<FreeLookRig>("FreeLookRig")
        .Base<Behaviour>()
        .Field("follow", &FreeLookRig::follow)
        .Field("followSpeed", &FreeLookRig::followSpeed)
        .Field("lookSpeed", &FreeLookRig::lookSpeed)
        .Field("minTilt", &FreeLookRig::minTilt)
        .Field("maxTilt", &FreeLookRig::maxTilt);
}
