// The runtime's own components: widgets, animation state, audio playing time, cameras.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "app/Registrations.h"
#include "engine/Content.h"
#include "engine/World.h"
#include "platform/Animation.h"
#include "platform/Audio.h"
#include "platform/Registry.h"
#include "platform/Rendering.h"
#include "platform/UI.h"
#include "platform/detail/ContentReading.h"

namespace {

// Collects the faults a field read reports.
class FieldReader : public ReadContext {
public:
    // The three resolvers find nothing, so this reader suits only plain values such as numbers.
    // Only the messages passed to Error are kept.
    GameObject* ResolveObject(std::string_view) override { return nullptr; }
    Component* ResolveComponent(std::string_view, const TypeInfo&) override { return nullptr; }
    std::shared_ptr<const void> ResolveAsset(AssetKind, const Value&) override { return {}; }
    void Error(const std::string& message) override { errors.push_back(message); }
    void Enter(const std::string&) override {}
    void Leave() override {}
    std::vector<std::string> errors;
};

// Goes through the registered field description instead of a C++ getter, so the tests that use it
// check the registration as well as the component. The field name has to be registered, because
// the result of the lookup is used directly.
Value Query(const Component& c, std::string_view field) {
    return c.type().FindField(field)->write(&c);
}

// Objects are built in two steps: MakeWith places the component, the test sets its fields, and
// Finish makes the tree live. Settings that act at start-up, such as playOnAwake, must be written
// between the two.
class ComponentsTest : public WorldTest {
protected:
    // The type, field and method lookups below need the registrations. GoogleTest runs this once
    // per suite, and AnimationTest inherits it, so one process can register the types more than
    // once.
    static void SetUpTestSuite() { RegisterAllTypes(); }

