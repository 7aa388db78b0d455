/*
 * Ties the liveEnvironment object to this component's enabled state, switching it on in OnEnable
 * and off in OnDisable; an unset reference is skipped.
 */
#include "menus/LiveMenuhandler.h"

#include "platform/Registry.h"

void LiveMenuhandler::OnEnable() {
    if (GameObject* environment = liveEnvironment.Get()) environment->SetActive(true);
}

void LiveMenuhandler::OnDisable() {
    if (GameObject* environment = liveEnvironment.Get()) environment->SetActive(false);
}

void LiveMenuhandler::Register(Registry& r) {
    r.Class<LiveMenuhandler>("LiveMenuhandler")
        .Base<Behaviour>()
        .Field("liveEnvironment", &LiveMenuhandler::liveEnvironment);
}
