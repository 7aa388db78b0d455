/*
 * Reacts to a "Hand" collider by switching two lists of objects and then its own object. Colliders
 * with other tags are ignored.
 */
#include "tasks/Objects_Handler.h"

#include "platform/Physics.h"
#include "platform/Registry.h"

void Objects_Handler::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Hand")) return;
    for (const Ref<GameObject>& o : Active_obj)
        if (GameObject* target = o.Get()) target->SetActive(true);
    for (const Ref<GameObject>& o : deactive_obj)
        if (GameObject* target = o.Get()) target->SetActive(false);
    // Comes last, so this object ends up inactive even if Active_obj contains it. Nothing here
    // turns it back on.
    gameObject().SetActive(false);
}

void Objects_Handler::Register(Registry& r) {
    r.Class<Objects_Handler>("Objects_Handler")
        .Base<Behaviour>()
        .Field("objectName", &Objects_Handler::objectName)
        .Field("objectivemsg", &Objects_Handler::objectivemsg)
        .Field("Active_obj", &Objects_Handler::Active_obj)
        .Field("deactive_obj", &Objects_Handler::deactive_obj);
}
