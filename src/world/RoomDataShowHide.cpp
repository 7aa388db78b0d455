/*
 * Switches a list of objects on when something tagged Player enters the trigger and off when it
 * leaves. Until the first crossing the objects keep the state they were placed in.
 */
#include "world/RoomDataShowHide.h"

#include "platform/Physics.h"
#include "platform/Registry.h"

void RoomDataShowHide::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag("Player")) Show(true);
}

void RoomDataShowHide::OnTriggerExit(Collider& other) {
    if (other.gameObject().CompareTag("Player")) Show(false);
}

// Empty slots in the list are skipped, so one unset reference does not stop the rest.
void RoomDataShowHide::Show(bool value) {
    for (const Ref<GameObject>& object : showObjects)
        if (object) object->SetActive(value);
}

void RoomDataShowHide::Register(Registry& r) {
    r.Class<RoomDataShowHide>("RoomDataShowHide")
        .Base<Behaviour>()
        .Field("showObjects", &RoomDataShowHide::showObjects);
}
