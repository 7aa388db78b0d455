#pragma once
// The volume in front of one or two doors. While the player stands in it the HUD's door button
// shows and belongs to this trigger (the last volume entered owns it); pressing it swings the
// doors open. Leaving stops any swing and closes them from where they stand.

#include "platform/Behaviour.h"
#include "platform/Math.h"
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

    // No door of this volume stands open wide enough to walk through: each of them less than
    // halfway open. A volume without doors is never shut.
    bool Shut() const;
    // Whether `a` and `b` lie on opposite sides of the doorway: the vertical plane through the
    // hinges of the two doors, or with one door through its hinge across the volume's forward.
    bool Separates(const Vector3& a, const Vector3& b) const;

    static void Register(Registry& r);
};
