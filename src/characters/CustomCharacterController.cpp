/*
 * Reacts to the trigger volumes a player character walks or drives into and runs the timed tasks
 * they stand for. OnTriggerEnter either acts at once or notes the trigger in tempObject and shows
 * the use button; CallForPickUp then works on whatever tempObject holds. A task goes through
 * TASKEventENUM, which freezes the character, plays the animation, puts the picked object in the
 * hand and may ask the GameManager for the next task. tempObject has to stay set until
 * CheckForObjectToEnable, which clears it at the end of the task.
 */
#include "characters/CustomCharacterController.h"

#include <string>

#include "characters/TriggerPoint.h"
#include "characters/VaroControllerManager.h"
#include "dialogue/ConversationController.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelController.h"
#include "gameplay/ObjecttiveController.h"
#include "hud/TaskProgress.h"
#include "hud/UiController.h"
#include "kit/Kit.h"
#include "platform/Animation.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Registry.h"

namespace {

// How near the third-person camera may come to the character inside and outside the
// CameraFarChange volumes.
constexpr float kNearCameraDistance = 1.5f;
constexpr float kFarCameraDistance = 4.5f;
// The water runs this long before the washing task begins.
constexpr float kWaterRunTime = 13;

// Gives the animator's bool parameter for a type. Null means the type has none, and PlayAnimation
// then does nothing.
const char* ParameterOf(AnimTypeToPlay type) {
    switch (type) {
        case AnimTypeToPlay::TaskUp:
            return "TaskUp";
        case AnimTypeToPlay::TaskDown:
            return "TaskDown";
        case AnimTypeToPlay::Carry:
            return "Carry";
        case AnimTypeToPlay::PickFruit:
            return "PickFruit";
        case AnimTypeToPlay::PickUp_1:
            return "PickUp_1";
        case AnimTypeToPlay::none:
        case AnimTypeToPlay::Talking:
            break;
    }
    return nullptr;
}

// Keeps a used trigger from being entered again. It switches off one collider; further ones on the
// object stay on.
void DisableFirstCollider(GameObject& o) {
    if (auto* collider = o.GetComponent<Collider>()) collider->SetEnabled(false);
}

void SetKinematic(GameObject* o, bool value) {
    if (o == nullptr) return;
    if (auto* body = o->GetComponent<Rigidbody>()) body->isKinematic = value;
}

void SetWallClipDistance(float distance) {
    if (auto* protector = Object::FindObjectOfType<WallClipProtector>())
        protector->closestDistance = distance;
}

// The character the GameManager has as current, which need not be the object this component sits
// on; null without a current player.
GameObject* CurrentCharacter(GameManager& gm) {
    VaroControllerManager::PlayableCharacters* player = gm.currentPlayer();
    return player != nullptr ? player->characterPrefab.Get() : nullptr;
}

void ShowControlButtons(bool val) {
    GameManager* gm = GameManager::instance.Get();
    if (gm == nullptr) return;
    if (VaroControllerManager::PlayableCharacters* player = gm->currentPlayer())
        player->ShowCharacterControlButtons(val);
}

ObjecttiveController* CurrentObjective(GameManager& gm) {
    LevelController* level = gm.currentLevelController.Get();
    return level != nullptr ? level->currentObjectiveController.Get() : nullptr;
}

}  // namespace

void CustomCharacterController::Awake() {
    instance = this;
}

void CustomCharacterController::Start() {
    // ispick is static and so shared by every instance. While it is true OnTriggerEnter does not
    // show the use button for a pickable, so a starting character clears it.
    ispick = false;
}

// Does nothing when the GameManager, its UI or the button is not there, so callers need no checks.
void CustomCharacterController::ShowUseButton(bool val) const {
    GameManager* gm = GameManager::instance.Get();
    UiController* ui = gm != nullptr ? gm->uiController.Get() : nullptr;
    Button* use = ui != nullptr ? ui->useButton.Get() : nullptr;
    if (use != nullptr) use->gameObject().SetActive(val);
}

