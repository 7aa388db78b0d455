#pragma once
// Poses a character seated on a vehicle: its ragdoll bodies stay frozen so the animator drives
// the figure, the animator gets the riding parameters ("speed", "right", "grounded"), and in
// the inverse-kinematics pass hands and feet are pinned to four points on the vehicle. It sits
// on the character's own object, beside its Animator, where the IK pass reaches it.

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Ref.h"

class Animator;
class Registry;
class Rigidbody;

class DriverAnimation : public Behaviour {
public:
    // The four pin points; each may be empty.
    struct IKPointsClass {
        Ref<Transform> rightHand;
        Ref<Transform> leftHand;
        Ref<Transform> rightFoot;
        Ref<Transform> leftFoot;
    };

    bool ikActive = false;
    float RestTime = 5;
    IKPointsClass IKPoints;
    Ref<Transform> player;

    void Awake() override;
    void Update() override;
    void OnAnimatorIK(int layerIndex) override;

    // true: the ragdoll's bodies live and its colliders on; false: frozen and off.
    void DisableRagdoll(bool active);

    static void Register(Registry& r);

protected:
    Ref<Animator> animator;

private:
    Animator* PlayerAnimator() const;

    Ref<Rigidbody> bikeRigidbody;
    Vector3 myPosition{0, 0, 0};
    Quaternion myRotation{1, 0, 0, 0};
    float timer = 0;
    float steer = 0;
    float speed = 0;
    float groundedTime = 0;
    bool grounded = true;
};
