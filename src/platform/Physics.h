#pragma once
// 3D physics: colliders, rigid bodies, trigger volumes and ray casts.
//
//   Collider         a volume on an object: box, sphere or capsule; solid or a trigger
//   Rigidbody        makes its object (and the colliders beneath it) a body: moved by gravity and
//                    contacts unless kinematic; needed on one side of a trigger pair
//   Physics          ray casts against every enabled collider on an active object
//
// Trigger pairs: each physics step, a trigger collider and another collider that overlap form a
// pair when at least one of their objects (or an ancestor) carries a rigid body. A new pair
// calls OnTriggerEnter on every behaviour of both objects, a kept pair OnTriggerStay, a pair
// whose colliders moved apart OnTriggerExit. A collider switched off, deactivated or destroyed
// leaves its pairs without an exit; switched on again while overlapping, it enters again.
// Colliders of one rigid body never pair with each other.

#include <limits>

#include "platform/Math.h"
#include "platform/Object.h"

class PhysicsWorld;
class Registry;
class Rigidbody;

class Collider : public Component {
public:
    // The volume in the object's own units, before the object's scale is applied.
    struct Shape {
        enum class Kind { Box, Sphere, Capsule };
        Kind kind = Kind::Box;
        Vector3 size{1, 1, 1};  // box
        float radius = 0.5f;    // sphere, capsule
        float height = 2;       // capsule, end to end along the local Y axis
        bool operator==(const Shape&) const = default;
    };

    bool isTrigger = false;
    Vector3 center{0, 0, 0};  // offset of the volume from the object's origin, in local units

    virtual Shape shape() const = 0;

    // The live rigid body on this object or its nearest ancestor that has one; nullptr if none.
    Rigidbody* attachedRigidbody() const;

    // A collider takes part in physics while enabled on an active object.
    void OnEnable() final;
    void OnDisable() final;

    static void Register(Registry& r);
};

class BoxCollider : public Collider {
public:
    Vector3 size{1, 1, 1};

    Shape shape() const final { return {Shape::Kind::Box, size, 0, 0}; }

    static void Register(Registry& r);
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    Shape shape() const final { return {Shape::Kind::Sphere, {}, radius, 0}; }

    static void Register(Registry& r);
};

// Upright along the object's Y axis; `height` includes both rounded ends.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;

    Shape shape() const final { return {Shape::Kind::Capsule, {}, radius, height}; }

    static void Register(Registry& r);
};

class Rigidbody : public Component {
public:
    // A kinematic body is moved only by its Transform (or MovePosition), never by physics.
    bool isKinematic = false;
    bool useGravity = true;
    float mass = 1;
    // Keeps the body upright: contacts and forces never turn it.
    bool freezeRotation = false;

    // World units per second. Only a non-kinematic body moves by it. A body that has come to
    // rest (slower than a millimetre a second for a tenth of a second) reads zero and stays put
    // until the game or the solid world round it moves it, or another body runs into it.
    Vector3 velocity() const { return velocity_; }
    void SetVelocity(const Vector3& value) { velocity_ = value; }
    // A force in newtons, acting through the next physics step on a non-kinematic body.
    void AddForce(const Vector3& force) { force_ += force; }
    // Puts the body at `position` (world) at the start of the next physics step.
    void MovePosition(const Vector3& position);

    void OnEnable() final;
    void OnDisable() final;

    static void Register(Registry& r);

private:
    friend class PhysicsWorld;
    Vector3 velocity_{0, 0, 0};
    Vector3 force_{0, 0, 0};
    Vector3 moveTarget_{0, 0, 0};
    bool movePending_ = false;
};

struct RaycastHit {
    Collider* collider = nullptr;
    Transform* transform = nullptr;  // the hit collider's own transform
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;
};

struct Physics {
    static constexpr float infinity = std::numeric_limits<float>::infinity();

    // The nearest collider along the ray, triggers included, within `maxDistance` of `origin`.
    // A collider the ray starts inside is not hit. False for a zero or non-finite direction.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = infinity);
    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        float maxDistance = infinity);
};
