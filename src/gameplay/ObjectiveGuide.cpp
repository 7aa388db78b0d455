/*
 * Update makes the choice afresh each frame: PickTarget returns one marker or none, and that
 * result drives the marker system, the highlight and the arrow together. PickTarget first rules
 * out moments without guidance, then keeps the markers below the running level, takes the nearest
 * that CanBeDoneNow accepts, and last lets a shut door in between replace it. Between frames only
 * shownHighlight_ is remembered, so that the previous highlight can be switched off. The helpers
 * in the unnamed namespace only read the scene.
 */
#include "gameplay/ObjectiveGuide.h"

#include <limits>
#include <vector>

#include "characters/CustomCharacterController.h"
#include "characters/TriggerPoint.h"
#include "characters/VaroControllerManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelController.h"
#include "hud/UiController.h"
#include "kit/Kit.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "tasks/Cooking_controller.h"
#include "tasks/DoorTrigger.h"
#include "tasks/StoneController.h"
#include "world/Direction_Arroq.h"

namespace {

// The arrow floats just over the ground so the player's own body does not hide it.
constexpr float kArrowHeight = 0.15f;

// The walk starts at the object itself, so an object counts as being under itself.
bool IsUnder(const GameObject& object, const GameObject& ancestor) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

// A volume that has been used up switches its colliders off; an object without any is a
// place or a thing to walk to.
bool HasLiveCollider(const GameObject& object) {
    bool any = false;
    for (const auto& c : object.components())
        if (auto* collider = ComponentAs<Collider>(c.get())) {
            if (collider->enabled()) return true;
            any = true;
        }
    return !any;
}

// Slots are matched by name, not by identity, so any held object with a free slot's name fits. An
// empty slot reference is skipped.
bool TakesHeldObject(const StoneController& point, const GameObject* held) {
    if (!held) return false;
    for (size_t i = 0; i < point.objectsToPlace.size(); ++i) {
        const GameObject* slot = point.objectsToPlace[i].Get();
        // isOccupied may be shorter than objectsToPlace, and a slot past its end counts as free:
        // with three slots and one entry, slots 1 and 2 are free. The bounds test has to come
        // before the read.
        bool occupied = i < point.isOccupied.size() && point.isOccupied[i];
        if (slot && !occupied && slot->name() == held->name()) return true;
    }
    return false;
}

// The first kind that matches decides and the later tests are not reached; an object of no special
// kind passes once its marker guides and its colliders allow it.
bool CanBeDoneNow(const NavigationMarker& marker, const CustomCharacterController* hands) {
    if (!marker.guides) return false;
    const GameObject& object = marker.gameObject();
    if (!HasLiveCollider(object) || object.GetComponent<DoorTrigger>()) return false;
    const GameObject* held = hands ? hands->objectInHand.Get() : nullptr;
    if (const auto* point = object.GetComponent<StoneController>())
        return TakesHeldObject(*point, held);
    if (object.CompareTag("Pickable") && object.GetComponent<TriggerPoint>())
        return hands && hands->canCarry && !held;
    if (object.name() == "Code") {
        const Transform* note =
            object.transform().childCount() > 1 ? object.transform().GetChild(1) : nullptr;
        // A missing second child counts as unread, so the marker stays available.
        return !note || !note->gameObject().activeSelf();
    }
    if (const auto* cooking = object.GetComponent<Cooking_controller>()) {
        const GameObject* button = cooking->taskbtn.Get();
        return button && button->activeSelf();
    }
    return true;
}

}  // namespace

void ObjectiveGuide::Awake() {
    // A system assigned beforehand is kept. If this object has none either, Update returns at once
    // each frame.
    if (!markerSystem) markerSystem = GetComponent<NavigationMarkerSystem>();
}

