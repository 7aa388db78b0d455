#pragma once
// Game time. Scaled time stops at time scale 0; unscaled time always runs.

struct Time {
    // Scaled seconds of the current frame; the fixed step inside FixedUpdate.
    static float deltaTime();
    static float unscaledDeltaTime();
    // Scaled seconds since the world began.
    static double time();
    static double unscaledTime();
    static float fixedDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static long frameCount();
};

struct Application {
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static void Quit();
};

struct Screen {
    // A sleep timeout that keeps the screen from dimming or sleeping at all.
    static constexpr int NeverSleep = -1;
    static int sleepTimeout();
    static void SetSleepTimeout(int seconds);
};
