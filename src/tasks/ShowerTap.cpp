/*
 * Turn flips the water's own active flag, so no separate on/off state is kept here, and OnDisable
 * forces it off.
 */
#include "tasks/ShowerTap.h"

#include "platform/Registry.h"

void ShowerTap::OnDisable() {
    SetActive(Water, false);
}

void ShowerTap::Turn() {
    if (GameObject* water = Water.Get()) water->SetActive(!water->activeSelf());
}

void ShowerTap::Register(Registry& r) {
    r.Class<ShowerTap>("ShowerTap")
        .Base<Behaviour>()
        .Field("Water", &ShowerTap::Water)
        .Method("Turn", &ShowerTap::Turn);
}
