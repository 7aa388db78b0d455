#pragma once
// Two lights that take turns, switching every `speed` seconds, Light1 first.

#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Registry;

class Siren_Light : public Behaviour {
public:
    // Seconds between switches.
    float speed = 0;
    Ref<GameObject> Light1;
    Ref<GameObject> Light2;

    void Start() override;
    void LightOn();

    static void Register(Registry& r);

private:
    bool IsRed = false;
};
