/*
 * Claims the shared slot in Awake if it is empty and exposes the basket.
 */
#include "tasks/Hand_objects.h"

#include "platform/Registry.h"

void Hand_objects::Awake() {
    if (!Instance) Instance = this;
}

void Hand_objects::Register(Registry& r) {
    r.Class<Hand_objects>("Hand_objects").Base<Behaviour>().Field("Basket", &Hand_objects::Basket);
    r.Static(Instance);
}
