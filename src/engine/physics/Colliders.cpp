/*
 * Ties the 3D collider components to the current world's physics: they enter it when enabled and
 * leave when disabled. The static ray casts go to the same world and miss when there is none.
 */
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/Physics.h"
#include "platform/Registry.h"

// The nearest active rigidbody, from the collider's own object upwards. Disabled ones are passed
// over, so a collider under nothing else counts as static, also for the navigation mesh.
Rigidbody* Collider::attachedRigidbody() const {
    for (GameObject* o = &gameObject(); o; o = o->parent())
        for (auto& c : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled())
                return rb;
    return nullptr;
}

void Collider::OnEnable() {
    if (World* world = World::Current()) world->physics().Add(*this);
}

// hasPhysics() comes first, so physics() is not called on a world that has none.
void Collider::OnDisable() {
    if (World* world = World::Current(); world && world->hasPhysics())
        world->physics().Remove(*this);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance) {
    World* world = World::Current();
    return world && world->physics().Raycast(origin, direction, maxDistance, &hit);
}

// The null tells the physics world that only yes or no is wanted.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance) {
    World* world = World::Current();
    return world && world->physics().Raycast(origin, direction, maxDistance, nullptr);
}

void Collider::Register(Registry& r) {
    r.Class<Collider>("Collider")
        .Base<Component>()
        .Field("center", &Collider::center)
        .Field("isTrigger", &Collider::isTrigger);
}

void BoxCollider::Register(Registry& r) {
    r.Class<BoxCollider>("BoxCollider").Base<Collider>().Field("size", &BoxCollider::size);
}

void SphereCollider::Register(Registry& r) {
    r.Class<SphereCollider>("SphereCollider")
        .Base<Collider>()
        .Field("radius", &SphereCollider::radius);
}

void CapsuleCollider::Register(Registry& r) {
    r.Class<CapsuleCollider>("CapsuleCollider")
        .Base<Collider>()
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height);
}
