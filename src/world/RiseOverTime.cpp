/*
 * Height is always computed from the stored rest and the time since enabling, so nothing
 * accumulates from frame to frame.
 */
#include "world/RiseOverTime.h"

#include <algorithm>

#include "platform/Object.h"
#include "platform/Registry.h"
#include "platform/Time.h"

void RiseOverTime::Awake() {
    // Read once, before OnEnable first writes the height, so a later enabling starts from the
    // original place and not from the top.
    rest_ = transform().localPosition.y;
}

void RiseOverTime::OnEnable() {
    started_ = Time::time();
    progress_ = 0;
    Apply();
}

void RiseOverTime::Update() {
    const float elapsed = float(Time::time() - started_);
    progress_ = duration > 0 ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1;
    Apply();
}

void RiseOverTime::Apply() {
    // Touches local y only: height 0.3 at progress 0.5 puts it 0.15 above rest.
    transform().localPosition.y = rest_ + height * progress_;
}

void RiseOverTime::Register(Registry& r) {
    r.Class<RiseOverTime>("RiseOverTime")
        .Base<Behaviour>()
        .Field("height", &RiseOverTime::height)
        .Field("duration", &RiseOverTime::duration)
        .ReadOnly("progress", &RiseOverTime::progress);
}
