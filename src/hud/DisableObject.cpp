#include "hud/DisableObject.h"

#include "platform/Registry.h"

// A showing that is cut short keeps its scheduled hide, so showing again within DisableTime
// hides at the earlier time.
void DisableObject::OnEnable() {
    Invoke("DisablePanel", DisableTime);
}

void DisableObject::DisablePanel() {
    gameObject().SetActive(false);
}

void DisableObject::Register(Registry& r) {
    r.Class<DisableObject>("DisableObject")
        .Base<Behaviour>()
        .Field("DisableTime", &DisableObject::DisableTime)
        .Method("DisablePanel", &DisableObject::DisablePanel);
}