    // An object with one component, not yet live until Finish.
    template <class T>
    T& MakeWith(const std::string& name, GameObject* parent = nullptr, bool active = true) {
        return Place<T>(Make(name, parent, active));
    }
    // Climbs to the topmost parent first, because creation is finished for a root object. Passing
    // a component on a child therefore finishes its whole tree.
    void Finish(Component& c) {
        GameObject* root = &c.gameObject();
        while (root->parent()) root = root->parent();
        world.FinishCreation(*root);
    }
    // Counts over the whole log of the fixture's world, which is not cleared between steps of a
    // test, so expected counts add up: a second occurrence of the same warning reads 2.
    int Warnings(std::string_view text) const {
        int n = 0;
        for (const LogLine& l : world.log())
            if (l.level == LogLevel::Warning && l.text.find(text) != std::string::npos) ++n;
        return n;
    }
    // Only the length in seconds matters to these tests, since playing time is measured against
    // it.
    static Asset<AudioClip> Clip(float length) {
        return std::make_shared<AudioClip>(AudioClip{"clip", length});
    }
};

// --- Button ----------------------------------------------------------------------------------

TEST_F(ComponentsTest, ButtonIsClickableOnlyWhenEnabledActiveAndInteractable) {
    struct Case {
        const char* name;
        bool parentActive, enabled, interactable, clickable;
    };
    // Each row after the first turns off exactly one condition, so a failing row points at the
    // condition that was ignored.
    const Case cases[] = {
        {"all on", true, true, true, true},
        {"inactive parent", false, true, true, false},
        {"disabled", true, false, true, false},
        {"not interactable", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row gets its own world, so no object or listener carries over from the row before.
        World w;
        // The flag goes on the parent and not on the button's own object, so the row shows that an
        // inactive ancestor is enough to block clicks.
        GameObject* panel = MakeIn(w, "Panel", nullptr, c.parentActive);
        auto& button = PlaceIn<Button>(w, MakeIn(w, "OkBtn", panel));
        button.SetEnabled(c.enabled);
        button.interactable = c.interactable;
        w.FinishCreation(*panel);
        int clicks = 0;
        button.onClick.AddListener([&] { ++clicks; });

        // The getter, the registered field, the result of Click and the number of listener runs
        // all have to agree for the same state.
        EXPECT_EQ(button.IsClickable(), c.clickable);
        EXPECT_EQ(Query(button, "clickable"), Value(c.clickable));
        EXPECT_EQ(button.Click(), c.clickable);
        EXPECT_EQ(clicks, c.clickable ? 1 : 0);
    }
}

TEST_F(ComponentsTest, ButtonCallsSceneBindingsFirstAndKeepsThemOnRemoveAll) {
    auto& speaker = MakeWith<AudioSource>("Speaker");
    // With this off, the speaker can only be playing because the button's binding called Play.
    // That makes isPlaying usable as evidence below.
    speaker.playOnAwake = false;
    speaker.clip = Clip(5);
    auto& button = MakeWith<Button>("OkBtn");
    Finish(speaker);
    Finish(button);
    // A persistent call holds a target, a method found by its registered name, and an argument,
    // which is left empty because Play is called without one.
    button.onClick.persistent.calls.push_back(
        {Ref<Object>(&speaker), TypeOf(typeid(AudioSource)).FindMethod("Play"), {}});

    std::vector<std::string> heard;
    // The listener records the speaker's state at the moment it runs, which turns the calling
    // order into a string that can be compared.
    int first = button.onClick.AddListener(
        [&] { heard.push_back(speaker.isPlaying() ? "after binding" : "before binding"); });
    // A listener that removes itself while the event runs still completes this round.
    int selfRemoving = 0;
    // The id exists only after AddListener has returned, so the lambda captures the variable by
    // reference and reads it later, when the event runs.
    selfRemoving = button.onClick.AddListener([&] {
        heard.push_back("once");
        button.onClick.RemoveListener(selfRemoving);
    });
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(heard, (std::vector<std::string>{"after binding", "once"}));

    button.onClick.RemoveListener(first);
    // Stopped so that a playing speaker after the next click proves the binding ran again, and is
    // not left over from the first click.
    speaker.Stop();
    heard.clear();
    button.onClick.AddListener([&] { heard.push_back("late"); });
    button.onClick.RemoveAllListeners();
    button.Click();
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(speaker.isPlaying());  // the scene's binding stayed
    // The count covers listeners added at run time only: it is 0 although the binding has just
    // run.
    EXPECT_EQ(button.onClick.listenerCount(), 0);
}

TEST_F(ComponentsTest, AnEventThatReachesItselfRunsOnceAndWarnsOnce) {
    auto& a = MakeWith<Button>("A");
    auto& b = MakeWith<Button>("B");
    auto& pad = MakeWith<PointerEvents>("Pad");
    for (Component* c : std::vector<Component*>{&a, &b, &pad}) Finish(*c);
    const MethodInfo* click = TypeOf(typeid(Button)).FindMethod("Click");
    const MethodInfo* down = TypeOf(typeid(PointerEvents)).FindMethod("PointerDown");
    const MethodInfo* up = TypeOf(typeid(PointerEvents)).FindMethod("PointerUp");
    // Adds a scene-style binding without an argument, the kind that RemoveAllListeners leaves in
    // place.
    auto bind = [](Event& e, Component& target, const MethodInfo* m) {
        e.persistent.calls.push_back({Ref<Object>(&target), m, {}});
    };
    // The run counts and the number of warnings are those expected from one start, not from both
    // rounds together. The warning is a fragment to look for in the last log line, and is empty
    // where none is expected.
    struct Case {
        const char* name;
        std::function<void()> wire;  // binds the events
        std::function<void()> start;
        int runsOfA, runsOfB, runsOfPad, warnings;
        const char* warning;
    };
    int runsOfA = 0, runsOfB = 0, runsOfPad = 0;
    const std::vector<Case> cases = {
        {"a click that clicks itself", [&] { bind(a.onClick, a, click); }, [&] { a.Click(); }, 1, 0,
         0, 1, "Button on /A: onClick reached itself while it was running"},
        {"two buttons that click each other",
         [&] {
             // A's list clicks B, and B's list clicks A while A's list is still running. That
             // inner click is skipped with one warning naming A, then the listeners of B and A run
             // once each.
             bind(a.onClick, b, click);
             bind(b.onClick, a, click);
         },
         [&] { a.Click(); }, 1, 1, 0, 1, "Button on /A: onClick reached itself"},
        {"a pointer press that presses itself", [&] { bind(pad.onPointerDown, pad, down); },
         [&] { pad.PointerDown(); }, 0, 0, 1, 1, "PointerEvents on /Pad: onPointerDown"},
        {"a release that clicks a button that releases again",
         [&] {
             // The release clicks A, whose list releases the pad again, and that repeat is
             // skipped. The expected pad count is 0 because its counter listens to onPointerDown,
             // not to onPointerUp.
             bind(pad.onPointerUp, a, click);
             bind(a.onClick, pad, up);
         },
         [&] { pad.PointerUp(); }, 1, 0, 0, 1, "PointerEvents on /Pad: onPointerUp"},
        {"a listener that clicks its own button",
         [&] { a.onClick.AddListener([&] { a.Click(); }); }, [&] { a.Click(); }, 1, 0, 0, 1,
         "Button on /A: onClick reached itself"},
        {"a list that clicks another button twice is no loop",
         [&] {
             // The second click on B starts after the first has ended, so B's event is never
             // inside itself. B runs twice and nothing is logged.
             bind(a.onClick, b, click);
             bind(a.onClick, b, click);
         },
         [&] { a.Click(); }, 1, 2, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share the same three widgets, so both kinds of call are emptied first. The
        // persistent ones need their own clear, because RemoveAllListeners keeps them.
        for (Event* e : {&a.onClick, &b.onClick, &pad.onPointerDown, &pad.onPointerUp}) {
            e->persistent.calls.clear();
            e->RemoveAllListeners();
        }
        a.onClick.AddListener([&] { ++runsOfA; });
        b.onClick.AddListener([&] { ++runsOfB; });
        pad.onPointerDown.AddListener([&] { ++runsOfPad; });
        // Wiring comes after the clearing, which would otherwise wipe it, and after the counters,
        // so in the row with the self-clicking listener the count goes up before the inner click
        // is tried.
        c.wire();
        // Twice: a guard that stayed up after the first round would block the second.
        for (int round = 1; round <= 2; ++round) {
            runsOfA = runsOfB = runsOfPad = 0;
            // The log keeps growing across rows and rounds, so only the difference in size tells
            // what this round wrote.
            const size_t before = world.log().size();
            c.start();
            EXPECT_EQ(runsOfA, c.runsOfA);
            EXPECT_EQ(runsOfB, c.runsOfB);
            EXPECT_EQ(runsOfPad, c.runsOfPad);
            // Counts new lines of every level, so an unexpected error fails here too. It is an
            // ASSERT because the checks below read the last line, which belongs to this round only
            // if the count is right.
            ASSERT_EQ(world.log().size() - before, size_t(c.warnings));
            if (c.warnings > 0) {
                EXPECT_EQ(world.log().back().level, LogLevel::Warning);
                EXPECT_NE(world.log().back().text.find(c.warning), std::string::npos)
                    << world.log().back().text;
            }
        }
    }
}

TEST_F(ComponentsTest, AnyEventListThatReachesItselfRunsOnce) {
    // A timeline's start event that switches its own object off and on again starts itself
    // again from inside its own run: that repeat is skipped, with one warning.
    const std::string scene = R"({"scene": "T", "objects": [
        {"name": "Cut", "components": [{"type": "TimelineEvents",
         "OnTimelineStart": [{"target": "/Cut", "call": "GameObject.SetActive", "arg": false},
                             {"target": "/Cut", "call": "GameObject.SetActive", "arg": true}]}]}]})";
    EXPECT_TRUE(world.content().LoadSceneText(world, scene, "test.json").empty());
    // Loading starts the event: the first call switches the object off, the second switches it on,
    // and the start event that this sets off is skipped. The object ends up active.
    EXPECT_TRUE(world.FindByPath("/Cut")->activeSelf());
    EXPECT_EQ(Warnings("an event list calling /Cut GameObject.SetActive reached itself while it "
                       "was running; the repeat is skipped"),
              1);
    // Switching off and on from outside starts the event afresh and meets the same loop once more.
    // The total of 2 is one warning from loading and one from here, so the guard was released in
    // between.
    world.FindByPath("/Cut")->SetActive(false);
    world.FindByPath("/Cut")->SetActive(true);
    EXPECT_EQ(Warnings("reached itself"), 2);
}

