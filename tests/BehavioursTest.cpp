// The small gameplay behaviours where a table or code-only setup says more than a scenario:
// the timer's display across many values, static slots across worlds, and behaviours placed
// without the component they work on.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "TestWorld.h"
#include "app/Registrations.h"
#include "engine/World.h"
#include "hud/GamePlay_UI_Handler.h"
#include "hud/Timer.h"
#include "platform/Physics.h"
#include "platform/Prefs.h"
#include "platform/Registry.h"
#include "platform/Rendering.h"
#include "platform/UI.h"
#include "world/ChairBabyThink.h"
#include "world/Dusk.h"
#include "world/RiseOverTime.h"
#include "world/RoadKeeper.h"

namespace {

class BehavioursTest : public WorldTest {
protected:
    // The suites derived from this class inherit this set-up, so RegisterAllTypes runs more than
    // once in one process.
    static void SetUpTestSuite() { RegisterAllTypes(); }
};

struct TimerCase {
    Timer::TimerType type;
    float targetTime;
    int frames;
    const char* shown;
};
// GoogleTest finds this overload by argument type and uses it to describe a failing case;
// otherwise it would print raw bytes.
void PrintTo(const TimerCase& c, std::ostream* os) {
    *os << c.targetTime << " s, " << c.frames << " frames: " << c.shown;
}

class TimerDisplay : public BehavioursTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerDisplay, ShowsWholeMinutesAndTwoDigitSeconds) {
    const TimerCase& c = GetParam();
    GameObject* object = Make("Timer");
    Timer& timer = Place<Timer>(object);
    timer.timerType = c.type;
    timer.TargetTime = c.targetTime;
    timer.PasueTime = false;
    world.FinishCreation(*object);
    world.RunFrames(c.frames);
    EXPECT_EQ(timer.TimeString, c.shown);
}

// The fraction is cut off, not rounded. One frame takes 300 s just under 300, which reads 4:59,
// while 600.5 s still has 600 whole seconds left and reads 10:00. Minutes run on past an hour, as
// 60:00 shows. At 60 frames a second the counter's 60 * 75 + 1 frames make 75 s and one frame
// over, so rounding cannot leave it at 1:14.
INSTANTIATE_TEST_SUITE_P(Timer, TimerDisplay,
                         ::testing::Values(TimerCase{Timer::TimeCountDown, 300, 1, "4:59"},
                                           TimerCase{Timer::TimeCountDown, 69.5f, 1, "1:09"},
                                           TimerCase{Timer::TimeCountDown, 600.5f, 1, "10:00"},
                                           TimerCase{Timer::TimeCountDown, 60.01f, 1, "0:59"},
                                           TimerCase{Timer::TimeCountDown, 3600.5f, 1, "60:00"},
                                           TimerCase{Timer::TimerCounter, 1000, 1, "0:00"},
                                           TimerCase{Timer::TimerCounter, 1000, 60 * 75 + 1,
                                                     "1:15"},
                                           TimerCase{Timer::TimerCounter, 0.1f, 1, "0:00"}));

// The running timer writes a line every frame: kept for scripts, but at debug level.
TEST_F(BehavioursTest, TheTimersLineOfEveryFrameIsADebugLine) {
    GameObject* object = Make("Timer");
    Timer& timer = Place<Timer>(object);
    timer.TargetTime = 300;
    timer.PasueTime = false;
    world.FinishCreation(*object);
    world.RunFrames(5);
    int perFrame = 0, started = 0;
    for (const LogLine& line : world.log()) {
        if (line.text == "PauseTimeFalse") perFrame += line.level == LogLevel::Debug ? 1 : 100;
        if (line.text == "TargetTime300") started += line.level == LogLevel::Info ? 1 : 100;
    }
    EXPECT_EQ(perFrame, 5);
    EXPECT_EQ(started, 1);
}

TEST_F(BehavioursTest, StaticSlotsStartEmptyInEveryNewWorld) {
    {
        World first;
        GameObject* holder = MakeIn(first, "Holder");
        PlaceIn<Timer>(first, holder);
        PlaceIn<GamePlay_UI_Handler>(first, holder);
        first.FinishCreation(*holder);
        first.Step();
        EXPECT_TRUE(Timer::Instance);
        EXPECT_TRUE(GamePlay_UI_Handler::instance);
    }
    World second;
    EXPECT_EQ(Timer::Instance.handle(), HandleValue{});
    EXPECT_EQ(GamePlay_UI_Handler::instance.handle(), HandleValue{});
    EXPECT_EQ(ChairBabyThink::Instance.handle(), HandleValue{});
}

