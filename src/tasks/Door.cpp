/*
 * Turns a door leaf one degree at a time in a coroutine. Opening and closing share a single loop,
 * which checks before each step that the leaf has not yet passed its end pose.
 */
#include "tasks/Door.h"

#include <cmath>

#include "platform/Registry.h"

void Door::Start() {
    ClosedRotation = transform().rotation();
}

// Compares quaternion y components, not degrees: a pure yaw of 90 reads about 0.707. Equality
// still counts as due.
bool Door::KeepsSwinging(bool opening, float& step) const {
    const float current = transform().rotation().y;
    const float target = targetRotation.y;
    const float closed = ClosedRotation.y;
    if (direction == -1) {
        step = opening ? -1 : 1;
        return opening ? current >= target : current <= closed;
    }
    if (direction == 1) {
        step = opening ? 1 : -1;
        return opening ? current <= target : current >= closed;
    }
    return false;
}

Routine Door::Swing(Ref<Door> door, bool opening) {
    float step = 0;
    // The reference is resolved again after each wait, so a door destroyed in mid-swing ends the
    // routine.
    for (Door* d = door.Get(); d != nullptr && d->KeepsSwinging(opening, step); d = door.Get()) {
        d->y += step;
        d->transform().SetEulerAngles({d->x, d->y, d->z});
        co_await WaitForSeconds(d->smoothness);
    }
}

float Door::openAngle() const {
    return std::abs(y);
}

Routine Door::Open() {
    return Swing(Ref<Door>(this), true);
}

Routine Door::Close() {
    return Swing(Ref<Door>(this), false);
}

void Door::Register(Registry& r) {
    r.Class<Door>("Door")
        .Base<Behaviour>()
        .Field("targetRotation", &Door::targetRotation)
        .Field("ClosedRotation", &Door::ClosedRotation)
        .Field("direction", &Door::direction)
        .Field("smoothness", &Door::smoothness)
        .ReadOnly("y", &Door::yaw);
}
