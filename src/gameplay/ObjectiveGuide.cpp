#include "gameplay/ObjectiveGuide.h"

#include <limits>

#include "characters/CustomCharacterController.h"
#include "characters/TriggerPoint.h"
#include "characters/VaroControllerManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelController.h"
#include "hud/UiController.h"
#include "platform/Kit.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "tasks/Cooking_controller.h"
#include "tasks/StoneController.h"

namespace {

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

bool TakesHeldObject(const StoneController& point, const GameObject* held) {
    if (!held) return false;
    for (size_t i = 0; i < point.objectsToPlace.size(); ++i) {
        const GameObject* slot = point.objectsToPlace[i].Get();
        bool occupied = i < point.isOccupied.size() && point.isOccupied[i];
        if (slot && !occupied && slot->name() == held->name()) return true;
    }
    return false;
}

bool CanBeDoneNow(const NavigationMarker& marker, const CustomCharacterController* hands) {
    if (!marker.guides) return false;
    const GameObject& object = marker.gameObject();
    if (!HasLiveCollider(object)) return false;
    const GameObject* held = hands ? hands->objectInHand.Get() : nullptr;
    if (const auto* point = object.GetComponent<StoneController>())
        return TakesHeldObject(*point, held);
    if (object.CompareTag("Pickable") && object.GetComponent<TriggerPoint>())
        return hands && hands->canCarry && !held;
    if (object.name() == "Code") {
        const Transform* note =
            object.transform().childCount() > 1 ? object.transform().GetChild(1) : nullptr;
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
    if (!markerSystem) markerSystem = GetComponent<NavigationMarkerSystem>();
}

void ObjectiveGuide::Update() {
    if (NavigationMarkerSystem* system = markerSystem.Get()) system->SetTarget(PickTarget());
}

NavigationMarker* ObjectiveGuide::PickTarget() const {
    const NavigationMarkerSystem* system = markerSystem.Get();
    GameManager* manager = GameManager::instance.Get();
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
    NavigationMarker* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (NavigationMarker* marker : FindObjectsOfType<NavigationMarker>()) {
        if (!IsUnder(marker->gameObject(), level->gameObject())) continue;
        if (!CanBeDoneNow(*marker, hands)) continue;
        Vector3 d = marker->transform().position() - playerAt;
        float distance = d.x * d.x + d.z * d.z;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = marker;
        }
    }
    return best;
}

void ObjectiveGuide::Register(Registry& r) {
    r.Class<ObjectiveGuide>("ObjectiveGuide")
        .Base<Behaviour>()
        .Field("markerSystem", &ObjectiveGuide::markerSystem);
}
