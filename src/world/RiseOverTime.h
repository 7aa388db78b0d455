#pragma once
// Lifts its object steadily from where it stands: each time it is enabled the object starts
// again at its resting height and climbs `height` metres over `duration` seconds of game time,
// then stays at the top. A bath's water, shown when the tap opens, rises as the bath fills.

#include "platform/Behaviour.h"

class Registry;

class RiseOverTime : public Behaviour {
public:
    float height = 0.3f;
    float duration = 10;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // How far up it has come: 0 at rest, 1 at the top.
    float progress() const { return progress_; }

    static void Register(Registry& r);

private:
    void Apply();

    float rest_ = 0;  // the local height it was placed at
    double started_ = 0;
    float progress_ = 0;
};