TEST_F(ComponentsTest, PointerEventsReachOnlyLiveWidgets) {
    auto& pad = MakeWith<PointerEvents>("Pad");
    Finish(pad);
    std::vector<std::string> seen;
    pad.onPointerDown.AddListener([&] { seen.push_back("down"); });
    pad.onPointerUp.AddListener([&] { seen.push_back("up"); });
    pad.PointerDown();
    pad.PointerUp();
    // The listeners stay attached, so the press that follows is dropped because the object is
    // inactive, and the list keeps its two entries.
    pad.gameObject().SetActive(false);
    pad.PointerDown();
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up"}));
}

// --- Image -----------------------------------------------------------------------------------

TEST_F(ComponentsTest, ImageFillStaysWithinZeroAndOne) {
    struct Case {
        float written, read;
    };
    // Both bounds are themselves allowed values. NaN needs its own row because every ordered
    // comparison with it is false, so a clamp written with plain comparisons could let it through;
    // here it must read 0.
    const Case cases[] = {{0.25f, 0.25f}, {-0.5f, 0},
                          {1.5f, 1},      {1, 1},
                          {0, 0},         {std::numeric_limits<float>::quiet_NaN(), 0},
                          {INFINITY, 1},  {-INFINITY, 0}};
    auto& image = MakeWith<Image>("Bar");
    Finish(image);
    // A new image starts out full.
    EXPECT_EQ(image.fillAmount(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        image.SetFillAmount(c.written);
        EXPECT_EQ(image.fillAmount(), c.read);
    }
    // Content and the runner write through the same clamp.
    FieldReader reader;
    // Writes 3.0 through the registered field, which must end at 1 just as SetFillAmount would.
    ASSERT_TRUE(image.type().FindField("fillAmount")->read(&image, Value(3.0), reader));
    EXPECT_EQ(image.fillAmount(), 1);
    EXPECT_EQ(Query(image, "fillAmount"), Value(1.0));
}

// --- Animation -------------------------------------------------------------------------------

class AnimationTest : public ComponentsTest {
protected:
    // Gives back a live component with clips of half a second, one second and no length. The
    // fields are filled in before Finish, because with playAutomatically set the default clip
    // starts there.
    Animation& Door(bool playAutomatically = false) {
        auto& a = MakeWith<Animation>("Door");
        a.clips = {{"Open", 0.5f}, {"Close", 1.0f}, {"Snap", 0}};
        a.defaultClip = "Open";
        a.playAutomatically = playAutomatically;
        Finish(a);
        return a;
    }
};

TEST_F(AnimationTest, ClipPlaysForItsLengthInScaledTime) {
    Animation& door = Door();
    EXPECT_FALSE(door.isPlaying());
    // With nothing playing the field reads as an empty Value, while playingClip gives an empty
    // string.
    EXPECT_EQ(Query(door, "playing"), Value());
    EXPECT_TRUE(door.Play("Open"));
    // A frame is 1/60 s, so 29 frames come to about 0.483 s, just short of the clip's 0.5 s.
    world.RunFrames(29);
    EXPECT_TRUE(door.IsPlaying("Open"));
    EXPECT_EQ(Query(door, "playing"), Value("Open"));
    world.Step();  // 30 frames: exactly 0.5 s
    EXPECT_FALSE(door.isPlaying());
    EXPECT_EQ(door.playingClip(), "");

    // At half speed a frame advances the clip by 1/120 s, so the same 0.5 s clip takes 60 frames.
    // It must still play after 59.
    world.SetTimeScale(0.5f);
    door.Play("Open");
    world.RunFrames(59);
    EXPECT_TRUE(door.isPlaying());
    world.Step();
    EXPECT_FALSE(door.isPlaying());
}

TEST_F(AnimationTest, PlayingAnotherClipReplacesTheFirst) {
    Animation& door = Door();
    door.Play("Open");
    // Stops 20 frames into Open. If that time were carried over, Close would end after 40 more
    // frames instead of 60.
    world.RunFrames(20);
    EXPECT_TRUE(door.Play("Close"));
    EXPECT_FALSE(door.IsPlaying("Open"));
    world.RunFrames(59);  // Close runs its whole second from the switch
    EXPECT_EQ(door.playingClip(), "Close");
    world.Step();
    EXPECT_FALSE(door.isPlaying());
}

TEST_F(AnimationTest, UnknownClipWarnsAndLeavesThePlayingOne) {
    Animation& door = Door();
    door.Play("Close");
    // A failed Play changes nothing: it returns false, logs one warning and leaves Close running.
    EXPECT_FALSE(door.Play("Slam"));
    EXPECT_EQ(Warnings("no clip named 'Slam'"), 1);
    EXPECT_EQ(door.playingClip(), "Close");
}

TEST_F(AnimationTest, DefaultClipStartsOnEnableAndDisablingStops) {
    Animation& door = Door(true);
    EXPECT_EQ(door.playingClip(), "Open");
    door.SetEnabled(false);
    EXPECT_FALSE(door.isPlaying());
    EXPECT_FALSE(door.Play("Close"));  // nothing plays on a disabled component
    // Enabling starts the default clip again. The Close requested while disabled was refused, not
    // remembered.
    door.SetEnabled(true);
    EXPECT_EQ(door.playingClip(), "Open");
}

TEST_F(AnimationTest, ZeroLengthClipIsSeenUntilTheNextFrame) {
    Animation& door = Door();
    door.Play("Snap");
    EXPECT_TRUE(door.IsPlaying("Snap"));
    // The clip has no time left from the start, but it ends only when a frame advances it, so code
    // that asks within the same frame still sees it playing.
    world.Step();
    EXPECT_FALSE(door.isPlaying());
}

// --- AudioSource -----------------------------------------------------------------------------

TEST_F(ComponentsTest, AudioPlaysOnAwakeForTheClipLengthInUnscaledTime) {
    auto& source = MakeWith<AudioSource>("Music");
    source.clip = Clip(0.2f);
    Finish(source);
    EXPECT_TRUE(source.isPlaying());
    world.SetTimeScale(0);  // a paused game still hears its sounds end
    // 11 frames are about 0.183 s of real time, short of the 0.2 s clip. With the time scale at 0,
    // a source counting scaled time would never end.
    world.RunFrames(11);
    EXPECT_EQ(Query(source, "isPlaying"), Value(true));
    world.Step();  // 12 frames: 0.2 s
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(ComponentsTest, AudioLoopsUntilStoppedAndDisablingStops) {
    auto& source = MakeWith<AudioSource>("Engine");
    source.clip = Clip(0.1f);
    source.loop = true;
    Finish(source);
    // 120 frames are 2 s, twenty times the length of the 0.1 s clip, so only looping can keep it
    // playing.
    world.RunFrames(120);
    EXPECT_TRUE(source.isPlaying());
    source.Stop();
    EXPECT_FALSE(source.isPlaying());

    source.Play();
    source.gameObject().SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    // Play on an inactive object starts nothing and logs the warning. The count of 1 also shows
    // that the earlier calls logged none.
    source.Play();
    EXPECT_EQ(Warnings("can not play a disabled audio source"), 1);
    source.gameObject().SetActive(true);  // playOnAwake starts it again
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(ComponentsTest, AudioPauseHoldsTheRemainingTime) {
    auto& source = MakeWith<AudioSource>("Voice");
    source.clip = Clip(0.5f);
    source.playOnAwake = false;
    Finish(source);
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    // Uses up 15 of the clip's 30 frames, which leaves 0.25 s to play.
    world.RunFrames(15);
    source.Pause();
    // Far more frames than the clip has left, so a pause that let time run on would leave nothing
    // to resume.
    world.RunFrames(100);
    EXPECT_FALSE(source.isPlaying());
    source.UnPause();
    // 14 of the remaining 15 frames, so the source must still be playing. The single step after
    // them ends it.
    world.RunFrames(14);
    EXPECT_TRUE(source.isPlaying());
    world.Step();
    EXPECT_FALSE(source.isPlaying());

    // The source's own clip has ended by now, so isPlaying can only be true because of the
    // one-shot, which lasts 6 frames.
    source.PlayOneShot(Clip(0.1f));  // one-shots count as playing
    EXPECT_TRUE(source.isPlaying());
    world.RunFrames(6);
    EXPECT_FALSE(source.isPlaying());
}

// --- Animator --------------------------------------------------------------------------------

TEST_F(ComponentsTest, AnimatorParametersReadZeroUntilSet) {
    auto& animator = MakeWith<Animator>("Father");
    Finish(animator);
    EXPECT_FALSE(animator.GetBool("isWalking"));
    EXPECT_EQ(animator.GetFloat("Speed"), 0);
    EXPECT_EQ(animator.GetInteger("Pose"), 0);
    EXPECT_FALSE(animator.GetTrigger("Jump"));
    animator.SetBool("isWalking", true);
    animator.SetFloat("Speed", 2.5f);
    animator.SetInteger("Pose", 3);
    animator.SetTrigger("Jump");
    EXPECT_TRUE(animator.GetBool("isWalking"));
    EXPECT_EQ(animator.GetFloat("Speed"), 2.5f);
    EXPECT_EQ(animator.GetInteger("Pose"), 3);
    EXPECT_TRUE(animator.GetTrigger("Jump"));
    EXPECT_FALSE(animator.GetBool("Jump"));  // kinds are separate
    animator.ResetTrigger("Jump");
    EXPECT_FALSE(animator.GetTrigger("Jump"));
    // The state name changes at once, without a frame having to run.
    animator.Play("Sit");
    EXPECT_EQ(animator.currentState(), "Sit");
}

TEST_F(ComponentsTest, AnimatorLayerWeightsOutsideTheLayersWarn) {
    auto& animator = MakeWith<Animator>("Father");
    // Makes 0 and 1 the valid layer numbers. Layer 0 starts at full weight and layer 1 at none.
    animator.layers = 2;
    Finish(animator);
    EXPECT_EQ(animator.GetLayerWeight(0), 1);
    EXPECT_EQ(animator.GetLayerWeight(1), 0);
    animator.SetLayerWeight(1, 0.7f);
    EXPECT_EQ(animator.GetLayerWeight(1), 0.7f);
    // A weight above 1 is clamped without being refused, unlike a layer number out of range.
    animator.SetLayerWeight(1, 4);
    EXPECT_EQ(animator.GetLayerWeight(1), 1);

    // The first number past the end and the first below zero, the two edges of the valid range.
    for (int layer : {2, -1}) {
        SCOPED_TRACE(layer);
        animator.SetLayerWeight(layer, 0.5f);
        EXPECT_EQ(animator.GetLayerWeight(layer), 0);
        // The setter and the getter each warn once, which makes 2. The layer number is part of the
        // text, so the warnings for layer 2 do not count towards those for -1.
        EXPECT_EQ(Warnings("layer " + std::to_string(layer) + " does not exist"), 2);
    }
}

TEST_F(ComponentsTest, AnimatorIKGoalsAreKeptApart) {
    auto& animator = MakeWith<Animator>("Father");
    Finish(animator);
    const AvatarIKGoal goals[] = {AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot,
                                  AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand};
    // Every goal is read before anything is written, so the values found unchanged at the end are
    // known to be the starting ones.
    for (AvatarIKGoal g : goals) {
        EXPECT_EQ(animator.GetIKPositionWeight(g), 0);
        EXPECT_EQ(animator.GetIKRotationWeight(g), 0);
        EXPECT_EQ(animator.GetIKPosition(g), Vector3(0, 0, 0));
        EXPECT_EQ(animator.GetIKRotation(g), Quaternion(1, 0, 0, 0));
    }
    const Quaternion turned = Math::Euler({0, 90, 0});
    animator.SetIKPositionWeight(AvatarIKGoal::RightHand, 0.8f);
    // Weights are clamped to the range from 0 to 1: this 2 reads back as 1, and the -1 given to
    // the left hand below reads back as 0.
    animator.SetIKRotationWeight(AvatarIKGoal::RightHand, 2);
    animator.SetIKPosition(AvatarIKGoal::RightHand, {1, 2, 3});
    animator.SetIKRotation(AvatarIKGoal::RightHand, turned);
    animator.SetIKPositionWeight(AvatarIKGoal::LeftHand, -1);
    EXPECT_EQ(animator.GetIKPositionWeight(AvatarIKGoal::RightHand), 0.8f);
    EXPECT_EQ(animator.GetIKRotationWeight(AvatarIKGoal::RightHand), 1);
    EXPECT_EQ(animator.GetIKPosition(AvatarIKGoal::RightHand), Vector3(1, 2, 3));
    EXPECT_EQ(animator.GetIKRotation(AvatarIKGoal::RightHand), turned);
    EXPECT_EQ(animator.GetIKPositionWeight(AvatarIKGoal::LeftHand), 0);
    // The right hand's position was set to (1, 2, 3), and the left hand must not have picked it
    // up.
    EXPECT_EQ(animator.GetIKPosition(AvatarIKGoal::LeftHand), Vector3(0, 0, 0));
}

// --- Camera ----------------------------------------------------------------------------------

TEST_F(ComponentsTest, MainCameraIsTheFirstEnabledTaggedOneOnAnActiveObject) {
    EXPECT_EQ(Camera::main(), nullptr);
    auto& untagged = MakeWith<Camera>("Untagged");
    auto& inactive = MakeWith<Camera>("Inactive", nullptr, false);
    auto& disabled = MakeWith<Camera>("Disabled");
    auto& first = MakeWith<Camera>("First");
    auto& second = MakeWith<Camera>("Second");
    // The first camera is left without the tag on purpose: it is live and was created before all
    // the others, yet must not be chosen.
    for (Camera* c : {&inactive, &disabled, &first, &second}) c->gameObject().SetTag("MainCamera");
    disabled.SetEnabled(false);
    for (Camera* c : {&untagged, &inactive, &disabled, &first, &second}) Finish(*c);

    // Three cameras come earlier but each fails one condition: no tag, inactive object, disabled
    // component.
    EXPECT_EQ(Camera::main(), &first);
    first.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &second);
    // Once active, this camera wins over Second although Second was live before it. The order of
    // creation decides, not the order in which they became active.
    inactive.gameObject().SetActive(true);
    EXPECT_EQ(Camera::main(), &inactive);
}

}  // namespace
