#pragma once
// The 2D physics world behind Rigidbody2D and the 2D colliders, on Box2D.
//
// Bodies and fixtures are (re)built lazily before a step whenever a body or collider joined or
// left. Before each step a collider standing on its own is put where its object is and a body
// whose transform was changed by hand is moved there; after it every awake body writes its
// pose back to its object (X, Y and the rotation about Z), and trigger overlaps that began
// are handed to OnTriggerEnter2D.

#include <memory>

class Collider2D;
class Rigidbody2D;
class World;

class Physics2DWorld {
public:
    explicit Physics2DWorld(World& world);
    ~Physics2DWorld();
    Physics2DWorld(const Physics2DWorld&) = delete;
    Physics2DWorld& operator=(const Physics2DWorld&) = delete;

    void Step(float dt);

    void Add(Rigidbody2D& body);
    void Remove(Rigidbody2D& body);
    void Add(Collider2D& collider);
    void Remove(Collider2D& collider);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
