#pragma once
// Removes its object, and an extra one with it, a set time after it first runs.

#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Registry;

class DestroyObject : public Behaviour {
public:
    float destroyTime = 5;
    Ref<GameObject> extraObject;

    void Start() override;
    void DestroyThisObj();

    static void Register(Registry& r);
};