// Names are tested before the Pickable tag, and the first match in the chain is the only one
// handled; CameraFarChange is tested apart from it. Parking, task, talking and destination points
// act on entry, the others wait for CallForPickUp.
void CustomCharacterController::OnTriggerEnter(Collider& other) {
    Debug::LogDebug("main");
    GameObject& trigger = other.gameObject();
    const std::string& name = trigger.name();
    auto* point = trigger.GetComponent<TriggerPoint>();

    if (name == "CameraFarChange") SetWallClipDistance(kNearCameraDistance);

    if (name == "ParkingTrigger") {
        DisableFirstCollider(trigger);
        trigger.SetActive(false);
        // The car is stopped twice over: its controller no longer drives it, and a kinematic body
        // is no longer moved by forces.
        if (auto* car = GetComponent<CarController>()) car->SetEnabled(false);
        SetKinematic(&gameObject(), true);
        Invoke("CheckForNextTask", 1);
    } else if (name == "TaskPoint") {
        SetKinematic(&gameObject(), true);
        DisableFirstCollider(trigger);
        trigger.SetActive(false);
        CheckForNextTask();
    } else if (name == "WaterOn") {
        if (point != nullptr) {
            tempObject = &trigger;
            Debug::LogDebug(trigger.name() + " (" + other.type().name + ")");
        }
        ShowUseButton(true);
    } else if (trigger.CompareTag("Pickable")) {
        // One object at a time: with something in hand, or without a TriggerPoint to describe the
        // task, the pickable is ignored and tempObject keeps its value.
        if (objectInHand || !canCarry || point == nullptr) return;
        tempObject = &trigger;
        // A second pickable entered while ispick is true has already replaced tempObject above, so
        // the latest one is used; the button is showing and needs no second call.
        if (ispick) return;
        ispick = true;
        ShowUseButton(true);
    } else if (name == "ClosePoint") {
        if (point == nullptr) return;
        tempObject = &trigger;
        ShowUseButton(true);
    } else if (name == "TalkingPoint") {
        GameManager* gm = GameManager::instance.Get();
        ObjecttiveController* objective = gm != nullptr ? CurrentObjective(*gm) : nullptr;
        if (point == nullptr || objective == nullptr || !objective->hasConversation) return;
        DisableFirstCollider(trigger);
        if (auto* conversation = objective->GetComponent<ConversationController>())
            conversation->AssingThisConversation();
        // gm cannot be null here: without it objective would be null and the branch would have
        // returned.
        GameObject* character = CurrentCharacter(*gm);
        Transform* look = point->lookAtPoint.Get();
        if (character != nullptr && look != nullptr) {
            character->transform().SetPosition(look->position());
            character->transform().SetRotation(look->rotation());
        }
    } else if (name == "DestinationPoint") {
        if (point == nullptr) return;
        DisableFirstCollider(trigger);
        if (GameManager* gm = GameManager::instance.Get()) {
            // The current character is frozen before the level is judged, so it does not walk on
            // from the destination.
            SetKinematic(CurrentCharacter(*gm), true);
            gm->CheckForLevelComplete();
        }
    } else if (name == "CodeMachine" || name == "Code") {
        tempObject = &trigger;
        ShowUseButton(true);
    }
}

