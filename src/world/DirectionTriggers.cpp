/*
 * Deactivates its whole object when a "Player" collider enters; nothing here activates it again.
 */
#include "world/DirectionTriggers.h"

#include "platform/Physics.h"
#include "platform/Registry.h"

void DirectionTriggers::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag("Player")) gameObject().SetActive(false);
}

void DirectionTriggers::Register(Registry& r) {
    r.Class<DirectionTriggers>("DirectionTriggers").Base<Behaviour>();
}
