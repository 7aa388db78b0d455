/*
 * Moves a companion toward its target by one WalkStep per frame while the static IsMove flag is
 * set. The scene methods and the registered property write the flag and Update reads it, so one
 * call starts or stops the companions together.
 */
#include "characters/Companion_Handler.h"

#include "characters/WalkStep.h"
#include "platform/Registry.h"
#include "platform/Rendering.h"

void Companion_Handler::Awake() {
    instace = this;
}

void Companion_Handler::Start() {
    // The flag is shared, so a companion whose Start runs later also halts those already walking.
    IsMove = false;
}

void Companion_Handler::Update() {
    if (!IsMove) return;
    if (GameObject* cam = innercam.Get()) cam->SetActive(true);
    // Only the Camera component goes off; the tagged object itself stays active.
    if (GameObject* main = GameObject::FindWithTag("MainCamera"))
        if (auto* camera = main->GetComponent<Camera>()) camera->SetEnabled(false);
    WalkStep(gameObject(), target.Get(), Speed, Obj_Active, ObjectDiactive);
}

void Companion_Handler::StartWalking() {
    IsMove = true;
}

void Companion_Handler::StopWalking() {
    IsMove = false;
}

void Companion_Handler::Register(Registry& r) {
    r.Class<Companion_Handler>("Companion_Handler")
        .Base<Behaviour>()
        .Field("target", &Companion_Handler::target)
        .Field("Speed", &Companion_Handler::Speed)
        .Field("innercam", &Companion_Handler::innercam)
        .Field("Obj_Active", &Companion_Handler::Obj_Active)
        .Field("ObjectDiactive", &Companion_Handler::ObjectDiactive)
        .Property("IsMove", &Companion_Handler::isMoving, &Companion_Handler::SetMoving)
        .Method("StartWalking", &Companion_Handler::StartWalking)
        .Method("StopWalking", &Companion_Handler::StopWalking);
    r.Static(instace);
    r.Static(IsMove);
}
