/*
 * Trails a car from behind and above. LateUpdate eases towards the wanted spot, pulls the result
 * in front of a wall, then aims. chased_ holds the last car, so a new one is jumped to at once.
 */
#include <algorithm>
#include <cmath>

#include "kit/CameraClearance.h"
#include "kit/Kit.h"
#include "platform/Registry.h"
#include "platform/Time.h"

void CarCamera::LateUpdate() {
    CarController* car = playerCar.Get();
    if (!car) {
        chased_.Reset();
        return;
    }
    Transform& target = car->transform();
    Vector3 heading = target.forward();
    heading.y = 0;
    // A car pointing straight up or down leaves no flat heading to normalize.
    if (glm::length(heading) < 1e-4f) heading = {0, 0, 1};
    heading = glm::normalize(heading);
    Vector3 wanted = target.position() - heading * distance + Vector3{0, height, 0};

    Transform& self = transform();
    bool snap = chased_.Get() != car || followSpeed <= 0;
    chased_ = car;
    // Independent of frame rate: at speed 5, two steps of 0.1 s leave 0.37 of the gap, as does one
    // of 0.2 s.
    float blend = snap ? 1 : 1 - std::exp(-followSpeed * Time::deltaTime());
    Vector3 placed = glm::mix(self.position(), wanted, blend);
    const Vector3 look = target.position() + Vector3{0, lookHeight, 0};
    const Vector3 out = placed - look;
    const float reach = glm::length(out);
    if (reach > 1e-4f) {
        const Vector3 direction = out / reach;
        const float clear = ClearDistance(look, direction, reach, &target);
        // With reach 6, clear 4 and padding 0.3 the camera stands 3.7 from the look point.
        if (clear < reach) placed = look + direction * std::max(0.0f, clear - wallPadding);
    }
    self.SetPosition(placed);
    self.LookAt(look);
}

void CarCamera::Register(Registry& r) {
    r.Class<CarCamera>("CarCamera")
        .Base<Behaviour>()
        .Field("playerCar", &CarCamera::playerCar)
        .Field("distance", &CarCamera::distance)
        .Field("height", &CarCamera::height)
        .Field("lookHeight", &CarCamera::lookHeight)
        .Field("followSpeed", &CarCamera::followSpeed)
        .Field("wallPadding", &CarCamera::wallPadding);
}
