/*
 * Filters trigger contacts by tag and passes each match to the event for entering, staying or
 * leaving. Other objects are ignored.
 */
#include "tasks/ItemTrigger.h"

#include "platform/Physics.h"

void ItemTrigger::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag(TargetTag)) OnTriggerEnterEvent.Invoke();
}

void ItemTrigger::OnTriggerStay(Collider& other) {
    if (other.gameObject().CompareTag(TargetTag)) OnTriggerStayEvent.Invoke();
}

void ItemTrigger::OnTriggerExit(Collider& other) {
    if (other.gameObject().CompareTag(TargetTag)) OnTriggerExitEvent.Invoke();
}

// The new tag applies from the next contact on. An object that entered under the old tag raises no
// exit event unless it also matches the new one.
void ItemTrigger::SetTargetTag(const std::string& targettag) {
    TargetTag = targettag;
}

// Destruction is requested with a half-second delay, and a null object is ignored.
void ItemTrigger::DestroyObject(GameObject* obj) {
    if (obj != nullptr) Destroy(obj, 0.5f);
}

void ItemTrigger::Register(Registry& r) {
    r.Class<ItemTrigger>("ItemTrigger")
        .Base<Behaviour>()
        .Field("TargetTag", &ItemTrigger::TargetTag)
        .Field("OnTriggerEnterEvent", &ItemTrigger::OnTriggerEnterEvent)
        .Field("OnTriggerStayEvent", &ItemTrigger::OnTriggerStayEvent)
        .Field("OnTriggerExitEvent", &ItemTrigger::OnTriggerExitEvent)
        .Method("SetTargetTag", &ItemTrigger::SetTargetTag)
        .Method("DestroyObject", &ItemTrigger::DestroyObject);
}
