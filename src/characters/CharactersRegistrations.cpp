/*
 * Passes one registry to the static Register of each characters type, where that type's fields and
 * methods are described; a new type needs a call here as well as its own Register.
 */
#include "characters/CharactersRegistrations.h"

#include "characters/CameraPositionOnHead.h"
#include "characters/Companion_Handler.h"
#include "characters/CustomCharacterController.h"
#include "characters/DriverAnimation.h"
#include "characters/FPS_PlayerController.h"
#include "characters/Gait.h"
#include "characters/NPCFollow.h"
#include "characters/TriggerPoint.h"
#include "characters/VaroControllerManager.h"
#include "characters/VehicleControllerManager.h"
#include "characters/Walk_Handler.h"
#include "platform/Registry.h"

void RegisterCharactersTypes(Registry& r) {
    VaroControllerManager::PlayableCharacters::Register(r);
    VaroControllerManager::ControllerManager::Register(r);
    VehicleControllerManager::PlayableCharacters::Register(r);
    VehicleControllerManager::ControllerManager::Register(r);
    CustomCharacterController::Register(r);
    FPS_PlayerController::Register(r);
    DriverAnimation::Register(r);
    // The enums behind AnimType and objectType of a trigger point are registered by
    // CustomCharacterController::Register, which has already run here.
    TriggerPoint::Register(r);
    CameraPositionOnHead::Register(r);
    Companion_Handler::Register(r);
    Walk_Handler::Register(r);
    NPCFollow::Register(r);
    Gait::Register(r);
}
