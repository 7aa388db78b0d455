#pragma once
// A second, smaller roster for scenes with bikes, scooters and a helicopter. Its types are
// never mixed with the on-foot roster's, whose values differ.

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/Ref.h"

class Canvas;
class Registry;

namespace VehicleControllerManager {

enum class ControllerType { TPS = 0, Bike = 1, Car = 2, Helicopter = 3 };

enum class CharacterType {
    Player = 0,
    Scooter1 = 1,
    Scooter2 = 2,
    HeavyBike = 3,
    PizzaVan = 4,
    Helicopter = 5,
};

struct PlayableCharacters {
    ControllerType controllerType = ControllerType::TPS;
    CharacterType characterType = CharacterType::Player;
    Ref<GameObject> characterPrefab;
    Ref<GameObject> cameraRig;
    // The canvas holding this entry's on-screen controls.
    Ref<Canvas> controller;

    // Puts the character and its rig at `pos`, wires the rig and shows the character.
    void InitPlayer(Transform* pos);
    void CheckForControllerAndCameraRig();
    // Vehicles carry their controls on `controller`, so there are no buttons to switch.
    void ShowCharacterControlButtons(bool val);
    // Ignored until InitPlayer has run once.
    void ShowCharacter(bool val);

    bool initialized() const { return isInitialized; }

    static void Register(Registry& r);

private:
    bool isInitialized = false;
};

// Marks the object that holds the vehicle roster's scene setup; it has no logic of its own.
class ControllerManager : public Behaviour {
public:
    static void Register(Registry& r);
};

}  // namespace VehicleControllerManager
