/*
 * Toggles its mesh renderer on a timer, which Start sets up only if a renderer is there.
 */
#include "world/Object_Highligh.h"

#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Rendering.h"

void Object_Highligh::Start() {
    if (!GetComponent<MeshRenderer>()) {
        Debug::LogError("Object_Highligh on " + gameObject().Path() +
                        " needs a MeshRenderer beside it");
        return;
    }
    InvokeRepeating("blinking", 0.5f, 0.5f);
}

// Flips the current state: a mesh drawn at the start is hidden at 0.5 s and back at 1 s. Without a
// renderer it does nothing.
void Object_Highligh::blinking() {
    if (auto* mesh = GetComponent<MeshRenderer>()) mesh->SetEnabled(!mesh->enabled());
}

void Object_Highligh::Register(Registry& r) {
    r.Class<Object_Highligh>("Object_Highligh")
        .Base<Behaviour>()
        .Method("blinking", &Object_Highligh::blinking);
}
