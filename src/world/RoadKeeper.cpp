#include "world/RoadKeeper.h"

#include <cmath>

#include "hud/UiController.h"
#include "platform/Object.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/Time.h"

bool RoadKeeper::OnRoad(const Transform& road, Vector3 p) const {
    Vector3 size = road.lossyScale();
    Vector3 local = road.InverseTransformPoint(p);
    return std::abs(local.x) * size.x <= size.x / 2 + margin &&
           std::abs(local.z) * size.z <= size.z / 2 + margin;
}

bool RoadKeeper::OnSomeRoad(Vector3 p) const {
    for (const Ref<Transform>& road : roads)
        if (const Transform* t = road.Get(); t != nullptr && OnRoad(*t, p)) return true;
    return false;
}

void RoadKeeper::JudgeWay(Vector3 p, Vector3 velocity) {
    const Transform* home = destination.Get();
    if (home == nullptr) return;
    const Vector3 goal = home->position();
    // The fastest the car goes the right way along any road it is on: negative when it goes
    // the wrong way along all of them.
    float best = -INFINITY;
    for (const Ref<Transform>& road : roads) {
        const Transform* t = road.Get();
        if (t == nullptr || !OnRoad(*t, p)) continue;
        Vector3 along = t->forward();
        along.y = 0;
        if (glm::length(along) < 1e-4f) continue;
        along = glm::normalize(along);
        const Vector3 reach = along * (t->lossyScale().z / 2);
        const Vector3 centre = t->position();
        if (glm::length(centre - reach - goal) < glm::length(centre + reach - goal)) along = -along;
        best = std::max(best, glm::dot(Vector3{velocity.x, 0, velocity.z}, along));
    }
    if (best > wrongWaySpeed) ShowWrongWay(false);
    if (best < -wrongWaySpeed) ShowWrongWay(true);
}

void RoadKeeper::ShowWrongWay(bool wrong) {
    wrongWay_ = wrong;
    GameObject* alert = wrongWayAlert.Get();
    if (alert != nullptr && alert->activeSelf() != wrong) alert->SetActive(wrong);
}

void RoadKeeper::Update() {
    Rigidbody* body = car.Get();
    if (body == nullptr || !body->gameObject().activeInHierarchy() || body->isKinematic) {
        ShowWrongWay(false);
        return;
    }
    Transform& t = body->transform();
    if (OnSomeRoad(t.position())) {
        onRoad_ = true;
        placed_ = true;
        offFor_ = 0;
        lastPosition_ = t.position();
        lastRotation_ = t.rotation();
        JudgeWay(t.position(), body->velocity());
        return;
    }
    ShowWrongWay(false);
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

void RoadKeeper::OnDisable() {
    ShowWrongWay(false);
}

void RoadKeeper::Register(Registry& r) {
    r.Class<RoadKeeper>("RoadKeeper")
        .Base<Behaviour>()
        .Field("car", &RoadKeeper::car)
        .Field("roads", &RoadKeeper::roads)
        .Field("margin", &RoadKeeper::margin)
        .Field("grace", &RoadKeeper::grace)
        .Field("warning", &RoadKeeper::warning)
        .Field("destination", &RoadKeeper::destination)
        .Field("wrongWayAlert", &RoadKeeper::wrongWayAlert)
        .Field("wrongWaySpeed", &RoadKeeper::wrongWaySpeed);
}
