// The mixer's limiter: quiet sums pass untouched, loud ones round off below full scale instead
// of clipping, smoothly and symmetrically.
#include <gtest/gtest.h>

#include <cmath>

#include "frontend/Mixer.h"

namespace {

TEST(MixerTest, TheLimiterPassesQuietSumsAndRoundsOffLoudOnes) {
    for (float quiet : {0.0f, 0.1f, -0.35f, 0.7f, -0.7f}) EXPECT_EQ(Mixer::Limit(quiet), quiet);
    float last = 0;
    for (float x = 0.7f; x < 8; x += 0.01f) {
        float y = Mixer::Limit(x);
        EXPECT_GE(y, last) << x;  // louder never comes out quieter
        EXPECT_LE(y, 1.0f) << x;  // never past full scale
        EXPECT_EQ(Mixer::Limit(-x), -y) << x;
        last = y;
    }
    // No step at the knee, and two full-scale voices together stay under full scale.
    EXPECT_NEAR(Mixer::Limit(0.7001f), 0.7001f, 1e-4f);
    EXPECT_GT(Mixer::Limit(2.0f), 0.95f);
}

}  // namespace
