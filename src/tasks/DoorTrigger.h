#pragma once
// The volume in front of one or two doors. While the player stands in it the HUD's door button
// shows and belongs to this trigger (the last volume entered owns it); pressing it swings the
// doors open. Leaving stops any swing and closes them from where they stand.

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "tasks/Door.h"

class Collider;
class Registry;

class DoorTrigger : public Behaviour {
public:
    // The most recently created door trigger.
    static inline Ref<DoorTrigger> instance;

    // Either may be empty.
    Ref<Door> Door_1;
    Ref<Door> Door_2;

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // Both openings run side by side on this trigger.
    void DoorOpenOnButtonClick();

    static void Register(Registry& r);
};