TEST_F(BehavioursTest, TheNewestHudHandlerTakesTheSlot) {
    GameObject* first = Make("FirstHud");
    Place<GamePlay_UI_Handler>(first);
    world.FinishCreation(*first);
    GameObject* second = Make("SecondHud");
    GamePlay_UI_Handler& newest = Place<GamePlay_UI_Handler>(second);
    world.FinishCreation(*second);
    EXPECT_EQ(GamePlay_UI_Handler::instance.Get(), &newest);
}

struct MissingPart {
    const char* behaviour;
    // The text that follows the behaviour's name and object path in the log line.
    const char* error;  // nullptr: it just stays idle
};
void PrintTo(const MissingPart& c, std::ostream* os) {
    *os << c.behaviour;
}

class MissingParts : public BehavioursTest, public ::testing::WithParamInterface<MissingPart> {};

// Placed on an empty object, a behaviour reports what it needs (or quietly idles when the part
// is an optional reference) and never faults, for several seconds of play.
TEST_P(MissingParts, ReportOnceAndKeepRunning) {
    const MissingPart& c = GetParam();
    const TypeInfo* type = Registry::Get().FindType(c.behaviour);
    ASSERT_NE(type, nullptr);
    GameObject* object = Make("Bare");
    world.AddComponentRaw(*object, *type);
    world.FinishCreation(*object);
    world.RunSeconds(12);
    if (c.error) {
        EXPECT_EQ(Logged(std::string(c.behaviour) + " on /Bare " + c.error), 1);
    } else {
        for (const LogLine& line : world.log()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
}

// The lambda names each case after its behaviour, so the names must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Behaviours, MissingParts,
    ::testing::Values(MissingPart{"FillImage", "needs an Image beside it"},
                      MissingPart{"SliderValue_Fil", "needs an Image beside it"},
                      MissingPart{"AnimalAI", "needs an Animation beside it"},
                      MissingPart{"Object_Highligh", "needs a MeshRenderer beside it"},
                      MissingPart{"babylaugh", nullptr}, MissingPart{"AmbulanceSiren", nullptr},
                      MissingPart{"Siren_Light", nullptr}, MissingPart{"WrongWayAlert", nullptr},
                      MissingPart{"FootStepHighlight", nullptr},
                      MissingPart{"ITSTyreRotation", nullptr},
                      MissingPart{"SpritesImageAnimation", nullptr},
                      MissingPart{"DestroyObject", nullptr}),
    [](const ::testing::TestParamInfo<MissingPart>& item) { return item.param.behaviour; });

// The last story level darkens while it is played: daylight at its start, halfway through the
// dusk's time half way to the evening colours, then evening that stays; the next scene loaded
// starts in daylight again.
TEST_F(BehavioursTest, TheDriveHomeTurnsFromDayToDuskAndTheNextSceneIsDaylight) {
    WorldOptions options;
    options.contentDir = HOUSEHOLD_SOURCE_DIR "/content";
    World story(options);
    PlayerPrefs::SetInt("SelectedLevel", 2);
    PlayerPrefs::SetInt("FPSCompletedLevels", 2);
    ASSERT_TRUE(story.RequestLoad("FPSGameplayChange"));
    story.RunSeconds(1.2);
    // The objective's panel holds the game until the player confirms it.
    GameObject* ok = story.FindByPath("/Canvas/ObjectivePanel/OkBtn");
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(ok->GetComponent<Button>()->Click());
    story.Step();
    GameObject* level = story.FindByPath("/Levels/Level3");
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->activeInHierarchy());
    auto* dusk = level->GetComponent<Dusk>();
    ASSERT_NE(dusk, nullptr);
    // Only the second before the objective's panel came up has passed.
    const float confirmed = dusk->progress();
    EXPECT_LT(confirmed, 1.2f / dusk->duration);

    auto between = [](Color a, Color b, float t) {
        return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
    };
    auto near = [](Color a, Color b) {
        return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f &&
               std::abs(a.b - b.b) < 1e-3f;
    };
    EXPECT_TRUE(near(story.skyColor, between(RenderSettings::kDaySky, dusk->skyColor, confirmed)));
    story.RunSeconds(dusk->duration / 2);
    EXPECT_NEAR(dusk->progress(), confirmed + 0.5f, 0.01f);
    EXPECT_TRUE(
        near(story.skyColor, between(RenderSettings::kDaySky, dusk->skyColor, dusk->progress())));
    EXPECT_TRUE(
        near(story.sunColor, between(RenderSettings::kDaySun, dusk->sunColor, dusk->progress())));

    story.RunSeconds(dusk->duration);
    EXPECT_EQ(dusk->progress(), 1);
    EXPECT_EQ(story.skyColor, dusk->skyColor);
    EXPECT_EQ(story.sunColor, dusk->sunColor);

    ASSERT_TRUE(story.RequestLoad("-MainMenu"));
    story.Step();
    EXPECT_EQ(story.skyColor, RenderSettings::kDaySky);
    EXPECT_EQ(story.sunColor, RenderSettings::kDaySun);
    PlayerPrefs::DeleteKey("SelectedLevel");
    PlayerPrefs::DeleteKey("FPSCompletedLevels");
}

