// The scenario runner: commands, queries, comparisons, quoting, and the exit code and message
// each kind of mistake gives. Scripts run against tests/content/runner, whose Runner scene holds
// a probe behaviour, a few buttons in different states and a label.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "app/Registrations.h"
#include "app/Runner.h"
#include "engine/PrefStore.h"
#include "platform/Animation.h"
#include "platform/Assets.h"
#include "platform/Behaviour.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Services.h"
#include "platform/UI.h"

namespace {

// Records what the runner does to it, so scripts can check calls and routines by its fields.
class RunnerProbe : public Behaviour {
public:
    // The tests lean on these starting values: a click that adds 1 is expected to give 4, and 0.25
    // is exact in binary, so doubling it compares equal to 0.5.
    int count = 3;
    float scale = 0.25f;
    std::string said = "hello world";
    std::vector<int> list{1, 2, 3};
    bool pressed = false;
    float horizontal = 0;
    float vertical = 0;
    bool firing = false;
    // Empty at first, so it compares equal to null until Pick or a set command fills it. The
    // button and clip fields below serve as targets for set commands whose references are wrong.
    Ref<GameObject> picked;
    Ref<Button> button;
    Asset<AudioClip> clip;
    int ticks = 0;
    float aimX = 0, aimY = 0;
    int ikPasses = 0;

    // Gives the animator one parameter of each kind for scripts to read back. It needs an Animator
    // on the same object, as the pointer is used without a check.
    void Start() override {
        auto* animator = GetComponent<Animator>();
        animator->SetBool("Ready", true);
        animator->SetFloat("Speed", 0.5f);
        animator->SetInteger("Lives", 2);
        animator->SetLayerWeight(1, 0.75f);
        // A script counts this line and expects exactly one, which shows that Start ran once.
        Debug::Log("probe started");
    }
    // Input is copied once a frame, so a script that changes an axis or a key has to run a frame
    // before these fields show it.
    void Update() override {
        horizontal = Input::GetAxis("Horizontal");
        vertical = Input::GetAxis("Vertical");
        firing = Input::GetButton("Fire1");
    }

    void Add(int n) { count += n; }
    void Scale(float f) { scale *= f; }
    void Say(const std::string& text) { Debug::Log(text); }
    // Logs at debug level where Say logs at info level; the pair lets a test tell which lines are
    // printed by default.
    void Mutter(const std::string& text) { Debug::LogDebug(text); }
    void Toggle(bool down) { pressed = down; }
    void Pick(GameObject* o) { picked = o; }
    void ShowBanner() { Platform::ads().ShowBanner(BannerPosition::Top); }
    // Takes two arguments of the same type and stores them apart, so swapped arguments would be
    // seen.
    void Aim(float x, float y) {
        aimX = x;
        aimY = y;
    }
    // Each of the four goals gets a different one of the four settings, so a value stored under
    // the wrong goal or the wrong kind reads back wrong. The weights and positions not set here
    // are expected to stay at their defaults.
    void OnAnimatorIK(int) override {
        ++ikPasses;
        auto* animator = GetComponent<Animator>();
        animator->SetIKPositionWeight(AvatarIKGoal::LeftHand, 0.5f);
        animator->SetIKRotationWeight(AvatarIKGoal::RightFoot, 1);
        animator->SetIKPosition(AvatarIKGoal::RightHand, {1, 2, 3});
        // A turn of 90 degrees about y is the quaternion (0, sin 45, 0, cos 45), about [0,
        // 0.7071068, 0, 0.7071068], which a script checks.
        animator->SetIKRotation(AvatarIKGoal::LeftFoot, Math::Euler({0, 90, 0}));
    }
    // Never ends by itself. The first step runs within the call, so ticks is 1 at once, and then
    // each frame adds one: after two more frames it is 3.
    Routine Tick() {
        for (;;) {
            ++ticks;
            co_await WaitForNextFrame();
        }
    }

    // Scripts find members by the names given here, so a field or method left out of this list
    // cannot be reached from a script, as the "no field" and "no method" cases show.
    static void Register(Registry& r) {
        r.Class<RunnerProbe>("RunnerProbe")
            .Base<Behaviour>()
            .Field("count", &RunnerProbe::count)
            .Field("scale", &RunnerProbe::scale)
            .Field("said", &RunnerProbe::said)
            .Field("list", &RunnerProbe::list)
            .Field("pressed", &RunnerProbe::pressed)
            .Field("horizontal", &RunnerProbe::horizontal)
            .Field("vertical", &RunnerProbe::vertical)
            .Field("firing", &RunnerProbe::firing)
            .Field("picked", &RunnerProbe::picked)
            .Field("button", &RunnerProbe::button)
            .Field("clip", &RunnerProbe::clip)
            .Field("ticks", &RunnerProbe::ticks)
            .Field("aimX", &RunnerProbe::aimX)
            .Field("aimY", &RunnerProbe::aimY)
            .Field("ikPasses", &RunnerProbe::ikPasses)
            .Method("Aim", &RunnerProbe::Aim)
            .Method("Add", &RunnerProbe::Add)
            .Method("Scale", &RunnerProbe::Scale)
            .Method("Say", &RunnerProbe::Say)
            .Method("Mutter", &RunnerProbe::Mutter)
            .Method("Toggle", &RunnerProbe::Toggle)
            .Method("Pick", &RunnerProbe::Pick)
            .Method("ShowBanner", &RunnerProbe::ShowBanner)
            .Method("Tick", &RunnerProbe::Tick);
    }
};

class RunnerTest : public ::testing::Test {
protected:
    // The types are registered once for the whole suite, not for each test. The registry belongs
    // to the process, so the probe is added only if it is not there yet, as when the suite is run
    // repeatedly.
    static void SetUpTestSuite() {
        RegisterAllTypes();
        if (!Registry::Get().FindType("RunnerProbe")) RunnerProbe::Register(Registry::Get());
    }

