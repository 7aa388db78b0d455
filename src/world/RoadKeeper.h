#pragma once
// Keeps a drive on the roads and the right way along them.
//
// Off the roads: when the car leaves every road it is told so at once, and after `grace`
// seconds off them it is put back where it last was on a road, stopped, facing the way it was
// going there. A road is the transform of its asphalt box (a unit cube scaled to the road's
// width and length).
//
// The wrong way: each road is driven towards whichever of its two ends lies nearer
// `destination`. Moving the other way faster than `wrongWaySpeed` along the road the car
// follows (of those it is on, the one it moves along fastest) shows `wrongWayAlert` (an object
// carrying a WrongWayAlert); moving the right way that fast, leaving the roads or the car going
// out of play hides it. Slower than that the alert stays as it was, so stopping to turn round
// does not clear it.

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Ref.h"

class Registry;
class Rigidbody;

class RoadKeeper : public Behaviour {
public:
    Ref<Rigidbody> car;
    std::vector<Ref<Transform>> roads;
    float margin = 1;  // metres past a road's edge that still count as on it
    float grace = 3;   // seconds off every road before the car is put back
    std::string warning = "Keep to the road!";
    Ref<Transform> destination;  // empty: no road has a wrong way
    Ref<GameObject> wrongWayAlert;
    float wrongWaySpeed = 2;  // metres per second along a road that tell the way it is driven

    void Update() override;
    void OnDisable() override;

    bool onRoad() const { return onRoad_; }
    bool wrongWay() const { return wrongWay_; }

    static void Register(Registry& r);

private:
    bool OnRoad(const Transform& road, Vector3 p) const;
    bool OnSomeRoad(Vector3 p) const;
    void JudgeWay(Vector3 p, Vector3 velocity);
    void ShowWrongWay(bool wrong);

    bool onRoad_ = true;
    bool placed_ = false;
    bool wrongWay_ = false;
    float offFor_ = 0;
    Vector3 lastPosition_{0, 0, 0};
    Quaternion lastRotation_{1, 0, 0, 0};
};
