/*
 * Places, wires, shows and hides the roster's entries. InitPlayer moves the objects, hands over to
 * CheckForControllerAndCameraRig for the camera, buttons and physics of the entry's scheme, and
 * then sets the flag that lets ShowCharacter work. ShowCharacter later switches an entry off and
 * on without placing it again. Object references may be unset: the small helpers above the methods
 * ignore null, so a half-filled entry is wired as far as it goes.
 */
#include "characters/VaroControllerManager.h"

#include <array>
#include <string>
#include <string_view>

#include "characters/CustomCharacterController.h"
#include "kit/Kit.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/Rendering.h"

namespace VaroControllerManager {

namespace {

// Held objects whose carry pose must be put back when their character is shown again; the
// others (gold bar, briefcase, the toy plane of the plane task, basketball, burger tray) are
// held without it.
constexpr std::array<std::string_view, 10> kCarriedObjectNames = {
    "toys",       "milk",        "babiesdirty", "carton",    "breakfast",
    "soappickup", "babiesclean", "Bear_toy",    "Plane_toy", "Bus_toy"};

// Names an entry in warnings by its two enum values, since the entry has no name of its own.
std::string Describe(const PlayableCharacters& entry) {
    return WriteValue(entry.controllerType).ToText(true) + " " +
           WriteValue(entry.characterType).ToText(true);
}

// An object without a Rigidbody is left as it is.
void SetKinematic(GameObject* object, bool kinematic) {
    if (object == nullptr) return;
    if (auto* body = object->GetComponent<Rigidbody>()) body->isKinematic = kinematic;
}

void SetActive(GameObject* object, bool value) {
    if (object != nullptr) object->SetActive(value);
}

// The default covers cars, FPS and none. A TPC entry of such a type is not wired at all.
bool IsOnFoot(CharacterType type) {
    switch (type) {
        case CharacterType::Father:
        case CharacterType::Mother:
        case CharacterType::FatherFollow:
        case CharacterType::MotherFollow:
        case CharacterType::BabySitter:
            return true;
        default:
            return false;
    }
}

bool IsCar(CharacterType type) {
    return type == CharacterType::Ambulance || type == CharacterType::Player_Car ||
           type == CharacterType::Babysitter_Car;
}

}  // namespace

// A null `pos` skips only the placing: the entry is still wired, shown and marked as initialized.
// A missing characterPrefab likewise only warns, and the rig is still placed and wired.
void PlayableCharacters::InitPlayer(Transform* pos) {
    GameObject* character = characterPrefab.Get();
    GameObject* rig = cameraRig.Get();
    if (character == nullptr)
        Debug::LogWarning("PlayableCharacters " + Describe(*this) +
                          ": characterPrefab is not set; there is nothing to place");
    if (pos == nullptr) {
        Debug::LogWarning("PlayableCharacters " + Describe(*this) +
                          ": no spawn point given; the character stays where it is");
    } else {
        if (character != nullptr) {
            character->transform().SetPosition(pos->position());
            character->transform().SetRotation(pos->localRotation);
        }
        if (controllerType == ControllerType::RFPS) {
            // The kit moves its camera to the body by itself; only the body is placed.
            Transform* holder = rig != nullptr ? rig->transform().parent() : nullptr;
            // Index 0 exists whenever there is a holder, because the rig itself is one of its
            // children. The body must come before the rig among them, or another object would be
            // moved in its place.
            Transform* body = holder != nullptr ? holder->GetChild(0) : nullptr;
            if (body != nullptr) body->SetPosition(pos->position());
        } else if (rig != nullptr) {
            rig->transform().SetPosition(pos->position());
        }
    }
    // An RFPS character waits for the wiring step, which activates its rig first and the character
    // after it.
    if (controllerType != ControllerType::RFPS) SetActive(character, true);
    CheckForControllerAndCameraRig();
    // Needed for an RFPS entry whose type is not FPS: the wiring step returns early for it and
    // activates nothing. For the other schemes it repeats the request made before the wiring.
    SetActive(character, true);
    isInitialized = true;
}

// The scheme is tested first and the character type second, and a pair that does not fit is mostly
// left alone: TPC with Player_Car, for example, returns before the rig, buttons or body are
// touched. Safe to run again, as it only sets states and references.
void PlayableCharacters::CheckForControllerAndCameraRig() {
    GameObject* character = characterPrefab.Get();
    GameObject* rig = cameraRig.Get();
    switch (controllerType) {
        case ControllerType::TPC: {
            if (!IsOnFoot(characterType)) return;
            // Father is followed by his own transform, while Mother, for example, uses
            // CameraTarget. If the chosen one is missing, SetFollow receives null.
            Transform* target = characterType == CharacterType::Father
                                    ? (character != nullptr ? &character->transform() : nullptr)
                                    : CameraTarget.Get();
            if (auto* freeLook = rig != nullptr ? rig->GetComponent<FreeLookRig>() : nullptr)
                freeLook->SetFollow(target);
            SetActive(rig, true);
            SetKinematic(character, false);
            ShowCharacterControlButtons(true);
            return;
        }
        case ControllerType::RFPS:
            if (characterType != CharacterType::FPS) return;
            SetActive(rig, true);
            ShowCharacterControlButtons(true);
            SetActive(character, true);
            // The opposite of the TPC and car cases, which make the body non-kinematic so that
            // physics forces can move it.
            SetKinematic(character, true);
            return;
        case ControllerType::RCC: {
            // Fetched before the type test because the enabling at the end of this case applies to
            // every RCC entry, not just to cars.
            auto* car = character != nullptr ? character->GetComponent<CarController>() : nullptr;
            if (IsCar(characterType)) {
                if (auto* chase = rig != nullptr ? rig->GetComponent<CarCamera>() : nullptr)
                    chase->playerCar = car;
                SetActive(rig, true);
                SetKinematic(character, false);
                ShowCharacterControlButtons(true);
            }
            // Outside the car test on purpose of reach: an RCC entry of type none gets its
            // CarController enabled although its rig and buttons stay untouched.
            if (car != nullptr && !car->enabled()) car->SetEnabled(true);
            return;
        }
        case ControllerType::none:
            return;
    }
}

void PlayableCharacters::ShowCharacterControlButtons(bool val) {
    for (const Ref<GameObject>& button : characterControlButtons) SetActive(button.Get(), val);
}

void PlayableCharacters::ShowCharacter(bool val) {
    if (!isInitialized) return;
    GameObject* character = characterPrefab.Get();
    SetActive(character, val);
    ShowCharacterControlButtons(val);

    GameObject* rig = cameraRig.Get();
    auto* freeLook = rig != nullptr ? rig->GetComponent<FreeLookRig>() : nullptr;
    // Without a FreeLookRig the whole rig object follows `val`, and the carry pose below is not
    // considered.
    if (freeLook == nullptr) {
        SetActive(rig, val);
        return;
    }
    // The free-look rig stays where it is so it does not have to find its target again.
    if (Camera* cam = freeLook->camera()) cam->SetEnabled(val);

    // The pose is restored only on showing, and only after the character was activated above.
    if (!val || character == nullptr) return;
    auto* hands = character->GetComponent<CustomCharacterController>();
    GameObject* held = hands != nullptr ? hands->objectInHand.Get() : nullptr;
    if (held == nullptr) return;
    // The match is exact and case-sensitive: "Bear_toy" restores the pose, "bear_toy" does not.
    // Renaming a held object therefore means changing the list too.
    for (std::string_view name : kCarriedObjectNames) {
        if (held->name() == name) {
            hands->PlayAnimation(true, AnimTypeToPlay::Carry);
            return;
        }
    }
}

// Enumerators are listed by hand, so a new one needs a pair here as well. The prefix keeps these
// types apart from the same-named ones in VehicleControllerManager. isInitialized is not
// published.
void PlayableCharacters::Register(Registry& r) {
    r.Enum<ControllerType>("VaroControllerManager.ControllerType",
                           {{"none", ControllerType::none},
                            {"TPC", ControllerType::TPC},
                            {"RCC", ControllerType::RCC},
                            {"RFPS", ControllerType::RFPS}});
    r.Enum<CharacterType>("VaroControllerManager.CharacterType",
                          {{"none", CharacterType::none},
                           {"Father", CharacterType::Father},
                           {"Mother", CharacterType::Mother},
                           {"FatherFollow", CharacterType::FatherFollow},
                           {"MotherFollow", CharacterType::MotherFollow},
                           {"BabySitter", CharacterType::BabySitter},
                           {"Ambulance", CharacterType::Ambulance},
                           {"Player_Car", CharacterType::Player_Car},
                           {"Babysitter_Car", CharacterType::Babysitter_Car},
                           {"FPS", CharacterType::FPS}});
    r.Record<PlayableCharacters>("VaroControllerManager.PlayableCharacters")
        .Field("controllerType", &PlayableCharacters::controllerType)
        .Field("characterType", &PlayableCharacters::characterType)
        .Field("characterPrefab", &PlayableCharacters::characterPrefab)
        .Field("cameraRig", &PlayableCharacters::cameraRig)
        .Field("CameraTarget", &PlayableCharacters::CameraTarget)
        .Field("characterControlButtons", &PlayableCharacters::characterControlButtons)
        .Field("ObjectsToHide", &PlayableCharacters::ObjectsToHide)
        .Field("fpsCameraTransform", &PlayableCharacters::fpsCameraTransform);
}

void ControllerManager::Register(Registry& r) {
    r.Class<ControllerManager>("VaroControllerManager.ControllerManager").Base<Behaviour>();
}

}  // namespace VaroControllerManager
