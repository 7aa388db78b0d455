#pragma once
// Vector, rotation and colour types shared by the game and the runtime.

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

namespace Math {
// Euler angles in degrees, applied z, then x, then y (the usual game-engine convention).
Quaternion Euler(const Vector3& degrees);
// Euler angles in degrees in 0..360, the inverse of Euler().
Vector3 EulerAngles(const Quaternion& q);
// Rotation whose forward (+z) axis points along `forward`, with `up` as the up hint.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = {0, 1, 0});
// The turn about the vertical axis that points forward (+z) along `direction` seen from above,
// the same as Euler({0, yaw, 0}) without the trigonometry; no turn for a vertical direction.
inline Quaternion Heading(const Vector3& direction) {
    const float across = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    if (!(across > 0)) return {1, 0, 0, 0};
    // Halfway between forward and the direction: a quaternion of half the angle.
    const float w = 1 + direction.z / across, y = direction.x / across;
    const float length = std::sqrt(w * w + y * y);
    if (!(length > 1e-12f)) return {0, 0, 1, 0};
    return {w / length, 0, y / length, 0};
}
}  // namespace Math
