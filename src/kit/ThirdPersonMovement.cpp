/*
 * Drives a Rigidbody character from the movement axes, relative to the camera, in physics steps.
 * GroundAxes supplies the ground directions; FixedUpdate uses them to set the horizontal velocity,
 * turn the character towards its travel and feed the Animator.
 */
#include <algorithm>
#include <cmath>

#include "kit/Kit.h"
#include "platform/Animation.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/Time.h"

namespace {

// The camera's heading flattened onto the ground; world axes when there is no camera or it
// looks straight down.
void GroundAxes(Vector3& forward, Vector3& right) {
    forward = {0, 0, 1};
    right = {1, 0, 0};
    Camera* cam = Camera::main();
    if (!cam) return;
    Vector3 f = cam->transform().forward();
    f.y = 0;
    if (glm::length(f) < 1e-4f) return;
    forward = glm::normalize(f);
    right = Vector3{forward.z, 0, -forward.x};
}

}  // namespace

void ThirdPersonMovement::FixedUpdate() {
    auto* body = GetComponent<Rigidbody>();
    if (!body || body->isKinematic) return;

    Vector3 forward, right;
    GroundAxes(forward, right);
    Vector3 wish = forward * Input::GetAxis("Vertical") + right * Input::GetAxis("Horizontal");
    // Both axes at 1 give a length of 1.41, cut to 1 so diagonals are no faster; a half push stays
    // 0.5 and walks at half speed.
    float push = std::min(glm::length(wish), 1.0f);
    Vector3 direction = push > 1e-3f ? glm::normalize(wish) : Vector3{0, 0, 0};

    Vector3 v = body->velocity();
    Vector3 walk = direction * (push * speed);
    // The vertical speed is passed through, or each step would cancel falling.
    body->SetVelocity({walk.x, v.y, walk.z});

    if (push > 1e-3f) {
        Quaternion facing = Math::LookRotation(direction);
        Quaternion now = transform().rotation();
        // A quaternion and its negative are the same rotation, hence the absolute value; the cap
        // keeps rounding from taking acos out of its domain.
        float cosHalf = std::min(1.0f, std::abs(glm::dot(now, facing)));
        float angle = glm::degrees(2 * std::acos(cosHalf));
        float step = turnSpeed * Time::deltaTime();
        // With a step of 9 degrees, a 90-degree turn slerps by 0.1, while a 5-degree one lands
        // exactly.
        transform().SetRotation(angle <= step ? facing : glm::slerp(now, facing, step / angle));
    }
    if (auto* animator = gameObject().GetComponentInChildren<Animator>()) {
        animator->SetFloat("Forward", push);
        animator->SetBool("Moving", push > 1e-3f);
    }
}

void ThirdPersonMovement::Register(Registry& r) {
    r.Class<ThirdPersonMovement>("ThirdPersonMovement")
        .Base<Behaviour>()
        .Field("speed", &ThirdPersonMovement::speed)
        .Field("turnSpeed", &ThirdPersonMovement::turnSpeed);
}
