/*
 * Has both manager namespaces, the two player controllers and the driver's animation enter their
 * own types in the given registry, so a new field belongs in its class's Register and not here.
 */
#include "characters/CharactersTypes.h"

#include "characters/CustomCharacterController.h"
#include "characters/DriverAnimation.h"
#include "characters/FPS_PlayerController.h"
#include "characters/VaroControllerManager.h"
#include "characters/VehicleControllerManager.h"
#include "platform/Registry.h"

void RegisterCharactersTypes(Registry& r) {
    VaroControllerManager::PlayableCharacters::Register(r);
    VaroControllerManager::ControllerManager::Register(r);
    VehicleControllerManager::PlayableCharacters::Register(r);
    VehicleControllerManager::ControllerManager::Register(r);
    CustomCharacterController::Register(r);
    FPS_PlayerController::Register(r);
    DriverAnimation::Register(r);
}
