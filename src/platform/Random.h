#pragma once
// Random numbers from the world's own generator: every new world starts from the same seed, so
// a run that draws numbers is repeatable.

struct Random {
    // Uniform in [min, max] (either order).
    static float Range(float min, float max);
    // Uniform in [min, max), or min when the range is empty.
    static int Range(int min, int max);
    static void InitState(unsigned seed);
};
