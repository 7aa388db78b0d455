/*
 * Blinks a text object from a repeating half-second timer that applies a flag and then flips it.
 */
#include "world/WrongWayAlert.h"

#include "platform/Registry.h"

void WrongWayAlert::Start() {
    InvokeRepeating("colorChange", 0.5f, 0.5f);
}

void WrongWayAlert::colorChange() {
    // The flag is applied before it is flipped and starts false, so the call at 0.5 s hides the
    // text and the one at 1.0 s shows it.
    if (AlertText) AlertText->SetActive(isOn);
    isOn = !isOn;
}

void WrongWayAlert::Register(Registry& r) {
    r.Class<WrongWayAlert>("WrongWayAlert")
        .Base<Behaviour>()
        .Field("AlertText", &WrongWayAlert::AlertText)
        .Method("colorChange", &WrongWayAlert::colorChange);
}
