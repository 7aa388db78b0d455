#pragma once
// Removes its object, and an extra one with it, a set time after it first runs. On a cutscene
// object (tag "Cutscene") it instead hands the object to the gameplay manager after that time,
// which starts play and removes it.

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

class Registry;

class DestroyObject : public Behaviour {
public:
    float destroyTime = 5;
    Ref<GameObject> extraObject;

    void Start() override;
    void DestroyThisObj();
    Routine HideThisScene();

    static void Register(Registry& r);
};
