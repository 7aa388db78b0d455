/*
 * Rotates its object by a fixed amount on each physics step; at speed 50 and a 0.02 s step that is
 * 1 degree. A negative speed reverses the direction.
 */
#include "world/ItemRotationScript.h"

#include "platform/Registry.h"
#include "platform/Time.h"

void ItemRotationScript::FixedUpdate() {
    transform().Rotate(Vector3{0, 1, 0}, float(speed) * Time::fixedDeltaTime(),
                       Transform::Space::World);
}

void ItemRotationScript::Register(Registry& r) {
    r.Class<ItemRotationScript>("ItemRotationScript")
        .Base<Behaviour>()
        .Field("speed", &ItemRotationScript::speed);
}
