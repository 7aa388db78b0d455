/*
 * Runs a placement point from entry to finished objective. Entering the volume stores the player
 * and may show the drop button; CheckForObject then matches the held object to a slot by name,
 * updates the slot, the flags and the counter, and clears the hand. Filling the last slot
 * schedules CheckForTask, which needs the stored player again. isOccupied runs parallel to
 * objectsToPlace, so an index means the same slot in both, and Start has to size it before a press
 * can place anything.
 */
#include "tasks/StoneController.h"

#include <string>
#include <string_view>

#include "characters/CustomCharacterController.h"
#include "hud/UiController.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Registry.h"

namespace {

// One row of the release table. `hand` is a pointer to a member, so the constant table can name a
// field of the controller without having one; CheckForObject applies it to the current player's
// controller.
struct Release {
    std::string_view name;
    Ref<GameObject> CustomCharacterController::*hand;
    bool endsCarry;
};

// The slot names that release a hand object, the hand object hidden and whether the carry
// pose ends with it (the briefcase is carried without one).
constexpr Release kReleases[] = {
    {"Gold", &CustomCharacterController::goldBar, true},
    {"toyPlane", &CustomCharacterController::toyPlane, true},
    {"basketBall", &CustomCharacterController::basketBall, true},
    {"burgerTray", &CustomCharacterController::burgerTray, true},
    {"toys", &CustomCharacterController::toys, true},
    {"milk", &CustomCharacterController::milk, true},
    {"soappickup", &CustomCharacterController::soappickup, true},
    {"babiesdirty", &CustomCharacterController::babiesdirty, true},
    {"babiesclean", &CustomCharacterController::babiesclean, true},
    {"BriefCase", &CustomCharacterController::briefCase, false},
    {"breakfast", &CustomCharacterController::breakFast, true},
    {"carton", &CustomCharacterController::carton, true},
    {"Bear_toy", &CustomCharacterController::Bear_toy, true},
    {"Plane_toy", &CustomCharacterController::Plane_toy, true},
    {"Bus_toy", &CustomCharacterController::Bus_toy, true},
};

// Does nothing when there is no UiController or it has no drop button.
void ShowDropButton(bool val) {
    UiController* ui = UiController::instance.Get();
    Button* drop = ui != nullptr ? ui->dropBtn.Get() : nullptr;
    if (drop != nullptr) drop->gameObject().SetActive(val);
}

}  // namespace

void StoneController::Awake() {
    instance = this;
}

// An empty entry keeps its index and its flag, so the later slots still line up with isOccupied;
// it only drops out of SlotCount. With three entries and one empty, two placements finish the
// point.
void StoneController::Start() {
    isOccupied.assign(objectsToPlace.size(), false);
    for (size_t i = 0; i < objectsToPlace.size(); ++i) {
        if (GameObject* o = objectsToPlace[i].Get()) {
            o->SetActive(false);
            continue;
        }
        Debug::LogWarning("StoneController '" + gameObject().name() + "': slot " +
                          std::to_string(i) +
                          " of objectsToPlace is not set; the point fills without it");
    }
}

int StoneController::SlotCount() const {
    int count = 0;
    for (const Ref<GameObject>& slot : objectsToPlace) count += slot ? 1 : 0;
    return count;
}

void StoneController::OnTriggerEnter(Collider& other) {
    GameObject& entering = other.gameObject();
    if (!entering.CompareTag("Player")) return;
    // Stored even when the character cannot carry, since CheckForTask needs the player too.
    // canCarry is read here on entry only; a change while the player stands inside does not show
    // the button from this class.
    currentPlayer = &entering;
    auto* controller = entering.GetComponent<CustomCharacterController>();
    if (controller != nullptr && controller->canCarry) ShowDropButton(true);
}

void StoneController::OnTriggerExit(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    currentPlayer.Reset();
    ShowDropButton(false);
}

void StoneController::CheckForObject() {
    GameObject* player = currentPlayer.Get();
    auto* controller =
        player != nullptr ? player->GetComponent<CustomCharacterController>() : nullptr;
    if (controller == nullptr) return;
    GameObject* held = controller->objectInHand.Get();
    if (held == nullptr) return;
    // The second bound makes a press before Start a no-op, because isOccupied is still empty then.
    for (size_t i = 0; i < objectsToPlace.size() && i < isOccupied.size(); ++i) {
        GameObject* slot = objectsToPlace[i].Get();
        // Two slots may share a name: with slots Gold, Gold, milk, the first Gold press fills
        // index 0, the next one index 1.
        if (slot == nullptr || isOccupied[i] || slot->name() != held->name()) continue;
        slot->SetActive(true);
        ++counter;
        isOccupied[i] = true;
        CustomCharacterController::ispick = false;
        // A held object whose name has no row still fills its slot, but its hand model and the
        // carry pose stay as they are, so a new kind of hand object needs a row in kReleases.
        for (const Release& release : kReleases) {
            if (release.name != held->name()) continue;
            if (release.endsCarry) controller->CarryingActive(false);
            if (GameObject* hand = (controller->*release.hand).Get()) hand->SetActive(false);
        }
        // Must follow the loop's use of `held`; with the hand empty, another press returns early.
        controller->objectInHand.Reset();
        ShowDropButton(false);
        // SlotCount is taken afresh on each press, and >= still finishes the round if fewer slots
        // are set than were filled. The flags stay true after the reset, so later presses find no
        // free slot.
        if (counter >= SlotCount()) {
            counter = 0;
            // The method is named by a string, which the compiler does not check; a rename has to
            // change it here too.
            Invoke("CheckForTask", 0.1f);
        }
        return;
    }
}

// Looks the player up again, because an exit during the 0.1 s delay clears currentPlayer.
void StoneController::CheckForTask() {
    GameObject* player = currentPlayer.Get();
    if (player == nullptr) {
        Debug::Log("StoneController '" + gameObject().name() +
                   "': every slot is filled but the player has left; the objective waits");
        return;
    }
    if (auto* controller = player->GetComponent<CustomCharacterController>())
        controller->CheckForNextTask();
}

void StoneController::CheckIfAllObjectsPlaced() {
    for (size_t i = 0; i < isOccupied.size(); ++i)
        if (isOccupied[i] && counter == SlotCount()) UnlockHiddenObject();
}

// Replaces the placed slot objects with UnlockedObject. Flags and counter are left alone.
void StoneController::UnlockHiddenObject() {
    if (GameObject* unlocked = UnlockedObject.Get()) unlocked->SetActive(true);
    for (const Ref<GameObject>& slot : objectsToPlace)
        if (GameObject* o = slot.Get()) o->SetActive(false);
}

// The ReadOnly entries go through the private accessors, so the placement state is exposed without
// a setter.
void StoneController::Register(Registry& r) {
    r.Class<StoneController>("StoneController")
        .Base<Behaviour>()
        .Field("objectsToPlace", &StoneController::objectsToPlace)
        .ReadOnly("isOccupied", &StoneController::occupied)
        .Field("UnlockedObject", &StoneController::UnlockedObject)
        .ReadOnly("currentPlayer", &StoneController::player)
        .ReadOnly("counter", &StoneController::placed)
        .Method("CheckForObject", &StoneController::CheckForObject)
        .Method("CheckForTask", &StoneController::CheckForTask)
        .Method("CheckIfAllObjectsPlaced", &StoneController::CheckIfAllObjectsPlaced)
        .Method("UnlockHiddenObject", &StoneController::UnlockHiddenObject);
    r.Static(instance);
}
