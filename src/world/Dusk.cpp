/*
 * Progress is worked out each frame from the time since enabling, not added up, and the blended
 * colours go to the shared render settings.
 */
#include "world/Dusk.h"

#include <algorithm>

#include "platform/Registry.h"
#include "platform/Time.h"

namespace {

Color Mix(Color from, Color to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, 1};
}

}  // namespace

void Dusk::OnEnable() {
    started_ = Time::time();
    progress_ = 0;
    // Sets daylight at once, without waiting for the first Update.
    Apply();
}

void Dusk::Update() {
    float elapsed = float(Time::time() - started_);
    // A duration of zero or less counts as finished and avoids the division; 45 s of 90 gives 0.5.
    progress_ = duration > 0 ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1;
    Apply();
}

void Dusk::Apply() {
    RenderSettings::SetSkyColor(Mix(RenderSettings::kDaySky, skyColor, progress_));
    RenderSettings::SetSunColor(Mix(RenderSettings::kDaySun, sunColor, progress_));
}

void Dusk::Register(Registry& r) {
    r.Class<Dusk>("Dusk")
        .Base<Behaviour>()
        .Field("duration", &Dusk::duration)
        .Field("skyColor", &Dusk::skyColor)
        .Field("sunColor", &Dusk::sunColor);
}
