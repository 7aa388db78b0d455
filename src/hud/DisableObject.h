#pragma once
// Hides a timed panel or notice DisableTime seconds after each time it is shown.

#include "platform/Behaviour.h"

class Registry;

class DisableObject : public Behaviour {
public:
    float DisableTime = 0;

    void OnEnable() override;
    void DisablePanel();

    static void Register(Registry& r);
};
