#pragma once
// Keeps a drive on the roads: when the car leaves every road it is told so at once, and after
// `grace` seconds off them it is put back where it last was on a road, stopped, facing the way
// it was going there. A road is the transform of its asphalt box (a unit cube scaled to the
// road's width and length).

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

    void Update() override;

    bool onRoad() const { return onRoad_; }

    static void Register(Registry& r);

private:
    bool OnSomeRoad(Vector3 p) const;

    bool onRoad_ = true;
    bool placed_ = false;
    float offFor_ = 0;
    Vector3 lastPosition_{0, 0, 0};
    Quaternion lastRotation_{1, 0, 0, 0};
};
