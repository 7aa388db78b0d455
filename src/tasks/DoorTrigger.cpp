/*
 * Links the player's presence in a volume to the HUD's door button and to the swings of up to two
 * doors. Entering binds the button, pressing it starts the opening routines here, and leaving
 * replaces them with closing ones. Shut and Separates only read the doors' state and positions.
 */
#include "tasks/DoorTrigger.h"

#include "hud/UiController.h"
#include "platform/Physics.h"
#include "platform/Registry.h"

namespace {

// Halfway between a closed door and one opened a quarter turn.
constexpr float kWalkThroughAngle = 45;

Button* DoorButton() {
    UiController* ui = UiController::instance.Get();
    return ui != nullptr ? ui->doorOpenBtn.Get() : nullptr;
}

}  // namespace

void DoorTrigger::Awake() {
    instance = this;
}

void DoorTrigger::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    Button* button = DoorButton();
    if (button == nullptr) return;
    button->gameObject().SetActive(true);
    // The button is shared between volumes; without this, one press would also open the doors of
    // volumes entered earlier.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([self = Ref<DoorTrigger>(this)] {
        if (DoorTrigger* trigger = self.Get()) trigger->DoorOpenOnButtonClick();
    });
}

void DoorTrigger::DoorOpenOnButtonClick() {
    if (Door* door = Door_1.Get()) StartRoutine(door->Open());
    if (Door* door = Door_2.Get()) StartRoutine(door->Open());
    if (Button* button = DoorButton()) button->gameObject().SetActive(false);
}

bool DoorTrigger::Shut() const {
    const Door* first = Door_1.Get();
    const Door* second = Door_2.Get();
    if (!first && !second) return false;
    // Empty slots are skipped: a lone door at 44 degrees counts as shut, at 45 it does not.
    for (const Door* door : {first, second})
        if (door && door->openAngle() >= kWalkThroughAngle) return false;
    return true;
}

bool DoorTrigger::Separates(const Vector3& a, const Vector3& b) const {
    const Door* first = Door_1.Get();
    const Door* second = Door_2.Get();
    Vector3 origin = transform().position();
    Vector3 across = transform().forward();
    if (first && second) {
        Vector3 hinges = second->transform().position() - first->transform().position();
        // The hinge line turned a quarter in the ground plane. Hinges at (0,0,0) and (2,0,0) give
        // (0,0,-2), so points at z 1 and z -1 score -2 and 2 and are separated.
        across = {hinges.z, 0, -hinges.x};
        origin = first->transform().position();
    } else if (const Door* door = first ? first : second) {
        origin = door->transform().position();
    }
    auto side = [&](const Vector3& p) {
        return (p.x - origin.x) * across.x + (p.z - origin.z) * across.z;
    };
    // A point exactly on the plane scores 0 and is separated from nothing.
    return side(a) * side(b) < 0;
}

void DoorTrigger::OnTriggerExit(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (Button* button = DoorButton()) button->gameObject().SetActive(false);
    // Must come before the closing starts: an opening still running would step the same yaw the
    // other way.
    StopAllRoutines();
    if (Door* door = Door_1.Get()) StartRoutine(door->Close());
    if (Door* door = Door_2.Get()) StartRoutine(door->Close());
}

void DoorTrigger::Register(Registry& r) {
    r.Class<DoorTrigger>("DoorTrigger")
        .Base<Behaviour>()
        .Field("Door_1", &DoorTrigger::Door_1)
        .Field("Door_2", &DoorTrigger::Door_2)
        .Method("DoorOpenOnButtonClick", &DoorTrigger::DoorOpenOnButtonClick);
    r.Static(instance);
}
