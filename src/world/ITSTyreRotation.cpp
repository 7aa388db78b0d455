/*
 * Copies another object's world rotation each frame; position is untouched, and an empty Tyre
 * leaves the rotation as it was.
 */
#include "world/ITSTyreRotation.h"

#include "platform/Registry.h"

void ITSTyreRotation::Update() {
    if (Tyre) transform().SetRotation(Tyre->transform().rotation());
}

void ITSTyreRotation::Register(Registry& r) {
    r.Class<ITSTyreRotation>("ITSTyreRotation")
        .Base<Behaviour>()
        .Field("Tyre", &ITSTyreRotation::Tyre);
}
