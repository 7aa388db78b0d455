/*
 * Moves its character by one WalkStep per frame while a flag shared by all instances is set.
 * Starting or stopping one walker therefore starts or stops them all, and a walker whose Start
 * runs later clears the flag for those already walking.
 */
#include "characters/Walk_Handler.h"

#include "characters/WalkStep.h"
#include "platform/Registry.h"

void Walk_Handler::Awake() {
    instace = this;
}

void Walk_Handler::Start() {
    IsMove = false;
}

void Walk_Handler::Update() {
    if (IsMove) WalkStep(gameObject(), target.Get(), Speed, Obj_Active, ObjectDiactive);
}

void Walk_Handler::StartWalking() {
    IsMove = true;
}

void Walk_Handler::StopWalking() {
    IsMove = false;
}

void Walk_Handler::Register(Registry& r) {
    r.Class<Walk_Handler>("Walk_Handler")
        .Base<Behaviour>()
        .Field("target", &Walk_Handler::target)
        .Field("Speed", &Walk_Handler::Speed)
        .Field("Obj_Active", &Walk_Handler::Obj_Active)
        .Field("ObjectDiactive", &Walk_Handler::ObjectDiactive)
        .Property("IsMove", &Walk_Handler::isMoving, &Walk_Handler::SetMoving)
        .Method("StartWalking", &Walk_Handler::StartWalking)
        .Method("StopWalking", &Walk_Handler::StopWalking);
    r.Static(instace);
    r.Static(IsMove);
}
