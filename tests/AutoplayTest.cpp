// The autoplay bot: its report and exit codes on the shipped content, and its aim (a view
// turned by the look axes it holds, as the first-person rig turns it, toward a target standing
// still), where what a profile promises is what the shots show.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/BotAim.h"
#include "app/BotSight.h"
#include "app/Registrations.h"

namespace {

struct Shot {
    float time;
    float offDegrees;  // from the view to the target when the trigger went down
};

// Aims for `seconds` at a target 10 m ahead and 40 degrees to the right, the view turning at
// 180 degrees a second at full look axis, 60 frames a second.
std::vector<Shot> Shoot(const CombatProfile& profile, float seconds, float* firstTurn) {
    const float dt = 1.0f / 60, lookSpeed = 180;
    const Vector3 eye{0, 1.6f, 0};
    const Vector3 target =
        eye + Vector3{10 * std::sin(glm::radians(40.0f)), 0, 10 * std::cos(glm::radians(40.0f))};
    BotAim aim(profile);
    float yaw = 0, pitch = 0;
    std::vector<Shot> shots;
    *firstTurn = -1;
    for (float t = 0; t < seconds; t += dt) {
        Vector3 forward{std::sin(glm::radians(yaw)) * std::cos(glm::radians(pitch)),
                        std::sin(glm::radians(pitch)),
                        std::cos(glm::radians(yaw)) * std::cos(glm::radians(pitch))};
        BotAim::Hands hands = aim.Frame(target, eye, forward, lookSpeed, dt);
        if (hands.fire) {
            float off = std::hypot(YawTo(forward, target - eye), PitchTo(forward, target - eye));
            shots.push_back({t, off});
        }
        if (hands.lookX != 0 && *firstTurn < 0) *firstTurn = t;
        yaw += hands.lookX * lookSpeed * dt;
        pitch += hands.lookY * lookSpeed * dt;
    }
    return shots;
}

TEST(AutoplayAim, ReactsThenSettlesThenFiresAtItsRate) {
    CombatProfile p{"test", 0.4f, 0.2f, 1.0f, 0.5f, 1, 0.5f};
    float firstTurn = 0;
    std::vector<Shot> shots = Shoot(p, 3, &firstTurn);
    EXPECT_NEAR(firstTurn, 0.4f, 1.5f / 60);
    ASSERT_GE(shots.size(), 4u);
    EXPECT_GT(shots[0].time, 0.4f + 0.2f);
    for (size_t i = 0; i < shots.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(shots[i].offDegrees, p.toleranceDegrees);
        if (i > 0) {
            EXPECT_GE(shots[i].time - shots[i - 1].time, p.shotInterval - 1e-3f);
        }
    }
}

TEST(AutoplayAim, AHitRateBelowOneSendsThatShareWide) {
    struct Case {
        float hitRate;
        float wideShare;
    };
    for (Case c : {Case{1, 0}, Case{0, 1}, Case{0.5f, 0.5f}}) {
        SCOPED_TRACE(c.hitRate);
        CombatProfile p{"test", 0.1f, 0.05f, 1.0f, 0.5f, c.hitRate, 0.3f};
        float firstTurn = 0;
        std::vector<Shot> shots = Shoot(p, 60, &firstTurn);
        ASSERT_GE(shots.size(), 100u);
        // The first shot is lined up before any roll; the rest follow the rate.
        int wide = 0;
        for (size_t i = 1; i < shots.size(); ++i) wide += shots[i].offDegrees > 3;
        EXPECT_NEAR(float(wide) / float(shots.size() - 1), c.wideShare, 0.12f);
    }
}

TEST(AutoplayAim, TheDefaultProfileIsNamedAndFound) {
    ASSERT_FALSE(CombatProfiles().empty());
    EXPECT_EQ(FindCombatProfile(CombatProfiles().front().name), &CombatProfiles().front());
    EXPECT_EQ(FindCombatProfile("nobody"), nullptr);
}

struct AutoplayCase {
    std::vector<std::string> levels;
    std::string profile;
    double limit;
    int code;
    std::string line;
};

TEST(Autoplay, ReportsEachLevelAndExitsByTheWorst) {
    RegisterAllTypes();
    const std::vector<AutoplayCase> cases = {
        {{"story/Level3"}, "", 600, 0, "story/Level3: completed in "},
        {{"story/Level2"}, "", 5, 3, "story/Level2: NOT FINISHED after 5.0 s of play"},
        {{"story/Level3", "story/Level2"}, "", 5, 3, "story/Level2: NOT FINISHED after 5.0 s"},
        {{"story/Nowhere"}, "", 600, 2, "error: no level 'story/Nowhere' (levels: story/Level1 "},
        {{"zombie/Level1"},
         "grandmaster",
         600,
         2,
         "error: no combat profile 'grandmaster' (profiles: steady novice idle)"},
    };
    for (const AutoplayCase& c : cases) {
        SCOPED_TRACE(c.line);
        AutoplayOptions options;
        options.contentDir = HOUSEHOLD_SOURCE_DIR "/content";
        options.levels = c.levels;
        options.profile = c.profile;
        options.longestLevelSeconds = c.limit;
        std::ostringstream out;
        EXPECT_EQ(Autoplay(options, out), c.code);
        EXPECT_NE(out.str().find(c.line), std::string::npos) << out.str();
    }
}

}  // namespace
