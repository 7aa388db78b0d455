/*
 * Raises OnTimelineStart whenever this behaviour is enabled and OnTimelineEnd whenever it is
 * disabled, so an object shown twice raises both events twice.
 */
#include "gameplay/TimelineEvents.h"

#include "platform/Registry.h"

void TimelineEvents::OnEnable() {
    OnTimelineStart.Invoke();
}

void TimelineEvents::OnDisable() {
    OnTimelineEnd.Invoke();
}

void TimelineEvents::Register(Registry& r) {
    r.Class<TimelineEvents>("TimelineEvents")
        .Base<Behaviour>()
        .Field("OnTimelineStart", &TimelineEvents::OnTimelineStart)
        .Field("OnTimelineEnd", &TimelineEvents::OnTimelineEnd)
        .Field("time", &TimelineEvents::time);
}
