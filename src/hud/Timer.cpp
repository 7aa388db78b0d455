/*
 * Advances a clock each frame and writes it out as text. Update picks the count by mode, splits it
 * into minutes and seconds, then puts both modes through one stop test on TargetTime. Stopping
 * sets PasueTime, and nothing in this class clears it again.
 */
#include "hud/Timer.h"

#include <cmath>
#include <cstdio>

#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "platform/Value.h"

void Timer::Start() {
    if (Instance) {
        Destroy(gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
    Debug::Log("TargetTime" + Value::FromFloat(TargetTime).ToText());
}

void Timer::Update() {
    if (PasueTime) return;
    Debug::LogDebug("PauseTimeFalse");  // every running frame; the flag is always clear here

    float shown = 0;
    if (timerType == TimeCountDown) {
        TargetTime -= Time::deltaTime();
        shown = TargetTime;
    } else {
        timer += Time::deltaTime();
        shown = timer;
    }
    minutes = int(std::floor(shown / 60));
    // The whole minutes come off first: 249.7 gives 4 and 9, shown as 4:09.
    seconds = int(std::floor(shown - float(minutes) * 60));
    TimeString = Format(minutes, seconds);

    if (TargetTime <= 0.1f) {
        PasueTime = true;
        TargetTime = 0;
        // Replaces the text built above, which a step past zero would spoil: -0.02 floors to -1
        // minutes and 59 seconds.
        TimeString = Format(0, 0);
        Debug::LogWarning("Level Failed");
    }
}

// A running count-down reset to 0 meets the stop test at its next Update and pauses.
void Timer::ResetTime() {
    if (timerType == TimeCountDown)
        TargetTime = 0;
    else
        timer = 0;
    minutes = 0;
    seconds = 0;
    TimeString = Format(minutes, seconds);
}

std::string Timer::Format(int wholeMinutes, int wholeSeconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", wholeMinutes, wholeSeconds);
    return text;
}

void Timer::Register(Registry& r) {
    r.Enum<TimerType>("Timer.TimerType",
                      {{"TimeCountDown", TimeCountDown}, {"TimerCounter", TimerCounter}});
    r.Class<Timer>("Timer")
        .Base<Behaviour>()
        .Field("timerType", &Timer::timerType)
        .Field("TargetTime", &Timer::TargetTime)
        .Field("TimeString", &Timer::TimeString)
        .Field("PasueTime", &Timer::PasueTime)
        .Method("ResetTime", &Timer::ResetTime);
    r.Static(Instance);
}
