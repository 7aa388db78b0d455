#pragma once
// The 3D physics world behind colliders, rigid bodies, triggers and ray casts.

#include <memory>

class World;

class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();

    // One fixed step: moves bodies, then runs the trigger hooks.
    void Step(float dt);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
