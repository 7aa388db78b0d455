/*
 * Turns a hit on a head collider into a headshot report and scaled damage for the enemy that owns
 * the head. The collider's enabled flag is the once-only latch: with the collider missing or
 * already off, the whole hit is ignored, damage included.
 */
#include "kit/GameCalls.h"
#include "kit/Shooter.h"
#include "platform/Physics.h"
#include "platform/Registry.h"

void HeadZone::Hit(float damage) {
    auto* head = GetComponent<Collider>();
    if (head == nullptr || !head->enabled()) return;
    // Off at once, so this head counts as a headshot only this time.
    head->SetEnabled(false);
    ++headshots;
    if (Component* shooting = GameCalls::Find(GameCalls::kShowHeadshot.type))
        GameCalls::Call(*shooting, GameCalls::kShowHeadshot.member);
    else
        GameCalls::WarnOnce("HeadZone.ShootingManager",
                            "HeadZone '" + gameObject().name() +
                                "': no ShootingManager in the scene to count the headshot");
    // Starts at this object and stops at the nearest Enemy upwards. Without one the headshot still
    // counts, but no damage lands.
    for (Transform* t = &transform(); t != nullptr; t = t->parent())
        if (auto* enemy = t->GetComponent<Enemy>()) {
            enemy->ApplyDamage(damage * damageMultiplier);
            return;
        }
}

void HeadZone::Register(Registry& r) {
    r.Class<HeadZone>("HeadZone")
        .Base<Behaviour>()
        .Field("damageMultiplier", &HeadZone::damageMultiplier)
        .Field("headshots", &HeadZone::headshots)
        .Method("Hit", &HeadZone::Hit);
}
