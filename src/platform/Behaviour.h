#pragma once
// Behaviours: components with per-frame hooks, scheduled calls by name and routines.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Object.h"
#include "platform/Routine.h"

class Collider;
class Collider2D;

class Behaviour : public Component {
public:
    Behaviour() { isBehaviour_ = true; }

    // Called once, before the first physics step or update, in the frame after first enabled.
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    // A 2D collider started to overlap a 2D trigger on this object (or this object's collider
    // started to overlap another's trigger).
    virtual void OnTriggerEnter2D(Collider2D&) {}
    // The animation system's inverse-kinematics pass, every frame after the updates, scheduled
    // calls and routines, before the late updates: called on the behaviours on an object whose
    // Animator is enabled, with the layer being solved (0).
    virtual void OnAnimatorIK(int /*layerIndex*/) {}

    // Scheduled calls of this behaviour's own registered methods, on scaled time. The name is
    // resolved here: an unknown name is logged as an error and nothing is scheduled. Calls
    // survive disabling and deactivation and die with the behaviour.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float rate);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;
    bool IsInvoking() const;

    // Runs the routine at once up to its first wait.
    void StartRoutine(Routine routine);
    // A registered routine method by name, with an optional argument.
    void StartRoutine(std::string_view method, const Value& arg = {});
    // Stops the routines started by that name.
    void StopRoutine(std::string_view method);
    void StopAllRoutines();
};
