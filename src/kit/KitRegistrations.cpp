/*
 * Fills the registry by calling each kit type's own Register: the control, camera, timeline and
 * screen types first, then the shooter types.
 */
#include "kit/KitRegistrations.h"

#include "kit/GameCalls.h"

#include "kit/Kit.h"
#include "kit/Shooter.h"
#include "platform/Registry.h"

namespace {

void RegisterShooterKit(Registry& r) {
    FPSPlayer::Register(r);
    FPSWeapon::Register(r);
    PlayerWeapons::Register(r);
    Enemy::Register(r);
    HeadZone::Register(r);
    NPCRegistry::Register(r);
    HealthPickup::Register(r);
    CombatFeedback::Register(r);
    // The keys of warnings already given outlive a scene, so the registry gets them to reset;
    // otherwise a problem reported in one world would stay silent in the next.
    r.Static(GameCalls::Warned());
}

}  // namespace

void RegisterKitTypes(Registry& r) {
    ThirdPersonMovement::Register(r);
    FreeLookRig::Register(r);
    WallClipProtector::Register(r);
    CarController::Register(r);
    CarCamera::Register(r);
    FirstPersonRig::Register(r);
    VirtualCamera::Register(r);
    CameraBrain::Register(r);
    TimelinePlayer::Register(r);
    PlayHud::Register(r);
    NavigationMarker::Register(r);
    NavigationMarkerSystem::Register(r);
    ButtonKey::Register(r);
    AxisButton::Register(r);
    FadeClip::Register(r);
    RegisterShooterKit(r);
}
