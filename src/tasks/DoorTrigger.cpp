/*
 * Lends the shared HUD button to the trigger the player is in and runs the doors' swings as its
 * own routines. Entering binds the button, pressing it opens the doors, and leaving hides it and
 * closes them.
 */
#include "tasks/DoorTrigger.h"

#include "hud/UiController.h"
#include "platform/Physics.h"
#include "platform/Registry.h"

namespace {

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
    // Removing the old listeners keeps an earlier trigger's doors from opening too, and keeps
    // repeated entries from stacking handlers.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([self = Ref<DoorTrigger>(this)] {
        if (DoorTrigger* trigger = self.Get()) trigger->DoorOpenOnButtonClick();
    });
}

void DoorTrigger::DoorOpenOnButtonClick() {
    if (Door* door = Door_1.Get()) StartRoutine(door->Open());
    if (Door* door = Door_2.Get()) StartRoutine(door->Open());
    // Hiding the button stops a second press from starting another pair of swings.
    if (Button* button = DoorButton()) button->gameObject().SetActive(false);
}

void DoorTrigger::OnTriggerExit(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (Button* button = DoorButton()) button->gameObject().SetActive(false);
    // Openings must stop before closing starts, or both would change the same door's yaw in
    // opposite directions.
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
