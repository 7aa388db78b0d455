#pragma once
// Keeps its object turned exactly like `Tyre` (world rotation), every frame.

#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Registry;

class ITSTyreRotation : public Behaviour {
public:
    Ref<GameObject> Tyre;

    void Update() override;

    static void Register(Registry& r);
};