void CustomCharacterController::OnTriggerExit(Collider& other) {
    GameObject& trigger = other.gameObject();
    const std::string& name = trigger.name();

    if (name == "ZooSoundOnOff") {
        if (GameObject* zoo = ZooSound.Get()) zoo->SetActive(false);
        GameManager* gm = Object::FindObjectOfType<GameManager>();
        if (gm != nullptr)
            if (auto* music = gm->GetComponent<AudioSource>()) music->SetEnabled(true);
    }
    if (name == "CameraFarChange") SetWallClipDistance(kFarCameraDistance);

    if (trigger.CompareTag("Pickable")) {
        // With an object in hand OnTriggerEnter takes no pickable, so there is nothing to undo,
        // and tempObject may belong to another kind of trigger.
        if (!objectInHand) {
            if (ispick) {
                StartRoutine(Wait());
                ShowUseButton(false);
            }
            tempObject.Reset();
        }
    } else if (name == "WaterOn") {
        tempObject.Reset();
        ShowUseButton(false);
    } else if (trigger.CompareTag("ClosePoint")) {
        ShowUseButton(false);
        tempObject.Reset();
    } else if (name == "Code") {
        tempObject.Reset();
        ShowUseButton(false);
    }

    if (name == "CodeMachine") {
        tempObject.Reset();
        ShowUseButton(false);
    }
}

Routine CustomCharacterController::Wait() {
    // ispick falls a tenth of a second after the pickable is left, not at once, which keeps the
    // button from flickering at the edge of the volume.
    co_await WaitForSeconds(0.1);
    ispick = false;
}

namespace {

// The bar for a task point's animation, where the point names what is happening.
void ShowTaskBar(const TriggerPoint& point) {
    TaskProgress* bar = TaskProgress::instance.Get();
    // The bar is given the same aimDuration that TASKEventENUM waits, so both end together.
    if (bar != nullptr && !point.waitText.empty()) bar->Begin(point.waitText, point.aimDuration);
}

}  // namespace

// Does nothing until a trigger has been noted. Only a character with ThirdPersonMovement starts a
// task; for another one the trigger is still hidden or its collider switched off. The tag tests do
// not return, so the object's name is looked at after them.
void CustomCharacterController::CallForPickUp() {
    GameObject* temp = tempObject.Get();
    if (temp == nullptr) return;
    const bool onFoot = GetComponent<ThirdPersonMovement>() != nullptr;
    auto* point = temp->GetComponent<TriggerPoint>();

    // The water is known by its tag here but by its name in OnTriggerEnter, so the object needs
    // both.
    if (temp->CompareTag("WaterOn")) {
        temp->SetActive(false);
        if (onFoot) {
            if (GameObject* running = nullWater.Get()) running->SetActive(true);
            if (GameObject* surface = waterSurface.Get()) surface->SetActive(true);
            if (TaskProgress* bar = TaskProgress::instance.Get())
                bar->Begin("Filling the bath", kWaterRunTime);
            // tempObject is left set on purpose of the wait: WaterWait reads it again to find the
            // washing task.
            StartRoutine(WaterWait());
        }
    }
    if (temp->CompareTag("Pickable")) {
        DisableFirstCollider(*temp);
        if (onFoot && point != nullptr) {
            ShowTaskBar(*point);
            StartRoutine(TASKEventENUM(point->lookAtPoint.Get(), point->animLayer, point->AnimType,
                                       point->aimDuration, point->updateNextTask));
        }
    }
    const std::string& name = temp->name();
    if (name == "ClosePoint") {
        DisableFirstCollider(*temp);
        if (onFoot && point != nullptr) {
            ShowTaskBar(*point);
            StartRoutine(TASKEventENUM(point->lookAtPoint.Get(), point->animLayer, point->AnimType,
                                       point->aimDuration, point->updateNextTask));
        }
        return;
    }
    if (name == "CodeMachine") {
        if (UiController* ui = UiController::instance.Get()) ui->QuickFadeIn();
        // The half second lets the fade begin before the keypad panel appears.
        Invoke("CodeEnteringEnable", 0.5f);
        return;
    }
    if (name == "Code") {
        Transform& code = temp->transform();
        // The child shown is the one at index 1, so a code object with a single child ends in the
        // warning.
        if (code.childCount() < 2) {
            Debug::LogWarning("CustomCharacterController: '" + temp->Path() +
                              "' has no second child to show; give the code object two");
            return;
        }
        code.GetChild(1)->gameObject().SetActive(true);
    }
}

