#pragma once
// An arrow that keeps pointing its forward axis at the object tagged "target". Without one it
// holds still, and it picks up a target that appears later.

#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Registry;

class Direction_Arroq : public Behaviour {
public:
    Ref<Transform> _target;

    void Start() override;
    void Update() override;

    static void Register(Registry& r);

private:
    void FindTarget();
};
