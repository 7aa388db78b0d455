#pragma once
// Raises scene-bound calls when its object is switched on and off, so a timeline's objects can
// drive other parts of the scene.

#include "platform/Behaviour.h"
#include "platform/UI.h"

class Registry;

class TimelineEvents : public Behaviour {
public:
    Event OnTimelineStart;
    Event OnTimelineEnd;
    float time = 0;

    void OnEnable() override;
    void OnDisable() override;

    static void Register(Registry& r);
};
