/*
 * Start schedules blinking by name, and from then on the repeating call and the trigger callback
 * work independently: a touch walks the two object lists and leaves the timer alone.
 */
#include "tasks/Items_Handler.h"

#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/Rendering.h"

void Items_Handler::Start() {
    InvokeRepeating("blinking", 0.5f, 0.5f);
}

void Items_Handler::blinking() {
    if (auto* mesh = GetComponent<MeshRenderer>()) mesh->SetEnabled(!mesh->enabled());
}

void Items_Handler::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Hand")) return;
    Debug::LogDebug("hand collided");
    // Activation runs before deactivation, so an object in both lists ends up inactive. Empty
    // references are skipped, and each further touch by a hand repeats both passes.
    for (const Ref<GameObject>& o : nextActiveobjects)
        if (GameObject* target = o.Get()) target->SetActive(true);
    for (const Ref<GameObject>& o : DeactiveObjects)
        if (GameObject* target = o.Get()) target->SetActive(false);
}

void Items_Handler::Register(Registry& r) {
    r.Class<Items_Handler>("Items_Handler")
        .Base<Behaviour>()
        .Field("Item_Name", &Items_Handler::Item_Name)
        .Field("nextActiveobjects", &Items_Handler::nextActiveobjects)
        .Field("DeactiveObjects", &Items_Handler::DeactiveObjects)
        .Field("textPanel", &Items_Handler::textPanel)
        .Field("nextTask", &Items_Handler::nextTask)
        .Method("blinking", &Items_Handler::blinking);
}