void ObjectiveGuide::Update() {
    NavigationMarkerSystem* system = markerSystem.Get();
    if (!system) return;
    NavigationMarker* target = PickTarget();
    system->SetTarget(target);
    GameObject* highlight = target ? target->highlight.Get() : nullptr;
    // Only a change of highlight hides the old one, so two targets sharing a highlight keep it
    // lit. Without a target the new value is null, which hides and forgets the last one.
    if (highlight != shownHighlight_.Get()) {
        SetActive(shownHighlight_, false);
        shownHighlight_ = highlight;
    }
    // Tested every frame, so a highlight that something else switched off comes back while its
    // marker is still the target.
    if (highlight && !highlight->activeSelf()) highlight->SetActive(true);
    ShowArrow(target);
}

void ObjectiveGuide::ShowArrow(const NavigationMarker* target) {
    Direction_Arroq* pointer = arrow.Get();
    if (!pointer) return;
    const NavigationMarkerSystem* system = markerSystem.Get();
    const Transform* player = system ? system->playerController.Get() : nullptr;
    GameObject& shown = pointer->gameObject();
    // On foot only: a car hides it and the first-person view would look down on it.
    if (!target || !player || !player->gameObject().GetComponent<ThirdPersonMovement>()) {
        if (shown.activeSelf()) shown.SetActive(false);
        return;
    }
    if (!shown.activeSelf()) shown.SetActive(true);
    pointer->_target = &target->transform();
    Vector3 at = player->position();
    pointer->transform().SetPosition({at.x, at.y + kArrowHeight, at.z});
}

NavigationMarker* ObjectiveGuide::PickTarget() const {
    const NavigationMarkerSystem* system = markerSystem.Get();
    GameManager* manager = GameManager::instance.Get();
    // Frozen time gives no target, and Update then also hides the highlight and the arrow.
    if (!system || !manager || Time::timeScale() == 0) return nullptr;
    const Transform* player = system->playerController.Get();
    if (!player || !system->playerCamera) return nullptr;
    const LevelController* level = manager->currentLevelController.Get();
    if (!level) return nullptr;
    if (const UiController* ui = manager->uiController.Get()) {
        const GameObject* controls = ui->PlayerControlsObj.Get();
        if (ui->isObjectivePanelActive || (controls && !controls->activeSelf())) return nullptr;
    }
    const CustomCharacterController* hands =
        player->gameObject().GetComponent<CustomCharacterController>();
    const Vector3 playerAt = player->position();
    std::vector<NavigationMarker*> markers = FindObjectsOfType<NavigationMarker>();
    std::erase_if(markers, [level](const NavigationMarker* marker) {
        return !IsUnder(marker->gameObject(), level->gameObject());
    });
    auto distanceTo = [&](const NavigationMarker& marker) {
        Vector3 d = marker.transform().position() - playerAt;
        // Squared ground distance: the order is the same without a square root, and height is
        // ignored. A marker 3 and 4 units away along x and z gives 25, whatever floor it is on.
        return d.x * d.x + d.z * d.z;
    };
    NavigationMarker* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (NavigationMarker* marker : markers) {
        if (!CanBeDoneNow(*marker, hands)) continue;
        float distance = distanceTo(*marker);
        // The strict comparison keeps the first marker found when two are equally far.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = marker;
        }
    }
    if (!best) return nullptr;
    NavigationMarker* door = nullptr;
    float doorDistance = std::numeric_limits<float>::max();
    const Vector3 targetAt = best->transform().position();
    // CanBeDoneNow refuses door triggers, so doors are looked at only here, once a target exists.
    // The one nearest the player wins, not the one nearest the target: of two shut doors in the
    // way at squared distances 4 and 36, the first is shown until it no longer counts as shut.
    for (NavigationMarker* marker : markers) {
        const auto* trigger = marker->gameObject().GetComponent<DoorTrigger>();
        if (!marker->guides || !trigger || !trigger->Shut()) continue;
        if (!trigger->Separates(playerAt, targetAt)) continue;
        float distance = distanceTo(*marker);
        if (distance < doorDistance) {
            doorDistance = distance;
            door = marker;
        }
    }
    return door ? door : best;
}

void ObjectiveGuide::Register(Registry& r) {
    r.Class<ObjectiveGuide>("ObjectiveGuide")
        .Base<Behaviour>()
        .Field("markerSystem", &ObjectiveGuide::markerSystem)
        .Field("arrow", &ObjectiveGuide::arrow);
}
