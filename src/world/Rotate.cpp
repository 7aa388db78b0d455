/*
 * Turns its object by a fixed step about its local axes on each update.
 */
#include "world/Rotate.h"

#include "platform/Registry.h"

void Rotate::Update() {
    // With speed 2 and Direct (0, 1, 0) the turn is 2 degrees about the object's own Y axis.
    transform().Rotate(speed * Direct, Transform::Space::Self);
}

void Rotate::Register(Registry& r) {
    r.Class<Rotate>("Rotate")
        .Base<Behaviour>()
        .Field("speed", &Rotate::speed)
        .Field("Direct", &Rotate::Direct);
}
