/*
 * Registers the 3D colliders, Rigidbody and NavigationAgent through their own static Register
 * calls; no 2D type is included.
 */
#include "engine/physics/PhysicsTypes.h"

#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Registry.h"

void RegisterPhysicsTypes(Registry& r) {
    Collider::Register(r);
    BoxCollider::Register(r);
    SphereCollider::Register(r);
    CapsuleCollider::Register(r);
    Rigidbody::Register(r);
    NavigationAgent::Register(r);
}
