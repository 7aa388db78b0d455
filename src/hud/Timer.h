#pragma once
// A minutes-and-seconds clock that counts down (or up) and outlives scene loads. The main menu
// uses the count-down as the cooldown of its free gift: it writes TargetTime and PasueTime and
// reads TimeString and TargetTime back.

#include <string>

#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Registry;

class Timer : public Behaviour {
public:
    enum TimerType { TimeCountDown = 0, TimerCounter = 1 };

    // The first timer ever started; a later one removes its own object.
    static inline Ref<Timer> Instance;

    TimerType timerType = TimeCountDown;
    // Seconds left when counting down. Both modes stop once it is at or below 0.1, so a
    // count-up timer needs it above that to run at all.
    float TargetTime = 0;
    std::string TimeString;
    bool PasueTime = true;

    void Start() override;
    void Update() override;
    // Back to 0:00 in the current mode; leaves the pause flag as it is.
    void ResetTime();

    static void Register(Registry& r);

private:
    // Minutes as they are, seconds always with two digits: 4:09.
    static std::string Format(int wholeMinutes, int wholeSeconds);

    int minutes = 0;
    int seconds = 0;
    float timer = 0;
};