// Which way is the wrong way: a lane running north to a cross road that runs east to the
// destination. Each case rolls the car one way (the "before" frame) and then another, and reads
// the alert after the second.
TEST_F(BehavioursTest, TheWrongWayIsAwayFromTheDestinationAlongTheRoadTheCarFollows) {
    LoadTestScene(world, R"({ "scene": "Roads", "objects": [
        { "name": "Lane", "position": [0, 0, 50], "scale": [7, 0.04, 100] },
        { "name": "Cross", "position": [50, 0, 100], "rotation": [0, 90, 0], "scale": [7, 0.04, 100] },
        { "name": "Home", "position": [100, 0, 100] },
        { "name": "Alert", "active": false },
        { "name": "Car", "components": [ { "type": "Rigidbody", "useGravity": false } ] },
        { "name": "Keeper", "components": [ { "type": "RoadKeeper", "car": "/Car",
            "roads": ["/Lane", "/Cross"], "destination": "/Home", "wrongWayAlert": "/Alert" } ] } ] })");
    GameObject* car = ObjectAt(world, "/Car");
    GameObject* alert = ObjectAt(world, "/Alert");
    auto* body = car->GetComponent<Rigidbody>();
    struct Case {
        const char* what;
        Vector3 at, before, after;
        bool shown;
    };
    const Vector3 north{0, 0, 5}, south{0, 0, -5}, east{5, 0, 0}, west{-5, 0, 0};
    const Case cases[] = {
        {"up the lane", {0, 0, 40}, south, north, false},
        {"down the lane", {0, 0, 40}, north, south, true},
        {"slowing down the lane keeps it", {0, 0, 40}, south, {0, 0, -1}, true},
        {"creeping up the lane leaves it off", {0, 0, 40}, north, {0, 0, 1}, false},
        {"across the lane, no way along it", {0, 0, 40}, south, east, true},
        {"along the cross road to the destination", {60, 0, 100}, west, east, false},
        {"back along the cross road", {60, 0, 100}, east, west, true},
        {"turning east at the junction", {0, 0, 100}, south, east, false},
        {"turning back down the lane at the junction", {0, 0, 100}, east, south, true},
        {"off the roads", {30, 0, 40}, north, south, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (Vector3 v : {c.before, c.after}) {
            car->transform().SetPosition(c.at);
            body->SetVelocity(v);
            world.Step();
        }
        EXPECT_EQ(alert->activeSelf(), c.shown);
    }
}

// Water rising in a bath: from its resting height, a steady climb over the filling time in
// game time (a paused game holds it), then it stays at the top; shown again, it starts over.
TEST_F(BehavioursTest, RisingStartsAtRestClimbsSteadilyAndStaysAtTheTop) {
    GameObject* water = Make("Water", nullptr, false, {1, 0.2f, 3});
    RiseOverTime& rise = Place<RiseOverTime>(water);
    rise.height = 0.3f;
    rise.duration = 2;
    world.FinishCreation(*water);
    world.Step();
    water->SetActive(true);
    EXPECT_FLOAT_EQ(water->transform().localPosition.y, 0.2f);

    struct Step {
        double seconds;
        float timeScale;
        float height;
    };
    const Step steps[] = {
        {1, 1, 0.35f}, {1, 0, 0.35f}, {0.5, 1, 0.425f}, {0.5, 1, 0.5f}, {5, 1, 0.5f}};
    for (const Step& step : steps) {
        world.SetTimeScale(step.timeScale);
        world.RunSeconds(step.seconds);
        EXPECT_NEAR(water->transform().localPosition.y, step.height, 0.01f)
            << "after " << step.seconds << " s at time scale " << step.timeScale;
    }
    EXPECT_EQ(rise.progress(), 1);
    EXPECT_EQ(water->transform().localPosition.x, 1);
    EXPECT_EQ(water->transform().localPosition.z, 3);

    water->SetActive(false);
    water->SetActive(true);
    EXPECT_FLOAT_EQ(water->transform().localPosition.y, 0.2f);
    world.RunSeconds(1);
    EXPECT_NEAR(water->transform().localPosition.y, 0.35f, 0.01f);
}

}  // namespace
