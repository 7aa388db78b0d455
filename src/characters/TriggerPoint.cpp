/*
 * Publishes a task point's seven settings to the registry under their member names, on top of the
 * Behaviour base, and holds no task logic of its own.
 */
#include "characters/TriggerPoint.h"

#include "platform/Registry.h"

void TriggerPoint::Register(Registry& r) {
    r.Class<TriggerPoint>("TriggerPoint")
        .Base<Behaviour>()
        .Field("lookAtPoint", &TriggerPoint::lookAtPoint)
        .Field("animLayer", &TriggerPoint::animLayer)
        .Field("AnimType", &TriggerPoint::AnimType)
        .Field("aimDuration", &TriggerPoint::aimDuration)
        .Field("updateNextTask", &TriggerPoint::updateNextTask)
        .Field("objectType", &TriggerPoint::objectType)
        .Field("waitText", &TriggerPoint::waitText);
}