// Turns the running water off after 13 s but leaves waterSurface on, then starts the washing task.
// tempObject is read only after the wait, because OnTriggerExit may have cleared it meanwhile; in
// that case no task follows. With an aimDuration of 5 the whole takes 18 s.
Routine CustomCharacterController::WaterWait() {
    co_await WaitForSeconds(kWaterRunTime);
    if (GameObject* running = nullWater.Get()) running->SetActive(false);
    GameObject* temp = tempObject.Get();
    if (temp == nullptr) co_return;
    if (auto* point = temp->GetComponent<TriggerPoint>()) {
        ShowTaskBar(*point);
        StartEvent(&temp->transform(), point->lookAtPoint.Get(), point->animLayer, point->AnimType,
                   point->aimDuration, point->updateNextTask);
    }
}

// Starts the task as a routine of its own, so the caller does not wait for the animation to end.
void CustomCharacterController::StartEvent(Transform*, Transform* lookAt, int animLayer,
                                           AnimTypeToPlay animType, float aimDuration,
                                           bool updateNextTask) {
    StartRoutine(TASKEventENUM(lookAt, animLayer, animType, aimDuration, updateNextTask));
}

// What is switched on before the wait is switched back after it: buttons, kinematic body, layer
// weight and animation. With an aimDuration of 5 and updateNextTask set, the object reaches the
// hand at 5 s, CheckForNextTask runs at 6 s and, if that finds no further task,
// CallForLevelComplete at 8 s. A type without an animator parameter still takes the full time.
Routine CustomCharacterController::TASKEventENUM(Transform* lookAtPoint, int animLayer,
                                                 AnimTypeToPlay animType, float aimDuration,
                                                 bool updateNextTask) {
    ShowControlButtons(false);
    SetKinematic(&gameObject(), true);
    // Task points were laid out with this turn: the y component of the look-at point's local
    // rotation, taken as degrees (so never more than one).
    if (lookAtPoint != nullptr) transform().Rotate({0, lookAtPoint->localRotation.y, 0});
    auto* animator = gameObject().GetComponentInChildren<Animator>(true);
    if (animator != nullptr) animator->SetLayerWeight(animLayer, 1);
    PlayAnimation(true, animType);

    co_await WaitForSeconds(aimDuration);

    SetKinematic(&gameObject(), false);
    // Looked up again because the animator found before the wait may be gone by now. lookAtPoint
    // is likewise a plain pointer and must not be used after the wait.
    animator = gameObject().GetComponentInChildren<Animator>(true);
    if (animator != nullptr) animator->SetLayerWeight(animLayer, 0);
    PlayAnimation(false, animType);
    ShowControlButtons(true);
    // Has to follow PlayAnimation(false): for a task of type Carry the order reversed would end
    // the carrying pose, and could hide the object, just after it was taken up.
    CheckForObjectToEnable();
    if (updateNextTask) Invoke("CheckForNextTask", 1);
}

// Returns the address of the field, not the object in it, so there are two ways to come up empty:
// null for a type with no field, and a field that refers to nothing. CheckForObjectToEnable allows
// for both.
Ref<GameObject>* CustomCharacterController::HandObjectFor(PickableObjectType type) {
    switch (type) {
        case PickableObjectType::breakFast:
            return &breakFast;
        case PickableObjectType::gold:
            return &goldBar;
        case PickableObjectType::briefcase:
            return &briefCase;
        case PickableObjectType::babiesdirty:
            return &babiesdirty;
        case PickableObjectType::babiesclean:
            return &babiesclean;
        case PickableObjectType::toyPlane:
            return &toyPlane;
        case PickableObjectType::basketBall:
            return &basketBall;
        case PickableObjectType::burgerTray:
            return &burgerTray;
        case PickableObjectType::soappickup:
            return &soappickup;
        case PickableObjectType::toys:
            return &toys;
        case PickableObjectType::milk:
            return &milk;
        case PickableObjectType::carton:
            return &carton;
        case PickableObjectType::Bear_toy:
            return &Bear_toy;
        case PickableObjectType::Plane_toy:
            return &Plane_toy;
        case PickableObjectType::Bus_toy:
            return &Bus_toy;
        case PickableObjectType::none:
        case PickableObjectType::toy4:
            break;
    }
    return nullptr;
}

