/*
 * Passes one registry to the 3D and 2D physics types and the navigation agent, with Collider ahead
 * of its box, sphere and capsule kinds.
 */
#include "engine/physics/PhysicsRegistrations.h"

#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Physics2D.h"
#include "platform/Registry.h"

void RegisterPhysicsTypes(Registry& r) {
    Collider::Register(r);
    BoxCollider::Register(r);
    SphereCollider::Register(r);
    CapsuleCollider::Register(r);
    Rigidbody::Register(r);
    Rigidbody2D::Register(r);
    Collider2D::Register(r);
    CircleCollider2D::Register(r);
    BoxCollider2D::Register(r);
    NavigationAgent::Register(r);
}
