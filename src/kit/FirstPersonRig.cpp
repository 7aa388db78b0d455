/*
 * Moves a body and looks through its eyes. FixedUpdate walks the body along the rig's yaw;
 * LateUpdate turns the look axes into yaw and pitch, gives the body the yaw alone and places the
 * rig at eye height above it. The angles are kept in fields and not read back from the transform.
 */
#include <algorithm>
#include <cmath>

#include "kit/Kit.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/Time.h"

float FirstPersonRig::LimitPitch(float degrees) const {
    float limit = std::abs(maxPitch);
    return std::clamp(degrees, -limit, limit);
}

// The body is the first child of the rig's parent. That can be the rig itself, which is why both
// updates check for it.
Transform* FirstPersonRig::body() const {
    Transform* kit = transform().parent();
    return kit ? kit->GetChild(0) : nullptr;
}

void FirstPersonRig::FixedUpdate() {
    Transform* b = body();
    if (!b || b == &transform()) return;
    float yaw = glm::radians(transform().eulerAngles().y);
    Vector3 forward{std::sin(yaw), 0, std::cos(yaw)};
    Vector3 right{forward.z, 0, -forward.x};
    Vector3 wish = forward * Input::GetAxis("Vertical") + right * Input::GetAxis("Horizontal");
    // Two full axes give a length of 1.41, cut to 1 so diagonals are no faster; shorter input
    // keeps its partial speed.
    if (glm::length(wish) > 1) wish = glm::normalize(wish);
    Vector3 walk = wish * speed;

    if (auto* rb = b->GetComponent<Rigidbody>()) {
        if (rb->isKinematic) return;
        Vector3 v = rb->velocity();
        // The vertical speed is left as it was, so falling and jumping carry on while walking.
        rb->SetVelocity({walk.x, v.y, walk.z});
    } else {
        b->Translate(walk * Time::deltaTime(), Transform::Space::World);
    }
}

void FirstPersonRig::LateUpdate() {
    Transform* b = body();
    if (!b || b == &transform()) return;
    if (!aimed_) {
        aimed_ = true;
        yaw_ = transform().eulerAngles().y;
        float x = transform().eulerAngles().x;
        // Angles above 180 are wrapped to negative before clamping: 350 becomes -10, not the upper
        // limit.
        pitch_ = LimitPitch(x > 180 ? x - 360 : x);
    }
    float dt = Time::deltaTime();
    yaw_ += Input::GetAxis("Mouse X") * lookSpeed * dt;
    // Pushing the look axis up raises the view, which lowers the pitch angle.
    pitch_ = LimitPitch(pitch_ - Input::GetAxis("Mouse Y") * lookSpeed * dt);
    b->SetRotation(Math::Euler({0, yaw_, 0}));
    transform().SetPosition(b->position() + Vector3{0, eyeHeight, 0});
    transform().SetRotation(Math::Euler({pitch_, yaw_, 0}));
}

void FirstPersonRig::Register(Registry& r) {
    r.Class<FirstPersonRig>("FirstPersonRig")
        .Base<Behaviour>()
        .Field("speed", &FirstPersonRig::speed)
        .Field("eyeHeight", &FirstPersonRig::eyeHeight)
        .Field("lookSpeed", &FirstPersonRig::lookSpeed)
        .Field("maxPitch", &FirstPersonRig::maxPitch);
}
