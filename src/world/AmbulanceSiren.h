#pragma once
// The ambulance's flashing lights: blue and red take turns every 0.3 s, blue first, while
// sound effects are on. The siren is a sound cue, so with sound effects off it stays dark.

#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Registry;

class AmbulanceSiren : public Behaviour {
public:
    Ref<GameObject> BlueLight;
    Ref<GameObject> RedLight;

    // Reads the sound setting each time, so a change shows at the next enabling.
    void OnEnable() override;
    void OnDisable() override;

    static void Register(Registry& r);

private:
    Routine Flash();

    bool blue = false;
};
