#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/Physics.h"
#include "platform/Registry.h"

void Rigidbody::MovePosition(const Vector3& position) {
    if (!physics_) {
        transform().SetPosition(position);
        return;
    }
    moveTarget_ = position;
    movePending_ = true;
}

void Rigidbody::OnEnable() {
    if (World* world = World::Current()) world->physics().Add(*this);
}

void Rigidbody::OnDisable() {
    if (physics_) physics_->Remove(*this);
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
