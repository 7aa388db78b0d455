#pragma once
// Evening falling over a level: from the moment its object is enabled the sky and the sunlight
// turn from daylight to the dusk colours over `duration` seconds of game time, then stay there.

#include "platform/Behaviour.h"
#include "platform/Rendering.h"

class Registry;

class Dusk : public Behaviour {
public:
    float duration = 90;
    Color skyColor{0.95f, 0.5f, 0.3f, 1};
    Color sunColor{1, 0.62f, 0.45f, 1};

    void OnEnable() override;
    void Update() override;

    // How far evening has come: 0 in daylight, 1 at dusk.
    float progress() const { return progress_; }

    static void Register(Registry& r);

private:
    void Apply();

    double started_ = 0;
    float progress_ = 0;
};
