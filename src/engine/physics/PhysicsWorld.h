#pragma once
// The 3D physics world behind colliders, rigid bodies, triggers and ray casts.
//
// The Transforms are the truth: every step (and every ray cast) reads each collider's world
// pose, scale and shape from its object before asking Bullet anything. Only non-kinematic
// bodies are moved by the simulation, and their new poses are written back to their Transforms;
// a Transform changed by hand since the last step moves its body there instead. Bodies at rest
// sleep, and while all of them do, Bullet is not stepped.

#include <memory>

#include "platform/Math.h"

class Collider;
class Component;
class Rigidbody;
class World;
struct RaycastHit;

class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step: applies pending moves, moves bodies, then runs the trigger hooks.
    void Step(float dt);

    // Colliders and bodies join while enabled on an active object (their OnEnable/OnDisable).
    // Leaving drops the collider's trigger pairs without an exit.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    // Whether the collider or body takes part now.
    bool Joined(const Component& c) const;

    // Brings every collider up to date with its Transform; ray casts do this themselves.
    void SyncTransforms();
    // The nearest hit within `maxDistance`, triggers included; `hit` may be null.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                 RaycastHit* hit);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
