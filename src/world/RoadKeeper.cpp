/*
 * Keeps a car on a set of roads and tells the player when it heads away from the destination. On a
 * road, Update saves the car's pose and lets JudgeWay set the alert; off the road it warns once,
 * counts the time and, after `grace` seconds, puts the car back at the saved pose.
 */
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
    // The road counts as one unit wide and long in local space, so scaling gives world distances:
    // at width 10 and margin 1, local x 0.55 is 5.5, within 6. Height is ignored.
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
    const Vector3 flat{velocity.x, 0, velocity.z};
    // Judged along the road the car follows most closely, the one it moves along fastest: at a
    // junction, turning into the cross road is not going the wrong way down the first.
    float along = 0;
    for (const Ref<Transform>& road : roads) {
        const Transform* t = road.Get();
        if (t == nullptr || !OnRoad(*t, p)) continue;
        Vector3 axis = t->forward();
        axis.y = 0;
        // A road pointing straight up has no level direction to normalize.
        if (glm::length(axis) < 1e-4f) continue;
        axis = glm::normalize(axis);
        const Vector3 reach = axis * (t->lossyScale().z / 2);
        const Vector3 centre = t->position();
        // Points the axis at the road end nearer the goal: with ends at z -50 and 50 and the goal
        // at 80, it stays +z, and driving towards -z gives a negative speed.
        if (glm::length(centre - reach - goal) < glm::length(centre + reach - goal)) axis = -axis;
        const float speed = glm::dot(flat, axis);
        if (std::abs(speed) > std::abs(along)) along = speed;
    }
    // Between the two thresholds the alert keeps its state, so a slow or stopped car does not make
    // it flicker.
    if (along > wrongWaySpeed) ShowWrongWay(false);
    if (along < -wrongWaySpeed) ShowWrongWay(true);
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
    // True only on the first frame off the road, so each departure warns once.
    if (onRoad_) {
        onRoad_ = false;
        if (UiController* ui = UiController::instance.Get()) ui->ShowWarning(warning);
    }
    offFor_ += Time::deltaTime();
    // Until the car has been on a road there is no saved pose to return to.
    if (offFor_ < grace || !placed_) return;
    t.SetPosition(lastPosition_);
    t.SetRotation(lastRotation_);
    // Otherwise the car would keep the speed that took it off.
    body->SetVelocity({0, 0, 0});
    offFor_ = 0;
    onRoad_ = true;
}

void RoadKeeper::OnDisable() {
    // Update stops with the component and could no longer hide the alert.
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