// Swaps the object in the world for its counterpart in the hand. The world object disappears even
// when there is no counterpart. Setting objectInHand makes OnTriggerEnter refuse further
// pickables, and clearing tempObject makes a second call do nothing.
void CustomCharacterController::CheckForObjectToEnable() {
    GameObject* temp = tempObject.Get();
    if (temp == nullptr) return;
    temp->SetActive(false);
    auto* point = temp->GetComponent<TriggerPoint>();
    Ref<GameObject>* field = point != nullptr ? HandObjectFor(point->objectType) : nullptr;
    if (GameObject* hand = field != nullptr ? field->Get() : nullptr) {
        objectInHand = hand;
        hand->SetActive(true);
        // point is not null here, since hand was found through it. A briefcase is held without the
        // Carry pose.
        if (point->objectType != PickableObjectType::briefcase && canCarry)
            PlayAnimation(true, AnimTypeToPlay::Carry);
    }
    tempObject.Reset();
}

// Carry does more than set its parameter: with haveObjectinHand set, the held object is shown and
// hidden along with the pose. objectInHand itself is kept, so CarryingActive(false) followed by
// CarryingActive(true) brings the same object back.
void CustomCharacterController::PlayAnimation(bool val, AnimTypeToPlay animType) {
    const char* parameter = ParameterOf(animType);
    if (parameter == nullptr) return;
    if (auto* animator = gameObject().GetComponentInChildren<Animator>(true))
        animator->SetBool(parameter, val);
    if (animType != AnimTypeToPlay::Carry || !haveObjectinHand) return;
    if (GameObject* held = objectInHand.Get()) held->SetActive(val);
}

void CustomCharacterController::CarryingActive(bool val) {
    if (canCarry) PlayAnimation(val, AnimTypeToPlay::Carry);
}

// Level completion is tried 2 s later when CheckTaskObjectives returns false. Invoke takes the
// method's name as a string, so renaming a method called this way means changing the string as
// well, which the compiler cannot check.
void CustomCharacterController::CheckForNextTask() {
    GameManager* gm = GameManager::instance.Get();
    if (gm != nullptr && !gm->CheckTaskObjectives()) Invoke("CallForLevelComplete", 2);
}

void CustomCharacterController::CallForLevelComplete() {
    if (GameManager* gm = GameManager::instance.Get()) gm->CheckForLevelComplete();
}

void CustomCharacterController::CodeEnteringEnable() {
    GameManager* gm = GameManager::instance.Get();
    LevelController* level = gm != nullptr ? gm->currentLevelController.Get() : nullptr;
    if (level == nullptr) return;
    const int index = level->currentObjective;
    // With three objectives the indexes 0 to 2 pass; 3 is logged instead of being read past the
    // end.
    if (index < 0 || index >= int(level->objectivesForThisLevel.size())) {
        Debug::LogWarning("CustomCharacterController: objective " + std::to_string(index) +
                          " is past the level's objectives; no keypad to open");
        return;
    }
    GameObject* objective = level->objectivesForThisLevel[size_t(index)].Get();
    auto* controller =
        objective != nullptr ? objective->GetComponent<ObjecttiveController>() : nullptr;
    GameObject* panel = controller != nullptr ? controller->CodePanel.Get() : nullptr;
    // An empty objective slot, an objective without its controller and an unset CodePanel all end
    // here.
    if (panel == nullptr) {
        Debug::LogWarning("CustomCharacterController: objective " + std::to_string(index) +
                          " has no CodePanel to open");
        return;
    }
    panel->SetActive(true);
}

