#pragma once
// 2D physics in the object's X-Y plane (rotation about Z), for flat mechanisms such as the
// menu's prize wheel.
//
//   Rigidbody2D   makes its object a dynamic body: torque, angular velocity, gravity scaled by
//                 gravityScale; the object's transform follows the body after every step
//   Collider2D    a circle or box on an object; it joins the nearest Rigidbody2D at or above its
//                 object, else it stands still where its object is. A trigger collider reports
//                 every collider that starts to overlap it through OnTriggerEnter2D on the
//                 behaviours of both objects.
//
// Angular values are in degrees, positive counter-clockwise. A body at rest long enough is put
// to sleep and reports an angular velocity of exactly 0.

#include "platform/Math.h"
#include "platform/Object.h"

class Physics2DWorld;
class Registry;

class Rigidbody2D : public Component {
public:
    float mass = 1;
    float angularDrag = 0.05f;
    float gravityScale = 1;

    // Torque acting through the next physics step (newton-metres, positive counter-clockwise).
    void AddTorque(float torque);
    // Degrees per second.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    Vector2 velocity() const;
    bool IsSleeping() const;

    void OnEnable() final;
    void OnDisable() final;

    static void Register(Registry& r);

private:
    friend class Physics2DWorld;
    Physics2DWorld* physics_ = nullptr;
    void* body_ = nullptr;
    float pendingTorque_ = 0;
};

class Collider2D : public Component {
public:
    bool isTrigger = false;
    Vector2 offset{0, 0};

    // The live body this collider is part of, or nullptr when it stands on its own.
    Rigidbody2D* attachedRigidbody() const;

    void OnEnable() final;
    void OnDisable() final;

    static void Register(Registry& r);

private:
    friend class Physics2DWorld;
    Physics2DWorld* physics_ = nullptr;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    static void Register(Registry& r);
};

class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1, 1};
    static void Register(Registry& r);
};
