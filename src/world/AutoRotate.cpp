/*
 * Turns its object a little on each physics step, about its own axes or the world's.
 */
#include "world/AutoRotate.h"

#include "platform/Registry.h"
#include "platform/Time.h"

void AutoRotate::FixedUpdate() {
    // Axis is not normalised, so its length scales the turn: {0, 2, 0} at speed 5 and 0.02 s gives
    // 0.2 degrees about y. The default zero Axis gives none.
    const Vector3 turn = Axis * speed * Time::unscaledDeltaTime();
    switch (_RotSpace) {
        case RotationalSpace::Self:
            transform().Rotate(turn, Transform::Space::Self);
            break;
        case RotationalSpace::World:
            transform().Rotate(turn, Transform::Space::World);
            break;
    }
}

void AutoRotate::Register(Registry& r) {
    r.Enum<RotationalSpace>("RotationalSpace",
                            {{"Self", RotationalSpace::Self}, {"World", RotationalSpace::World}});
    r.Class<AutoRotate>("AutoRotate")
        .Base<Behaviour>()
        .Field("_RotSpace", &AutoRotate::_RotSpace)
        .Field("Axis", &AutoRotate::Axis)
        .Field("speed", &AutoRotate::speed);
}
