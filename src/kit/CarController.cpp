#include <algorithm>
#include <cmath>

#include "kit/Kit.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/Time.h"

namespace {
constexpr float kKmh = 3.6f;  // km/h per metre per second

// Moves `value` toward 0 by at most `amount`, never past it.
float Toward0(float value, float amount) {
    return value > 0 ? std::max(0.0f, value - amount) : std::min(0.0f, value + amount);
}
}  // namespace

float CarController::speedKmh() const {
    auto* body = GetComponent<Rigidbody>();
    return body ? glm::dot(body->velocity(), transform().forward()) * kKmh : 0;
}

void CarController::FixedUpdate() {
    auto* body = GetComponent<Rigidbody>();
    if (!body || body->isKinematic) return;
    float dt = Time::deltaTime();
    float throttle = std::clamp(Input::GetAxis("Vertical"), -1.0f, 1.0f);
    float steer = std::clamp(Input::GetAxis("Horizontal"), -1.0f, 1.0f);

    Vector3 up = transform().up();
    Vector3 v = body->velocity();

    // Wheels turn the car in proportion to how fast they roll, and backwards in reverse; the
    // tyres carry the velocity round with the body, so steering alone never makes it slide.
    float rolling = glm::dot(v, transform().forward());
    float speedShare = std::min(1.0f, std::abs(rolling) * kKmh / std::max(fullSteerSpeedKmh, 1.0f));
    float yaw = steer * maxTurnRate * speedShare * (rolling < 0 ? -1.0f : 1.0f) * dt;
    if (yaw != 0) {
        Quaternion turn = glm::angleAxis(glm::radians(yaw), up);
        transform().SetRotation(turn * transform().rotation());
        v = turn * v;
    }

    Vector3 heading = transform().forward();
    float along = glm::dot(v, heading);
    float vertical = glm::dot(v, up);
    Vector3 sideways = v - heading * along - up * vertical;

    // Pedal: the same axis brakes while rolling one way and drives once stopped.
    float maxForward = maxSpeedKmh / kKmh, maxBack = maxReverseKmh / kKmh;
    if (throttle > 0 && along >= -0.1f)
        along = std::min(maxForward, along + acceleration * throttle * dt);
    else if (throttle < 0 && along <= 0.1f)
        along = std::max(-maxBack, along + acceleration * throttle * dt);
    else if (throttle != 0)
        along = Toward0(along, brakeDeceleration * std::abs(throttle) * dt);
    else
        along = Toward0(along, rollingDrag * dt);
    along = Toward0(along, airDrag * along * along * dt);

    sideways *= std::max(0.0f, 1 - lateralGrip * dt);
    body->SetVelocity(heading * along + sideways + up * vertical);
}

void CarController::Register(Registry& r) {
    r.Class<CarController>("CarController")
        .Base<Behaviour>()
        .Field("acceleration", &CarController::acceleration)
        .Field("brakeDeceleration", &CarController::brakeDeceleration)
        .Field("maxSpeedKmh", &CarController::maxSpeedKmh)
        .Field("maxReverseKmh", &CarController::maxReverseKmh)
        .Field("maxTurnRate", &CarController::maxTurnRate)
        .Field("fullSteerSpeedKmh", &CarController::fullSteerSpeedKmh)
        .Field("lateralGrip", &CarController::lateralGrip)
        .Field("rollingDrag", &CarController::rollingDrag)
        .Field("airDrag", &CarController::airDrag)
        .ReadOnly("speedKmh", &CarController::speedKmh);
}
