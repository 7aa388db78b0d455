/*
 * Moves a character between a physics ragdoll and an animated rider. Awake looks up the player's
 * animator, keeps it for the IK pass and starts with the ragdoll live; each Update then runs
 * `timer` down and, once it is zero, hands the figure back to the animator and freezes the bodies.
 * Riding parameters are sent only while that animator is enabled, and the IK pass has the same
 * condition.
 */
#include "characters/DriverAnimation.h"

#include <algorithm>

#include "platform/Animation.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/Time.h"

namespace {

// Clamps at exactly zero instead of overshooting, which Update relies on when it compares timers
// with 0. For a step of 0.2, 0.5 becomes 0.3, -0.5 becomes -0.3 and 0.1 becomes 0. The step must
// not be negative.
float TowardsZero(float value, float step) {
    return value > 0 ? std::max(0.0f, value - step) : std::min(0.0f, value + step);
}

void Pin(Animator& a, AvatarIKGoal goal, const Ref<Transform>& point) {
    if (Transform* p = point.Get()) {
        a.SetIKPosition(goal, p->position());
        a.SetIKRotation(goal, p->rotation());
    }
}

}  // namespace

Animator* DriverAnimation::PlayerAnimator() const {
    Transform* p = player.Get();
    return p != nullptr ? p->GetComponent<Animator>() : nullptr;
}

void DriverAnimation::Awake() {
    animator = PlayerAnimator();
    DisableRagdoll(true);
}

// Without a player this does nothing. The collider loop takes each collider the search finds under
// the player, not just those belonging to a ragdoll body.
void DriverAnimation::DisableRagdoll(bool active) {
    Transform* p = player.Get();
    if (p == nullptr) return;
    for (Rigidbody* body : p->gameObject().GetComponentsInChildren<Rigidbody>(true))
        body->isKinematic = !active;
    for (Collider* c : p->gameObject().GetComponentsInChildren<Collider>(true))
        c->SetEnabled(active);
}

void DriverAnimation::Update() {
    if (timer != 0) timer = TowardsZero(timer, Time::deltaTime());
    Animator* a = PlayerAnimator();
    // `timer` may have reached zero just above, so the switch back happens in that same frame. It
    // is repeated on each later frame, which overrides any other code that turns the ragdoll on
    // while `timer` is zero.
    if (timer == 0) {
        if (a != nullptr) a->SetEnabled(true);
        DisableRagdoll(false);
    }
    if (a == nullptr || !a->enabled()) return;
    // Ten units a second: a steer of 1 is back to 0 after a tenth of a second. With the animator
    // off the method has already returned, so neither value decays.
    steer = TowardsZero(steer, 10 * Time::deltaTime());
    groundedTime = TowardsZero(groundedTime, 10 * Time::deltaTime());
    if (groundedTime == 0) grounded = false;
    a->SetFloat("speed", speed);
    a->SetFloat("right", steer);
    a->SetBool("grounded", grounded);
}

void DriverAnimation::OnAnimatorIK(int) {
    Animator* a = PlayerAnimator();
    Animator* own = animator.Get();
    if (a == nullptr || !a->enabled() || own == nullptr) return;
    if (!ikActive) {
        own->SetIKPositionWeight(AvatarIKGoal::RightHand, 0);
        own->SetIKRotationWeight(AvatarIKGoal::RightHand, 0);
        return;
    }
    for (AvatarIKGoal goal : {AvatarIKGoal::RightHand, AvatarIKGoal::LeftHand,
                              AvatarIKGoal::RightFoot, AvatarIKGoal::LeftFoot}) {
        own->SetIKPositionWeight(goal, 1);
        own->SetIKRotationWeight(goal, 1);
    }
    // Pinned ahead of the speed test, so the left hand holds on at whatever speed; the other three
    // goals are pinned only above -1. At -0.5 all four are set, at -1 just this one.
    Pin(*own, AvatarIKGoal::LeftHand, IKPoints.leftHand);
    if (!(speed > -1)) return;
    Pin(*own, AvatarIKGoal::RightHand, IKPoints.rightHand);
    Pin(*own, AvatarIKGoal::RightFoot, IKPoints.rightFoot);
    Pin(*own, AvatarIKGoal::LeftFoot, IKPoints.leftFoot);
}

void DriverAnimation::Register(Registry& r) {
    using Self = DriverAnimation;
    r.Record<IKPointsClass>("DriverAnimation.IKPointsClass")
        .Field("rightHand", &IKPointsClass::rightHand)
        .Field("leftHand", &IKPointsClass::leftHand)
        .Field("rightFoot", &IKPointsClass::rightFoot)
        .Field("leftFoot", &IKPointsClass::leftFoot);
    r.Class<Self>("DriverAnimation")
        .Base<Behaviour>()
        .Field("animator", &Self::animator)
        .Field("ikActive", &Self::ikActive)
        .Field("RestTime", &Self::RestTime)
        .Field("IKPoints", &Self::IKPoints)
        .Field("player", &Self::player)
        .Field("bikeRigidbody", &Self::bikeRigidbody)
        .Field("myPosition", &Self::myPosition)
        .Field("myRotation", &Self::myRotation)
        .Field("timer", &Self::timer)
        .Field("steer", &Self::steer)
        .Field("speed", &Self::speed)
        .Field("groundedTime", &Self::groundedTime)
        .Field("grounded", &Self::grounded)
        .Method("DisableRagdoll", &Self::DisableRagdoll);
}
