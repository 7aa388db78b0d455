#pragma once
// The roster of everything the player can control in a gameplay scene. Each entry ties a
// character or vehicle object to its camera rig, its on-screen buttons and the control scheme
// that drives it:
//
//   TPC   third-person character; the rig carries a FreeLookRig (rig -> pivot -> camera)
//   RCC   car; the vehicle carries a CarController, the rig a CarCamera
//   RFPS  first-person kit; the rig is the camera object, the kit's body is the first child of
//         the rig's parent
//
// The gameplay manager owns the entries and keeps one of them current; the entries only
// activate, place and wire the objects they name, never create or destroy them.

#include <vector>

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/Ref.h"

class Registry;

namespace VaroControllerManager {

enum class ControllerType { none = 0, TPC = 1, RCC = 2, RFPS = 3 };

enum class CharacterType {
    none = 0,
    Father = 1,
    Mother = 2,
    FatherFollow = 3,
    MotherFollow = 4,
    BabySitter = 5,
    Ambulance = 6,
    Player_Car = 7,
    Babysitter_Car = 8,
    FPS = 9,
};

struct PlayableCharacters {
    ControllerType controllerType = ControllerType::none;
    CharacterType characterType = CharacterType::none;
    Ref<GameObject> characterPrefab;
    Ref<GameObject> cameraRig;
    // What the free-look rig follows for every on-foot character but the father.
    Ref<Transform> CameraTarget;
    std::vector<Ref<GameObject>> characterControlButtons;
    std::vector<Ref<GameObject>> ObjectsToHide;
    Ref<Transform> fpsCameraTransform;

    // Puts the character (and its rig, or the kit's body) at `pos`, wires the camera for its
    // scheme and shows it. May run again whenever the player comes back to this entry.
    void InitPlayer(Transform* pos);
    void CheckForControllerAndCameraRig();
    // Ignored until InitPlayer has run once. Hiding a third-person character switches off
    // only its camera, so the rig keeps its place; showing it again restores the carry pose
    // of an object still in its hands.
    void ShowCharacter(bool val);
    void ShowCharacterControlButtons(bool val);

    bool initialized() const { return isInitialized; }

    static void Register(Registry& r);

private:
    bool isInitialized = false;
};

// Marks the object that holds the roster's scene setup; it has no logic of its own.
class ControllerManager : public Behaviour {
public:
    static void Register(Registry& r);
};

}  // namespace VaroControllerManager