    // Runs the script against the test content; the output is kept in `out`.
    int Run(const std::string& script, std::shared_ptr<PrefStore> prefs = {},
            bool debugLog = false) {
        // Drops the output of the previous run, or a message from an earlier script could satisfy
        // a later check.
        out.str("");
        RunOptions options;
        options.debugLog = debugLog;
        // The path is joined from two literals at compile time, so HOUSEHOLD_SOURCE_DIR has to be
        // defined as a string literal.
        options.contentDir = HOUSEHOLD_SOURCE_DIR "/tests/content/runner";
        // Each call builds a new runner, so no scene or time carries over between scripts.
        // Preferences carry over only when the caller passes a store.
        return ScenarioRunner(out).RunText(script, "t.scenario", options, std::move(prefs));
    }
    // The Runner scene loaded, then the given lines (numbered from 2).
    int RunLoaded(const std::string& lines) { return Run("load Runner\n" + lines); }

    std::ostringstream out;
};

// The message is looked for anywhere in the output, so it may be a fragment. An empty one matches
// whatever was printed and leaves the code as the sole check.
struct Case {
    std::string script;
    int code;
    std::string message;
};

TEST_F(RunnerTest, EachMistakeStopsWithItsLineAndReason) {
    // Code 2 is a mistake in the script, while kRunExpectFailed is a check that did not hold. The
    // large numbers sit at edges: 4294967298 is 2 to the power 32 plus 2 and would become 2 if cut
    // to 32 bits, and 2147483648 is one above the largest int. The 30000 brackets must be turned
    // down at 256 levels, before nesting can exhaust the stack, and control characters must come
    // out escaped.
    const std::vector<Case> cases = {
        {"jump 3", 2, "t.scenario:1: error: unknown command 'jump'"},
        {"load Nowhere", 2,
         "t.scenario:1: error: scene 'Nowhere' is not in the build's scene list"},
        {"load Bad", 2, "t.scenario:1: error: scene 'Bad' failed to load"},
        {"load", 2, "t.scenario:1: error: usage: load SCENE"},
        {"frames -1", 2, "the frame count cannot be negative"},
        {"frames two", 2, "the frame count must be a whole number, found 'two'"},
        {"seconds 1s", 2, "the time must be a number, found '1s'"},
        {"load Runner\nclick /Menu/Nope", 2,
         "t.scenario:2: error: no object at '/Menu/Nope': '/Menu' has no child 'Nope'"},
        {"load Runner\nclick /Menu[1]/Ok", 2,
         "no object at '/Menu[1]/Ok': the scene root has 1 child named 'Menu', so no 'Menu[1]'"},
        {"load Runner\nclick /Menu/Ok[x]", 2, "'Ok[x]' is not a path step (NAME or NAME[i])"},
        {"load Runner\nclick /Menu/Label", 2, "cannot click /Menu/Label: it has no Button"},
        {"load Runner\nclick /Menu/Locked", 2, "its Button is not interactable"},
        {"load Runner\nclick /Menu/Off", 2, "cannot click /Menu/Off: its Button is disabled"},
        {"load Runner\nclick /Menu/Hidden/Inner", 2, "its ancestor /Menu/Hidden is inactive"},
        {"load Runner\npress /Menu/Label", 2, "/Menu/Label has no PointerEvents"},
        {"load Runner\ncall /Probe RunnerProbe.Fly", 2, "RunnerProbe has no method 'Fly'"},
        {"load Runner\ncall /Probe Ghost.Fly", 2, "unknown type 'Ghost'"},
        {"load Runner\ncall /Probe RunnerProbe", 2, "expected Type.Method, found 'RunnerProbe'"},
        {"load Runner\ncall /Probe RunnerProbe.Add many", 2,
         "RunnerProbe.Add takes a whole number, found 'many'"},
        {"load Runner\ncall /Probe RunnerProbe.Add", 2, "RunnerProbe.Add takes a whole number"},
        {"load Runner\ncall /Probe RunnerProbe.Pick /Gone", 2, "no object at '/Gone'"},
        {"load Runner\ncall /Menu/Ok Text.text", 2, "'/Menu/Ok' has no Text component"},
        {"load Runner\nset /Probe RunnerProbe.speed 1", 2, "RunnerProbe has no field 'speed'"},
        {"load Runner\nset /Probe RunnerProbe.count \"many\"", 2,
         "cannot set /Probe RunnerProbe.count: expected an integer, found a string"},
        {"load Runner\nset /Probe RunnerProbe.list [1, \"x\"]", 2,
         "cannot set /Probe RunnerProbe.list: [1]: expected an integer, found a string"},
        {"load Runner\nset /Probe RunnerProbe.picked /Nobody", 2,
         "no object at '/Nobody': the scene root has no child 'Nobody'"},
        // Component references read as in content files, with the same messages.
        {"load Runner\nset /Probe RunnerProbe.button /Menu/Label", 2,
         "cannot set /Probe RunnerProbe.button: '/Menu/Label' has no Button component"},
        {"load Runner\nset /Probe RunnerProbe.button /Menu/Ok#Zzz", 2,
         "unknown component type 'Zzz' in '/Menu/Ok#Zzz'"},
        {"load Runner\nset /Probe RunnerProbe.button /Menu/Ok#Text", 2,
         "'Text' is not a Button (in '/Menu/Ok#Text')"},
        {"load Runner\nset /Probe RunnerProbe.button /Menu/No#Button", 2,
         "no object at '/Menu/No': '/Menu' has no child 'No'"},
        {"load Runner\nset /Probe RunnerProbe.clip nothing", 2,
         "no audio clip 'nothing' (no file audio/nothing.* and none declared inline)"},
        {"load Runner\nprint /Probe Ghost.x", 2, "unknown type 'Ghost'"},
        {"load Runner\nprint /Probe.size", 2, "unknown query '/Probe.size'"},
        {"load Runner\nprint /Probe Animator.bool", 2, "usage: PATH Animator.bool NAME"},
        {"active /Nowhere true", 2, "no object at '/Nowhere'"},
        {"load Runner\nactive /Probe maybe", 2, "the activation must be true or false"},
        {"time-scale -1", 2, "the time scale must be from 0 to 100, found '-1'"},
        {"time-scale 1e308", 2, "the time scale must be from 0 to 100, found '1e308'"},
        {"time-scale nan", 2, "the time scale must be a number, found 'nan'"},
        {"time-scale inf", 2, "the time scale must be a number, found 'inf'"},
        {"seconds 1e300", 2, "t.scenario:1: error: the time 1e300 s is over one simulated day"},
        {"seconds 86400.5", 2, "is over one simulated day (86400 s)"},
        {"frames 2147483647", 2, "2147483647 frames run over one simulated day"},
        {"frames 2147483648", 2, "the frame count must be a whole number, found '2147483648'"},
        {"load Runner\nset /Probe RunnerProbe.count 4294967298", 2,
         "cannot set /Probe RunnerProbe.count: expected an integer from -2147483648 to "
         "2147483647, found 4294967298"},
        {"load Runner\nset /Probe RunnerProbe.count 18446744073709551615", 2,
         "cannot set /Probe RunnerProbe.count: expected an integer"},
        {"load Runner\nset /Probe RunnerProbe.list [1, -2147483649]", 2,
         "[1]: expected an integer from -2147483648 to 2147483647, found -2147483649"},
        {"load Runner\nset /Probe RunnerProbe.scale 1e300", 2,
         "expected a number a float can hold (within 3.4e38), found 1e+300"},
        {"load Runner\ncall /Probe RunnerProbe.Add 4294967298", 2,
         "RunnerProbe.Add takes a whole number from -2147483648 to 2147483647, found "
         "'4294967298'"},
        {"load Runner\ncall /Probe RunnerProbe.Add 1e300", 2,
         "RunnerProbe.Add takes a whole number from"},
        {"load Runner\ncall /Probe RunnerProbe.Scale -1e39", 2,
         "RunnerProbe.Scale takes a number a float can hold, found '-1e39'"},
        {"pref set float F 1e300", 2, "a float preference '1e300' is too large for a float"},
        {"load Runner\nset /Probe RunnerProbe.list [1, 1e400]", 2,
         "the value cannot be used: the number 1e400 is out of range"},
        {"load Runner\nmove /Probe 0 1e39 0", 2, "y '1e39' is too large for a float"},
        {"load Runner\nset /Probe RunnerProbe.list " + std::string(30000, '[') +
             std::string(30000, ']'),
         2, "the value cannot be used: nested deeper than 256 levels"},
        {"load Runner\ncall /Probe RunnerProbe.Say " + std::string(30000, '['), 2,
         "nested deeper than 256 levels"},
        {"pref set string S " + std::string(30000, '['), 2, "nested deeper than 256 levels"},
        {"expect time.frame == " + std::string(30000, '['), 2, "nested deeper than 256 levels"},
        {"load Runner\nset /Probe RunnerProbe.said {\"a\": 1, \"a\": 2}", 2,
         "the value cannot be used: duplicate key 'a'"},
        {"jump\x01\x1b[2J", 2, "t.scenario:1: error: unknown command 'jump\\u0001\\u001b[2J'"},
        {"key down Banana", 2, "'Banana' is not a key name (the window's names: W, Left Ctrl"},
        {"key press W", 2, "usage: key down|up NAME"},
        {"key down", 2, "usage: key down|up NAME"},
        {"button down Fire9", 2,
         "'Fire9' is not a button (buttons: Cancel, Door, Drop, Fire1, Jump, Pick, Reload, Shower, "
         "Submit, UiNext, Use)"},
        {"button held Fire1", 2, "usage: button down|up NAME"},
        {"pref set bool K true", 2, "a preference is int, float or string, not 'bool'"},
        {"pref set int K 1.5", 2, "an int preference must be a whole number, found '1.5'"},
        {"expect time.frame", 2, "usage: expect QUERY OP VALUE"},
        {"expect scene.name < 3", 2, "< compares numbers; the query gives a string"},
        {"expect time.frame contains 1", 2, "contains looks into a string or an array"},
        {"ads ready nokia interstitial yes", 2, "an ad network is admob, applovin or vendor"},
        {"ads ready admob interstitial maybe", 2, "ads ready takes yes or no"},
        {"ads finish rewarded watched", 2, "ads finish takes completed or skipped"},
        {"expect ads shown banner == 0", 2,
         "an ad kind is interstitial, rewarded or rewarded-interstitial, not 'banner'"},
        {"print links", 2, "usage: ads shown KIND / analytics count NAME / links opened"},
        {"print \"unclosed", 2, "a quote opened here is never closed"},
        {"jump\nexpect time.frame == 99", 2, "t.scenario:1: error: unknown command"},
        {"expect time.frame == 5", kRunExpectFailed,
         "t.scenario:1: expect failed: time.frame == 5 (actual: 0)"},
        {"load Runner\nexpect /Menu/Label Text.text == Bye", kRunExpectFailed,
         "t.scenario:2: expect failed: /Menu/Label Text.text == Bye (actual: \"Hello\")"},
    };
    for (const Case& c : cases) {
        // Names the script in a failure, as the rows share the same two checks.
        SCOPED_TRACE(c.script);
        EXPECT_EQ(Run(c.script), c.code);
        EXPECT_NE(out.str().find(c.message), std::string::npos) << out.str();
    }
}

TEST_F(RunnerTest, CallPassesSeveralArgumentsInOrderOneWordEach) {
    // Both numbers are exact in binary, so == can be used. The different values and the sign would
    // show arguments passed in the wrong order.
    EXPECT_EQ(RunLoaded("call /Probe RunnerProbe.Aim 50 -2.5\n"
                        "expect /Probe RunnerProbe.aimX == 50\n"
                        "expect /Probe RunnerProbe.aimY == -2.5"),
              0)
        << out.str();
    // Too few, too many, and a second word that is not a number. The last shows that each word is
    // checked against its own parameter and not just the first.
    const std::vector<Case> cases = {
        {"call /Probe RunnerProbe.Aim 50", 2,
         "RunnerProbe.Aim takes 2 arguments (a number, a number)"},
        {"call /Probe RunnerProbe.Aim 1 2 3", 2, "RunnerProbe.Aim takes 2 arguments"},
        {"call /Probe RunnerProbe.Aim 1 far", 2, "RunnerProbe.Aim takes a number, found 'far'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(RunLoaded(c.script), c.code);
        EXPECT_NE(out.str().find(c.message), std::string::npos) << out.str();
    }
}

TEST_F(RunnerTest, InverseKinematicsGoalsReadBackAfterTheIKPass) {
    EXPECT_EQ(
        RunLoaded("expect /Probe RunnerProbe.ikPasses == 1\n"
                  "expect /Probe Animator.ikPositionWeight LeftHand == 0.5\n"
                  "expect /Probe Animator.ikPositionWeight RightHand == 0\n"
                  "expect /Probe Animator.ikRotationWeight RightFoot == 1\n"
                  "expect /Probe Animator.ikPosition RightHand == [1, 2, 3]\n"
                  "expect /Probe Animator.ikRotation LeftFoot ~= [0, 0.7071068, 0, 0.7071068]\n"
                  "expect /Probe Animator.ikRotation RightHand == [0, 0, 0, 1]\n"
                  "set /Probe Animator.enabled false\n"
                  "frames 3\n"
                  "expect /Probe RunnerProbe.ikPasses == 1"),
        0)
        << out.str();
    // A missing goal, an unknown goal and an unknown value are told apart, each with a message of
    // its own.
    const std::vector<Case> cases = {
        {"print /Probe Animator.ikPosition", 2,
         "usage: PATH Animator.ikPosition GOAL (LeftFoot, RightFoot, LeftHand or RightHand)"},
        {"print /Probe Animator.ikPosition Head", 2, "unknown IK goal 'Head'"},
        {"print /Probe Animator.ikScale LeftHand", 2, "Animator has no IK value 'ikScale'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(RunLoaded(c.script), c.code);
        EXPECT_NE(out.str().find(c.message), std::string::npos) << out.str();
    }
}

TEST_F(RunnerTest, AnErrorStopsTheScriptButAFailedExpectDoesNot) {
    // Had the script gone on after the error, the second line would have failed too and printed
    // "expect failed".
    EXPECT_EQ(Run("jump\nexpect time.frame == 99"), 2);
    EXPECT_EQ(out.str().find("expect failed"), std::string::npos);

    // Time stands at frame 0, so the first two lines fail and the third holds. Both failures are
    // reported, which shows that the first did not end the script, and the line that holds prints
    // nothing.
    EXPECT_EQ(Run("expect time.frame == 1\nexpect time.frame == 2\nexpect time.frame == 0"),
              kRunExpectFailed);
    EXPECT_NE(out.str().find("t.scenario:1: expect failed"), std::string::npos);
    EXPECT_NE(out.str().find("t.scenario:2: expect failed"), std::string::npos);
    EXPECT_EQ(out.str().find("t.scenario:3:"), std::string::npos);
}

TEST_F(RunnerTest, OversizedInputStopsAtOnceAndLongWordsAreCutInMessages) {
    RunOptions options;
    options.contentDir = HOUSEHOLD_SOURCE_DIR "/tests/content/runner";
    // An endless device is read only up to the limit.
    EXPECT_EQ(ScenarioRunner(out).Run({"/dev/zero"}, options), kRunError);
    EXPECT_NE(out.str().find("/dev/zero: error: the script is larger than 16 MB"),
              std::string::npos)
        << out.str().substr(0, 300);
    out.str("");
    // One byte over the limit, given as text and not as a file, so the second way in is held to
    // the same limit.
    EXPECT_EQ(
        ScenarioRunner(out).RunText(std::string(kMaxScriptBytes + 1, '\n'), "t.scenario", options),
        kRunError);
    EXPECT_NE(out.str().find("larger than 16 MB"), std::string::npos);
    // A script just within the limit runs.
    out.str("");
    // "frames 1" is 8 characters long, so this script stays 12 bytes under the limit. The blank
    // lines before it must be passed over without error.
    EXPECT_EQ(ScenarioRunner(out).RunText(std::string(kMaxScriptBytes - 20, '\n') + "frames 1",
                                          "t.scenario", options),
              kRunPassed)
        << out.str().substr(0, 300);

    const std::string longWord(100000, 'x');
    // The first line is 65542 characters long: 6 for "print " and 65536 more. In the second, the
    // quoted word is cut to 200 characters, "jump" and 196 of the 60000 that follow, and its full
    // length of 60004 is given instead.
    const std::vector<Case> cases = {
        {"frames 1\nprint " + std::string(kMaxLineBytes, 'a'), kRunError,
         "t.scenario:2: error: the line is 65542 characters long; a script line holds at most "
         "65536"},
        {"jump" + std::string(60000, 'y'), kRunError,
         "t.scenario:1: error: unknown command 'jump" + std::string(196, 'y') +
             "'... (60004 characters)"},
        {"load Runner\nset /Probe RunnerProbe.count " + std::string(60000, '7'), kRunError,
         "... ("},
    };
    for (const Case& c : cases) {
        // The script is cut here as well, so a failing test does not print tens of thousands of
        // characters.
        SCOPED_TRACE(c.script.substr(0, 40));
        EXPECT_EQ(Run(c.script), c.code);
        EXPECT_NE(out.str().find(c.message), std::string::npos) << out.str().substr(0, 2000);
        // Whatever the length of the input, the output must stay short; finding the message alone
        // would not notice the whole line being echoed beside it.
        EXPECT_LT(out.str().size(), 3000u);
    }
}

TEST_F(RunnerTest, AFailedExpectAndAnErrorHaveCodesOfTheirOwn) {
    // The process id keeps two test runs from writing into the same folder.
    const std::string folder = ::testing::TempDir() + "household-codes-" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    const std::string passes = folder + "/passes.scenario", fails = folder + "/fails.scenario",
                      stops = folder + "/stops.scenario";
    // Each temporary stream closes at the end of its statement, so the script is on disk before
    // the runner reads it.
    std::ofstream(passes) << "frames 1\nexpect time.frame == 1\n";
    std::ofstream(fails) << "expect time.frame == 7\n";
    std::ofstream(stops) << "jump\n";
    RunOptions options;
    options.contentDir = HOUSEHOLD_SOURCE_DIR "/tests/content/runner";
    struct Row {
        std::vector<std::string> scripts;
        int code;
    };
    // One failed check makes the whole run 3, wherever it stands among the scripts. An error gives
    // 2 whether it comes before or after the failure, so it outranks it and the last script does
    // not decide the result.
    for (const Row& row : std::vector<Row>{{{passes}, 0},
                                           {{passes, fails}, 3},
                                           {{fails, passes}, 3},
                                           {{fails, stops}, 2},
                                           {{stops, fails}, 2}}) {
        SCOPED_TRACE(row.scripts.size());
        EXPECT_EQ(ScenarioRunner(out).Run(row.scripts, options), row.code);
    }
    // This folder lies outside the content folder and the fixture does not know of it, so the test
    // removes it itself.
    std::filesystem::remove_all(folder);
}

TEST_F(RunnerTest, ExpectOperators) {
    struct Row {
        std::string expect;
        bool holds;
    };
    // Numbers compare by value, so 3 equals 3.0. The ~= operator allows a small difference: 0.2505
    // is 0.0005 away from 0.25 and passes, 0.252 is 0.002 away and does not. An unquoted value
    // runs to the end of the line, so hello world needs no quotes. Arrays must match in length as
    // well as in content.
    const std::vector<Row> rows = {
        {"count == 3", true},
        {"count == 3.0", true},
        {"count != 3", false},
        {"count < 4", true},
        {"count < 3", false},
        {"count <= 3", true},
        {"count > 3", false},
        {"count >= 3", true},
        {"scale ~= 0.2505", true},
        {"scale ~= 0.252", false},
        {"said == \"hello world\"", true},
        {"said == hello world", true},
        {"said != hello", true},
        {"said contains wor", true},
        {"said contains xyz", false},
        {"list == [1, 2, 3]", true},
        {"list == [1, 2]", false},
        {"list contains 2", true},
        {"list contains 5", false},
        {"pressed == false", true},
        {"picked == null", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expect);
        // A row that does not hold must give the code for a failed check. A row the runner could
        // not parse gives 2 and fails here, so it cannot pass for a false comparison.
        EXPECT_EQ(RunLoaded("expect /Probe RunnerProbe." + row.expect),
                  row.holds ? kRunPassed : kRunExpectFailed)
            << out.str();
    }
    // For arrays the tolerance applies element by element: 2.0004 is near enough to 2, while 2.01
    // in the next check is not.
    EXPECT_EQ(RunLoaded("expect /Probe.position ~= [1, 2.0004, 3]\n"
                        "expect /Probe.position == [1, 2, 3]"),
              0)
        << out.str();
    EXPECT_EQ(RunLoaded("expect /Probe.position ~= [1, 2.01, 3]"), kRunExpectFailed);
    // Arrays of different length are unequal; that counts as a failed check and not as a mistake
    // in the script.
    EXPECT_EQ(RunLoaded("expect /Probe.position ~= [1, 2]"), kRunExpectFailed);
}

TEST_F(RunnerTest, QuotingAndComments) {
    struct Row {
        std::string line;
        std::string logged;
    };
    // A # inside quotes is text, and one after a space outside them starts a comment. Escaped
    // quotes lose their backslash, the two spaces between unquoted words are kept, and 12 reaches
    // a text parameter as text.
    const std::vector<Row> rows = {
        {"call /Probe RunnerProbe.Say \"a # b\"   # the comment goes", "a # b"},
        {"call /Probe RunnerProbe.Say \"say \\\"hi\\\"\"", "say \"hi\""},
        {"call /Probe RunnerProbe.Say two  words", "two  words"},
        {"call /Probe RunnerProbe.Say 12", "12"},
        {"call /Probe RunnerProbe.Say \"/Menu/Ok#Button\"", "/Menu/Ok#Button"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        // The comment line and the line of spaces must be skipped. Neither may log anything, or
        // the last log line would not be the one Say wrote.
        EXPECT_EQ(RunLoaded(row.line + "\n# a comment line\n   \nprint log last"), 0) << out.str();
        // The line break at the end makes the match cover the whole text, so a comment left
        // hanging on it would be noticed.
        EXPECT_NE(out.str().find("log last = " + row.logged + "\n"), std::string::npos)
            << out.str();
    }
    // A text field takes the words as written, a quoted word stays one word.
    EXPECT_EQ(RunLoaded("set /Probe RunnerProbe.said 12\nexpect /Probe RunnerProbe.said == \"12\"\n"
                        "print \"/Menu/Label\" Text.text"),
              0)
        << out.str();
    // The query is echoed as it was written, quotes included, while the text it finds is printed
    // without quotes.
    EXPECT_NE(out.str().find("\"/Menu/Label\" Text.text = Hello\n"), std::string::npos);
}

// A debug line is in the world's log for `log count` either way; it is printed only when asked.
TEST_F(RunnerTest, DebugLinesAreCountedAndPrintedOnlyWhenAsked) {
    // The count must be 1 in both rounds, since recording a debug line does not depend on printing
    // it.
    const std::string script =
        "load Runner\ncall /Probe RunnerProbe.Mutter \"each frame\"\n"
        "call /Probe RunnerProbe.Say \"once\"\nexpect log count \"each frame\" == 1\n";
    for (bool debugLog : {false, true}) {
        SCOPED_TRACE(debugLog ? "--debug-log" : "default");
        EXPECT_EQ(Run(script, {}, debugLog), kRunPassed) << out.str();
        // Comparing the search result with the flag covers both rounds in one check: the line is
        // there when asked for and missing when not.
        EXPECT_EQ(out.str().find("[debug] each frame") != std::string::npos, debugLog) << out.str();
        EXPECT_NE(out.str().find("[info] once"), std::string::npos) << out.str();
    }
}

TEST_F(RunnerTest, CommandsReachTheScene) {
    // The steps build on each other, so their order matters. The click takes count from 3 to 4,
    // Scale doubles 0.25 to 0.5, and ticks goes from 1 at the call to 3 after two frames. With
    // /Menu switched off, Ok is no longer active in the scene but keeps its own flag, so active is
    // false and activeSelf true.
    const char* script = R"(
expect log count "probe started" == 1
click /Menu/Ok
expect /Probe RunnerProbe.count == 4
try-click /Menu/Locked
press /Menu/Ok
expect /Probe RunnerProbe.pressed == true
release /Menu/Ok
expect /Probe RunnerProbe.pressed == false
call /Probe RunnerProbe.Scale 2
expect /Probe RunnerProbe.scale == 0.5
call /Probe RunnerProbe.Pick /Menu/Label
expect /Probe RunnerProbe.picked == /Menu/Label
set /Probe RunnerProbe.picked /Menu
print /Probe RunnerProbe.picked
call /Probe RunnerProbe.Tick
expect /Probe RunnerProbe.ticks == 1
frames 2
expect /Probe RunnerProbe.ticks == 3
axis Horizontal -0.5
frames 1
expect /Probe RunnerProbe.horizontal == -0.5
expect /Probe Animator.bool Ready == true
expect /Probe Animator.float Speed == 0.5
expect /Probe Animator.int Lives == 2
expect /Probe Animator.layerWeight 1 == 0.75
active /Menu false
expect /Menu/Ok.active == false
expect /Menu/Ok.activeSelf == true
expect /Menu/Gone.exists == false
call /Menu GameObject.SetActive true
move /Probe 0 5 0
print /Probe.position
)";
    EXPECT_EQ(RunLoaded(script), 0) << out.str();
    const std::string text = out.str();
    EXPECT_NE(text.find("[info] probe started\n"), std::string::npos) << text;
    // A try-click that cannot land leaves a note and the script goes on, where a plain click would
    // end it with an error.
    EXPECT_NE(text.find("note: not clicking /Menu/Locked: its Button is not interactable"),
              std::string::npos);
    // A reference prints as the path of its object. It reads /Menu because the set command
    // replaced the label that Pick had stored.
    EXPECT_NE(text.find("/Probe RunnerProbe.picked = /Menu\n"), std::string::npos);
    EXPECT_NE(text.find("/Probe.position = [0, 5, 0]\n"), std::string::npos);
}

// Clicks and presses land where a person's pointer would: at the centre of the widget on the
// screen, on whatever takes the pointer there.
TEST_F(RunnerTest, PointerCommandsAimAtTheWidgetsCentreOnTheScreen) {
    // With the notice shown, the button's centre belongs to the notice, so click is an error and
    // try-click leaves count at 3. A release works although the notice came up after the press,
    // but without a press it is an error. The last row gives the numbers behind the aim: [540,
    // 320, 200, 80] has its centre at 640,360, the middle of a 1280x720 screen, while Away's
    // centre at x 1370 lies beyond the edge.
    const std::vector<Case> cases = {
        {"click /Screen/Play\nexpect /Probe RunnerProbe.count == 4", 0, ""},
        {"active /Screen/Notice true\nclick /Screen/Play", 2,
         "t.scenario:3: error: cannot click /Screen/Play: covered by /Screen/Notice"},
        {"active /Screen/Notice true\ntry-click /Screen/Play\n"
         "expect /Probe RunnerProbe.count == 3",
         0, "t.scenario:3: note: not clicking /Screen/Play: covered by /Screen/Notice"},
        {"click /Screen/Play/Label", 2, "cannot click /Screen/Play/Label: it has no Button"},
        {"click /Screen/Flat", 2, "cannot click /Screen/Flat: it is zero-sized (200x0)"},
        {"click /Screen/Away", 2,
         "cannot click /Screen/Away: it is off screen (its centre 1370,360 is outside the "
         "1280x720 screen at 0,0)"},
        {"click /Shelf/Put", 2, "cannot click /Shelf/Put: its Canvas /Shelf is disabled"},
        {"press /Screen/Hold\nexpect /Probe RunnerProbe.pressed == true\n"
         "active /Screen/Notice true\nrelease /Screen/Hold\n"
         "expect /Probe RunnerProbe.pressed == false",
         0, ""},
        {"active /Screen/Notice true\npress /Screen/Hold", 2,
         "cannot press /Screen/Hold: covered by /Screen/Notice"},
        {"release /Screen/Hold", 2, "cannot release /Screen/Hold: it is not pressed"},
        {"print /Screen/Play screen.rect", 0, "/Screen/Play screen.rect = [540, 320, 200, 80]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // This test loads the Pointer scene, so it cannot use RunLoaded and has to clear the
        // output and set the options itself.
        out.str("");
        RunOptions options;
        options.contentDir = HOUSEHOLD_SOURCE_DIR "/tests/content/runner";
        EXPECT_EQ(ScenarioRunner(out).RunText("load Pointer\n" + c.script, "t.scenario", options),
                  c.code)
            << out.str();
        // Rows with an empty message pass here in any case; for them the expect lines inside the
        // script do the checking.
        EXPECT_NE(out.str().find(c.message), std::string::npos) << out.str();
    }
}

// A screen of another size lays the canvases out at that size: the reference resolution scales
// to it, and a banner takes its strip off the screen.
TEST_F(RunnerTest, TheScreenSizeAndABannerMoveWhereWidgetsLie) {
    struct SizeCase {
        int width, height;
        std::string banner;
        std::string rect;
    };
    // Sizes of 0 give the default screen, with the same rectangle as 1280x720. Half the size
    // halves each number, 540 to 270 and 200 to 100, and twice the size doubles them. A banner at
    // the top makes the button a little smaller and moves its centre down, from y 360 to about
    // 385.
    const std::vector<SizeCase> cases = {
        {0, 0, "", "[540, 320, 200, 80]"},
        {640, 360, "", "[270, 160, 100, 40]"},
        {2560, 1440, "", "[1080, 640, 400, 160]"},
        {1280, 720, "call /Probe RunnerProbe.ShowBanner\n", "[544, 347, 193, 77]"},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " + c.banner);
        out.str("");
        RunOptions options;
        options.contentDir = HOUSEHOLD_SOURCE_DIR "/tests/content/runner";
        options.width = c.width;
        options.height = c.height;
        // The click follows the print, so the pointer is shown to aim at the moved rectangle and
        // not at the place the button has on the default screen. The banner call comes before
        // both, as it changes the layout.
        std::string script = "load Pointer\n" + c.banner +
                             "print /Screen/Play screen.rect\nclick /Screen/Play\n"
                             "expect /Probe RunnerProbe.count == 4";
        EXPECT_EQ(ScenarioRunner(out).RunText(script, "t.scenario", options), 0) << out.str();
        EXPECT_NE(out.str().find("/Screen/Play screen.rect = " + c.rect), std::string::npos)
            << out.str();
    }
}

// Keys reach the game through the window's own bindings: both keys of an axis cancel, the
// second key of an action holds it while the first is let go, and a key the bindings leave
// alone changes nothing.
TEST_F(RunnerTest, KeysAndButtonsActAsTheWindowsBindings) {
    // What the probe should read one frame after the lines have run.
    struct Step {
        std::string lines;
        float horizontal, vertical;
        bool firing;
    };
    // Keys stay held from one step to the next, so each row depends on those above it. When D and
    // A go down, Left is still held: two keys to the left and one to the right still give 0, so
    // keys on one side do not add up. Letting go of Left then changes nothing, because A still
    // holds that side.
    const std::vector<Step> steps = {
        {"key down W", 0, 1, false},
        {"key down S", 0, 0, false},
        {"key up W", 0, -1, false},
        {"key up S\nkey down Left", -1, 0, false},
        {"key down D\nkey down A", 0, 0, false},
        {"key up Left", 0, 0, false},
        {"key up D", -1, 0, false},
        {"key up A\nkey down \"Left Ctrl\"", 0, 0, true},
        {"key up \"Left Ctrl\"\nkey down Q", 0, 0, false},
        {"button down Fire1", 0, 0, true},
        {"button up Fire1\naxis Vertical 0.5\nkey down Q", 0, 0.5f, false},
    };
    // The steps are joined into one script, since running them one by one would start each from a
    // new world with no key down.
    std::string script;
    for (const Step& s : steps) {
        // Writes the number the way the engine prints values, so 0.5 goes into the script in a
        // form it reads back unchanged.
        auto number = [](float f) { return Value::FromFloat(f).ToText(); };
        // The probe copies its input in Update, so without this frame the expect lines would see
        // the state of the step before.
        script += s.lines + "\nframes 1\n";
        script += "expect /Probe RunnerProbe.horizontal == " + number(s.horizontal) + "\n";
        script += "expect /Probe RunnerProbe.vertical == " + number(s.vertical) + "\n";
        script += std::string("expect /Probe RunnerProbe.firing == ") +
                  (s.firing ? "true" : "false") + "\n";
    }
    EXPECT_EQ(RunLoaded(script), 0) << out.str();
}

TEST_F(RunnerTest, TimeAndPreferences) {
    // Three frames take 0.05 s, which is 60 frames a second. With the time scale at 0 the next
    // second adds nothing to the game's time but a full 1 to the unscaled time, which reaches
    // 1.05.
    EXPECT_EQ(Run("frames 3\nexpect time.frame == 3\ntime-scale 0\nseconds 1\n"
                  "expect time.now ~= 0.05\nexpect time.unscaled ~= 1.05\nexpect time.scale == 0"),
              0)
        << out.str();

    // Absent preferences read as zero or empty; every script starts with an empty store
    // unless one is shared.
    EXPECT_EQ(Run("expect pref int Coins == 0\nexpect pref float F == 0\n"
                  "expect pref string S == \"\"\npref set int Coins 5\npref set string S two words"
                  "\nexpect pref string S == two words\npref set float F 0.1\n"
                  "expect pref float F == 0.1"),
              0)
        << out.str();
    // The script before this one stored 5 under the same name, so reading 0 shows that its store
    // was not carried over.
    EXPECT_EQ(Run("expect pref int Coins == 0"), 0);
    // The test keeps its own hold on this store, so values last from one run to the next: the 7 is
    // read by the second script, deleted there, and gone for the third.
    auto shared = PrefStore::OpenInMemory();
    EXPECT_EQ(Run("pref set int Coins 7", shared), 0);
    EXPECT_EQ(Run("expect pref int Coins == 7\npref delete Coins", shared), 0) << out.str();
    EXPECT_EQ(Run("expect pref int Coins == 0", shared), 0);
}

TEST_F(RunnerTest, MissingFilesAndFoldersAreErrors) {
    RunOptions options;
    options.contentDir = HOUSEHOLD_SOURCE_DIR "/tests/content/runner";
    // Goes through Run with a path, not RunText, because reading the script file is the step that
    // has to fail.
    EXPECT_EQ(ScenarioRunner(out).Run({"/nonexistent/x.scenario"}, options), 2);
    EXPECT_NE(out.str().find("/nonexistent/x.scenario: error: cannot read this script"),
              std::string::npos);

    options.contentDir = "/nonexistent/content";
    // The script is valid, so the error can come only from the folder.
    EXPECT_EQ(ScenarioRunner(out).RunText("frames 1", "t.scenario", options), 2);
    EXPECT_NE(out.str().find("no content folder at '/nonexistent/content'"), std::string::npos);

    // A frame longer than a day, or a second of more frames than any run should take.
    options.contentDir = HOUSEHOLD_SOURCE_DIR "/tests/content/runner";
    // The values lie on both sides of the range from 1 to 10000. 1e-300 is above zero, so a check
    // for a positive rate would let it through, and 0.5 shows that a rate below one is refused as
    // well.
    for (double fps : {0.0, 1e-300, 0.5, 1e6, std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(fps);
        options.fps = fps;
        // Cleared in every round, or the message printed for the first rate would satisfy the
        // check for the rest.
        out.str("");
        EXPECT_EQ(ScenarioRunner(out).RunText("frames 1", "t.scenario", options), 2);
        EXPECT_NE(out.str().find("the frame rate must be from 1 to 10000 frames a second"),
                  std::string::npos)
            << out.str();
    }
}

}  // namespace
