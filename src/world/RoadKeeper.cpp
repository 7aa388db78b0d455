#include "world/RoadKeeper.h"

#include <cmath>

#include "hud/UiController.h"
#include "platform/Object.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/Time.h"

bool RoadKeeper::OnSomeRoad(Vector3 p) const {
    for (const Ref<Transform>& road : roads) {
        const Transform* t = road.Get();
        if (t == nullptr) continue;
        Vector3 size = t->lossyScale();
        Vector3 local = t->InverseTransformPoint(p);
        if (std::abs(local.x) * size.x <= size.x / 2 + margin &&
            std::abs(local.z) * size.z <= size.z / 2 + margin)
            return true;
    }
    return false;
}

void RoadKeeper::Update() {
    Rigidbody* body = car.Get();
    if (body == nullptr || !body->gameObject().activeInHierarchy()) return;
    Transform& t = body->transform();
    if (OnSomeRoad(t.position())) {
        onRoad_ = true;
        placed_ = true;
        offFor_ = 0;
        lastPosition_ = t.position();
        lastRotation_ = t.rotation();
        return;
    }
    if (onRoad_) {
        onRoad_ = false;
        if (UiController* ui = UiController::instance.Get()) ui->ShowWarning(warning);
    }
    offFor_ += Time::deltaTime();
    if (offFor_ < grace || !placed_) return;
    t.SetPosition(lastPosition_);
    t.SetRotation(lastRotation_);
    body->SetVelocity({0, 0, 0});
    offFor_ = 0;
    onRoad_ = true;
}

void RoadKeeper::Register(Registry& r) {
    r.Class<RoadKeeper>("RoadKeeper")
        .Base<Behaviour>()
        .Field("car", &RoadKeeper::car)
        .Field("roads", &RoadKeeper::roads)
        .Field("margin", &RoadKeeper::margin)
        .Field("grace", &RoadKeeper::grace)
        .Field("warning", &RoadKeeper::warning);
}
