/*
 * Turns a target point into look-axis pushes and trigger pulls, one frame at a time, within a
 * profile's limits. Each frame passes through the same gates: the target must have been seen long
 * enough, then the aim must stay within tolerance, then the shot interval must have passed. The
 * timers carry over between calls, so one BotAim must be fed every frame, including those without
 * a target.
 */
#include "app/BotAim.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/BotSight.h"

const std::vector<CombatProfile>& CombatProfiles() {
    static const std::vector<CombatProfile> profiles = {
        {"steady", 0.25f, 0.1f, 1.5f, 0.5f, 1, 0.35f, true},
        {"novice", 0.4f, 0.3f, 2.0f, 0.2f, 0.6f, 0.5f, false},
        {"idle", std::numeric_limits<float>::infinity(), 0, 0, 0, 0, 0, false},
    };
    return profiles;
}

const CombatProfile* FindCombatProfile(const std::string& name) {
    for (const CombatProfile& p : CombatProfiles())
        if (p.name == name) return &p;
    return nullptr;
}

BotAim::BotAim(CombatProfile profile, unsigned seed)
    : profile_(std::move(profile)), random_(seed) {}

BotAim::Hands BotAim::Frame(const std::optional<Vector3>& target, const Vector3& eye,
                            const Vector3& forward, float lookSpeed, float dt) {
    Hands hands;
    sinceShot_ += dt;
    // A target that jumps more than a metre is a new one: the reaction starts again.
    if (!target || !last_ || glm::length(*target - *last_) > 1) {
        seen_ = 0;
        settled_ = 0;
    }
    last_ = target;
    if (!target) return hands;
    seen_ += dt;
    if (seen_ < profile_.reactionSeconds || lookSpeed <= 0 || dt <= 0) return hands;

    Vector3 to = *target - eye;
    // The planned miss shifts the aim itself, so a wide shot settles on a point beside the target
    // just as a true one settles on it.
    float yaw = YawTo(forward, to) + miss_.x;
    float pitch = PitchTo(forward, to) + miss_.y;
    // With a speed of 180 and a frame of 0.1 s a full push turns 18 degrees; 9 degrees left at
    // share 0.5 gives 0.25, and 90 degrees is clamped to 1.
    float fullTurn = lookSpeed * dt;
    auto push = [&](float degrees) {
        return std::clamp(degrees * profile_.turnShare / fullTurn, -1.0f, 1.0f);
    };
    hands.lookX = push(yaw);
    hands.lookY = push(pitch);

    bool onTarget =
        std::abs(yaw) <= profile_.toleranceDegrees && std::abs(pitch) <= profile_.toleranceDegrees;
    settled_ = onTarget ? settled_ + dt : 0;
    if (settled_ >= profile_.settleSeconds && sinceShot_ >= profile_.shotInterval) {
        hands.fire = true;
        sinceShot_ = 0;
        settled_ = 0;
        // The next shot is lined up on target, or a few degrees wide of it.
        std::uniform_real_distribution<float> unit(0, 1);
        if (unit(random_) < profile_.hitRate) {
            miss_ = {0, 0};
        } else {
            float angle = unit(random_) * 6.2831853f;
            miss_ = {4 * std::cos(angle), 4 * std::sin(angle)};
        }
    }
    return hands;
}
