#pragma once
// A blinking wrong-way warning: hidden at the first half-second tick, shown at the next, and so
// on, so the text shows for half a second out of every second.

#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Registry;

class WrongWayAlert : public Behaviour {
public:
    Ref<GameObject> AlertText;

    void Start() override;
    void colorChange();

    static void Register(Registry& r);

private:
    bool isOn = false;
};
