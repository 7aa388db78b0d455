/*
 * Moves the player along a chain of trigger volumes in which each one switches on its successor,
 * until one with no NextOn ends it.
 */
#include "hud/CheckPoint.h"

#include "platform/Physics.h"
#include "platform/Registry.h"

void CheckPoint::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (NextOn) NextOn->SetActive(true);
    gameObject().SetActive(false);
}

void CheckPoint::Register(Registry& r) {
    r.Class<CheckPoint>("CheckPoint").Base<Behaviour>().Field("NextOn", &CheckPoint::NextOn);
}
