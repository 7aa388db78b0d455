/*
 * Fills the registry with the control, camera, timeline and navigation marker types by calling the
 * Register of each in turn.
 */
#include "kit/KitTypes.h"

#include "platform/Kit.h"
#include "platform/Registry.h"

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
    NavigationMarker::Register(r);
    NavigationMarkerSystem::Register(r);
}
