/*
 * Ties a body to the physics world for as long as it is enabled. A move asked of a joined body
 * waits here for the next fixed step, while other bodies move at once.
 */
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/Physics.h"
#include "platform/Registry.h"

void Rigidbody::MovePosition(const Vector3& position) {
    World* world = World::Current();
    if (!world || !world->hasPhysics() || !world->physics().Joined(*this)) {
        transform().SetPosition(position);
        return;
    }
    // Only the target is kept, so a second call before the step replaces the first.
    moveTarget_ = position;
    movePending_ = true;
}

void Rigidbody::OnEnable() {
    if (World* world = World::Current()) world->physics().Add(*this);
}

void Rigidbody::OnDisable() {
    if (World* world = World::Current(); world && world->hasPhysics())
        world->physics().Remove(*this);
}

void Rigidbody::Register(Registry& r) {
    r.Class<Rigidbody>("Rigidbody")
        .Base<Component>()
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("mass", &Rigidbody::mass)
        .Field("freezeRotation", &Rigidbody::freezeRotation)
        .Property("velocity", &Rigidbody::velocity, &Rigidbody::SetVelocity);
}
