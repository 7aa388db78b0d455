/*
 * Places, wires and shows the entries of the vehicle roster. InitPlayer runs the whole sequence
 * and may be called without a spawn point, in which case the objects stay where they are but are
 * still wired and shown. The wiring depends on scheme and character type together, and
 * ShowCharacter waits for the flag that InitPlayer sets.
 */
#include "characters/VehicleControllerManager.h"

#include "platform/Registry.h"
#include "platform/UI.h"

namespace VehicleControllerManager {

void PlayableCharacters::InitPlayer(Transform* pos) {
    GameObject* character = characterPrefab.Get();
    GameObject* rig = cameraRig.Get();
    if (pos != nullptr) {
        if (character != nullptr) {
            character->transform().SetPosition(pos->position());
            character->transform().SetRotation(pos->localRotation);
        }
        if (rig != nullptr) rig->transform().SetPosition(pos->position());
    }
    // The rig is switched on before the character, which is activated last and whatever the wiring
    // decided.
    CheckForControllerAndCameraRig();
    isInitialized = true;
    if (character != nullptr) character->SetActive(true);
}

// Two cases are wired: a TPS Player gets its rig and its controls canvas, and Scooter1 under TPS
// or Bike gets the rig alone. Other pairs, such as Bike with HeavyBike, leave rig and canvas as
// they were.
void PlayableCharacters::CheckForControllerAndCameraRig() {
    GameObject* rig = cameraRig.Get();
    if (controllerType == ControllerType::TPS && characterType == CharacterType::Player) {
        if (rig != nullptr) rig->SetActive(true);
        if (Canvas* controls = controller.Get()) controls->SetEnabled(true);
    } else if ((controllerType == ControllerType::TPS || controllerType == ControllerType::Bike) &&
               characterType == CharacterType::Scooter1) {
        if (rig != nullptr) rig->SetActive(true);
    }
}

void PlayableCharacters::ShowCharacterControlButtons(bool) {}

void PlayableCharacters::ShowCharacter(bool val) {
    if (!isInitialized) return;
    // Only the character object is switched; the rig and the canvas keep their state.
    if (GameObject* character = characterPrefab.Get()) character->SetActive(val);
}

void PlayableCharacters::Register(Registry& r) {
    // The namespace prefix keeps these names apart from the on-foot roster, which registers types
    // with the same short names.
    r.Enum<ControllerType>("VehicleControllerManager.ControllerType",
                           {{"TPS", ControllerType::TPS},
                            {"Bike", ControllerType::Bike},
                            {"Car", ControllerType::Car},
                            {"Helicopter", ControllerType::Helicopter}});
    r.Enum<CharacterType>("VehicleControllerManager.CharacterType",
                          {{"Player", CharacterType::Player},
                           {"Scooter1", CharacterType::Scooter1},
                           {"Scooter2", CharacterType::Scooter2},
                           {"HeavyBike", CharacterType::HeavyBike},
                           {"PizzaVan", CharacterType::PizzaVan},
                           {"Helicopter", CharacterType::Helicopter}});
    r.Record<PlayableCharacters>("VehicleControllerManager.PlayableCharacters")
        .Field("controllerType", &PlayableCharacters::controllerType)
        .Field("characterType", &PlayableCharacters::characterType)
        .Field("characterPrefab", &PlayableCharacters::characterPrefab)
        .Field("cameraRig", &PlayableCharacters::cameraRig)
        .Field("controller", &PlayableCharacters::controller);
}

void ControllerManager::Register(Registry& r) {
    r.Class<ControllerManager>("VehicleControllerManager.ControllerManager").Base<Behaviour>();
}

}  // namespace VehicleControllerManager
