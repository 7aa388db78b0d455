/*
 * Heals a living, hurt player who touches the pickup, then destroys the pickup. Enter and stay
 * events share one test, so a player who is hurt while already standing in it is healed without
 * stepping out.
 */
#include "kit/Shooter.h"
#include "platform/Physics.h"
#include "platform/Registry.h"

namespace {

FPSPlayer* PlayerOf(Collider& other) {
    if (auto* player = other.GetComponent<FPSPlayer>()) return player;
    Rigidbody* body = other.attachedRigidbody();
    return body != nullptr ? body->GetComponent<FPSPlayer>() : nullptr;
}

}  // namespace

void HealthPickup::OnTriggerEnter(Collider& other) {
    FPSPlayer* player = PlayerOf(other);
    if (taken_ || player == nullptr || player->dead || player->hitPoints >= player->maxHitPoints)
        return;
    // Set before healing, so a further trigger event on this pickup returns early.
    taken_ = true;
    player->HealPlayer(healthToAdd);
    Object::Destroy(gameObject());
}

void HealthPickup::OnTriggerStay(Collider& other) {
    OnTriggerEnter(other);
}

void HealthPickup::Register(Registry& r) {
    r.Class<HealthPickup>("HealthPickup")
        .Base<Behaviour>()
        .Field("healthToAdd", &HealthPickup::healthToAdd);
}