void CustomCharacterController::Register(Registry& r) {
    r.Enum<AnimTypeToPlay>("AnimTypeToPlay", {{"none", AnimTypeToPlay::none},
                                              {"TaskUp", AnimTypeToPlay::TaskUp},
                                              {"TaskDown", AnimTypeToPlay::TaskDown},
                                              {"Carry", AnimTypeToPlay::Carry},
                                              {"Talking", AnimTypeToPlay::Talking},
                                              {"PickFruit", AnimTypeToPlay::PickFruit},
                                              {"PickUp_1", AnimTypeToPlay::PickUp_1}});
    // none and toy4 are accepted as values, but HandObjectFor has no field for them: such a
    // pickable vanishes and nothing appears in the hand.
    r.Enum<PickableObjectType>("PickableObjectType",
                               {{"none", PickableObjectType::none},
                                {"breakFast", PickableObjectType::breakFast},
                                {"gold", PickableObjectType::gold},
                                {"briefcase", PickableObjectType::briefcase},
                                {"babiesdirty", PickableObjectType::babiesdirty},
                                {"babiesclean", PickableObjectType::babiesclean},
                                {"toyPlane", PickableObjectType::toyPlane},
                                {"basketBall", PickableObjectType::basketBall},
                                {"burgerTray", PickableObjectType::burgerTray},
                                {"soappickup", PickableObjectType::soappickup},
                                {"toys", PickableObjectType::toys},
                                {"milk", PickableObjectType::milk},
                                {"carton", PickableObjectType::carton},
                                {"Bear_toy", PickableObjectType::Bear_toy},
                                {"Plane_toy", PickableObjectType::Plane_toy},
                                {"Bus_toy", PickableObjectType::Bus_toy},
                                {"toy4", PickableObjectType::toy4}});
    using C = CustomCharacterController;
    // The strings are separate from the members, so renaming a member does not rename its entry.
    // ispick goes through a getter and a setter because the address of a static member is not a
    // pointer to member, which is what Field is given for the others.
    r.Class<C>("CustomCharacterController")
        .Base<Behaviour>()
        .Property("ispick", &C::GetIspick, &C::SetIspick)
        .Field("canCarry", &C::canCarry)
        .Field("haveObjectinHand", &C::haveObjectinHand)
        .Field("objectInHand", &C::objectInHand)
        .Field("goldBar", &C::goldBar)
        .Field("briefCase", &C::briefCase)
        .Field("babiesdirty", &C::babiesdirty)
        .Field("babiesclean", &C::babiesclean)
        .Field("breakFast", &C::breakFast)
        .Field("toyPlane", &C::toyPlane)
        .Field("basketBall", &C::basketBall)
        .Field("burgerTray", &C::burgerTray)
        .Field("soappickup", &C::soappickup)
        .Field("toys", &C::toys)
        .Field("milk", &C::milk)
        .Field("carton", &C::carton)
        .Field("tempObject", &C::tempObject)
        .Field("ZooSound", &C::ZooSound)
        .Field("Bear_toy", &C::Bear_toy)
        .Field("Plane_toy", &C::Plane_toy)
        .Field("Bus_toy", &C::Bus_toy)
        .Field("nullWater", &C::nullWater)
        .Field("waterSurface", &C::waterSurface)
        .Method("CallForPickUp", &C::CallForPickUp)
        .Method("CheckForObjectToEnable", &C::CheckForObjectToEnable)
        .Method("CarryingActive", &C::CarryingActive)
        .Method("CheckForNextTask", &C::CheckForNextTask)
        .Method("CallForLevelComplete", &C::CallForLevelComplete)
        .Method("CodeEnteringEnable", &C::CodeEnteringEnable)
        .Method("Wait", &C::Wait)
        .Method("WaterWait", &C::WaterWait);
    // These two belong to the class and not to an object, so they are registered apart from the
    // fields.
    r.Static(instance);
    r.Static(ispick);
}
