// `household monkey` on small scenes: a run that holds leaves nothing behind and repeats itself
// event for event; a run that breaks an invariant names it and leaves a script that fails the
// same way under `household run`.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/Monkey.h"
#include "app/Registrations.h"
#include "app/Runner.h"
#include "platform/Behaviour.h"
#include "platform/Prefs.h"
#include "platform/Registry.h"
#include "platform/Services.h"

namespace {

namespace fs = std::filesystem;

// Taken from the source tree at build time, so the tests do not depend on the folder they are
// started from. The monkey's runs and the replays must use the same content, or a script would not
// fail the same way twice.
const std::string kContent = HOUSEHOLD_SOURCE_DIR "/tests/content/monkey";

// The fault the reward check is there for: 100 coins for every notice of a completed video,
// whether any video was on show or not.
class GreedyRewardListener : public Behaviour {
public:
    // Subscribes on enabling and unsubscribes on disabling, so that a listener whose scene has
    // gone does not go on paying. The id from Subscribe is the handle that Unsubscribe needs.
    void OnEnable() override {
        subscription_ = Platform::ads().Subscribe(AdNotice::RewardedCompleted, [](AdNetwork) {
            PlayerPrefs::SetInt("Coins", PlayerPrefs::GetInt("Coins") + 100);
        });
    }
    void OnDisable() override { Platform::ads().Unsubscribe(subscription_); }

private:
    int subscription_ = 0;
};

// The registry belongs to the process, not to a test. The static is initialised on the first call
// alone, so further calls, or a repeated test, do not register the type twice.
void RegisterMonkeyTypes() {
    static const bool done = [] {
        RegisterAllTypes();
        Registry::Get().Class<GreedyRewardListener>("GreedyRewardListener").Base<Behaviour>();
        return true;
    }();
    (void)done;
}

// Only removes and names the folder; the monkey's run creates it. The process id in the name keeps
// test processes that run at the same time out of each other's folders.
fs::path FreshFolder(const std::string& name) {
    fs::path folder =
        fs::temp_directory_path() / ("household-monkey-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    return folder;
}

// A file that cannot be opened reads as an empty string, so a missing script shows up in the
// checks on its text.
std::string Read(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The script without its comment lines (they name the folder it was written to).
std::string Events(const fs::path& file) {
    // Every line that is kept gets its newline back, so a search such as "click /Menu/Hello\n"
    // matches the end of a line and not the start of a longer path.
    std::istringstream in(Read(file));
    std::string events, line;
    while (std::getline(in, line))
        if (!line.starts_with("#")) events += line + "\n";
    return events;
}

// The seed is part of the script's file name: seed 7 on scene Calm writes monkey-7-Calm.scenario.
// A test that changes the seed has to look for another name.
MonkeyOptions Options(const std::string& scene, const fs::path& out, long events) {
    MonkeyOptions options;
    options.contentDir = kContent;
    options.scenes = {scene};
    options.outDir = out.string();
    options.events = events;
    options.seed = 7;
    return options;
}

TEST(Monkey, ARunThatHoldsRemovesItsScriptAndRepeatsItself) {
    // Two folders, because runs with the same seed and scene write the same file name and the
    // second would replace the first.
    const fs::path first = FreshFolder("calm-first"), second = FreshFolder("calm-second");
    std::ostringstream out;
    EXPECT_EQ(RunMonkey(Options("Calm", first, 400), out), 0) << out.str();
    EXPECT_NE(out.str().find("Calm: 400 events in 1 run, 1 buttons clicked, 0 rewards paid, "
                             "scenes reached: Calm; every invariant held"),
              std::string::npos)
        << out.str();
    // The folder itself stays; what has to be gone is the script, as this run did not ask to keep
    // it.
    EXPECT_TRUE(fs::is_empty(first));

    // Same scene, seed and number of events as before, now with the script kept so that two runs
    // can be compared.
    MonkeyOptions keep = Options("Calm", first, 400);
    keep.keep = true;
    MonkeyOptions again = Options("Calm", second, 400);
    again.keep = true;
    std::ostringstream ignored;
    ASSERT_EQ(RunMonkey(keep, ignored), 0);
    ASSERT_EQ(RunMonkey(again, ignored), 0);
    const std::string events = Events(first / "monkey-7-Calm.scenario");
    EXPECT_EQ(events, Events(second / "monkey-7-Calm.scenario"));
    // Checks that 400 events are enough for each kind to turn up. Patterns ending in a newline fix
    // the whole line; the others fix its beginning, since the values after it depend on the seed.
    for (const char* kind :
         {"click /Menu/Hello\n", "press /Menu/Hold\n", "release /Menu/Hold\n", "key down ",
          "key up ", "button down ", "axis ", "ads finish ", "ads ready ", "frames ", "seconds "})
        EXPECT_NE(events.find(kind), std::string::npos) << "no '" << kind << "' in\n" << events;

    // Another seed, other events.
    again.seed = 8;
    ASSERT_EQ(RunMonkey(again, ignored), 0);
    EXPECT_NE(events, Events(second / "monkey-8-Calm.scenario"));
    fs::remove_all(first);
    fs::remove_all(second);
}

TEST(Monkey, ABrokenInvariantLeavesAScriptThatFailsTheSameWay) {
    RegisterMonkeyTypes();
    struct Case {
        const char* scene;
        const char* broken;  // in the monkey's report
        const char* last;    // how the script's last line starts
        const char* failed;  // how the expect that fails on replay starts
    };
    // In the Greedy case the last line and the failing line differ: the script ends with an expect
    // on ZombieCompletedLevels, but the replay already stops at an earlier one on Coins. The
    // amounts are left out of the patterns.
    const Case cases[] = {
        {"Spend", "Coins went negative", "expect pref int Coins >= 0", "pref int Coins >= 0"},
        {"Broken", "an error line: FillImage on /Filler needs an Image beside it",
         "expect log count \"FillImage on /Filler needs an Image beside it\" == 0",
         "log count \"FillImage on /Filler needs an Image beside it\" == 0"},
        {"Greedy", "an ad notice that pays nothing paid (Coins ",
         "expect pref int ZombieCompletedLevels == ", "pref int Coins == "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        const fs::path out = FreshFolder(c.scene);
        std::ostringstream report;
        // 3000 is the room given to the monkey to run into the fault. A case where it found none
        // would fail here.
        EXPECT_EQ(RunMonkey(Options(c.scene, out, 3000), report), kRunExpectFailed);
        EXPECT_NE(report.str().find(c.broken), std::string::npos) << report.str();
        EXPECT_NE(report.str().find("(replayed: fails the same way, exit 3)"), std::string::npos)
            << report.str();
        const fs::path script = out / ("monkey-7-" + std::string(c.scene) + ".scenario");
        const std::string text = Read(script);
        // Starting at size - 2 skips the newline that ends the file and finds the one before the
        // last line. For "a\nb\n", of size 4, the search starts at 2, finds the newline at 1 and
        // gives 2, the position of "b". With a single line rfind gives npos, and adding 1 wraps it
        // to 0.
        const size_t lastLine = text.rfind('\n', text.size() - 2) + 1;
        EXPECT_TRUE(text.substr(lastLine).starts_with(c.last)) << text;

        std::ostringstream replay;
        RunOptions options;
        options.contentDir = kContent;
        // Replays through the ordinary runner, with no help from the monkey, so the script has to
        // carry everything the failure needs.
        EXPECT_EQ(ScenarioRunner(replay).Run({script.string()}, options), kRunExpectFailed);
        EXPECT_NE(replay.str().find("expect failed: " + std::string(c.failed)), std::string::npos)
            << replay.str();
        fs::remove_all(out);
    }
}

TEST(Monkey, AnEventTheRunnerRefusesIsAFailureWhoseScriptStopsThere) {
    const fs::path out = FreshFolder("unloadable");
    std::ostringstream report;
    // The two exit codes differ on purpose of the check: for the monkey a refused event is a
    // finding, reported like a broken invariant, while the plain runner, given the same script,
    // stops with kRunError.
    EXPECT_EQ(RunMonkey(Options("Unloadable", out, 10), report), kRunExpectFailed);
    EXPECT_NE(report.str().find("the runner refused 'load Unloadable': scene 'Unloadable' failed "
                                "to load"),
              std::string::npos)
        << report.str();
    std::ostringstream replay;
    RunOptions options;
    options.contentDir = kContent;
    EXPECT_EQ(
        ScenarioRunner(replay).Run({(out / "monkey-7-Unloadable.scenario").string()}, options),
        kRunError);
    fs::remove_all(out);
}

TEST(Monkey, RefusesWhatItCannotRun) {
    std::ostringstream out;
    MonkeyOptions options = Options("Nowhere", FreshFolder("refuses"), 10);
    EXPECT_EQ(RunMonkey(options, out), 2);
    EXPECT_NE(out.str().find("'Nowhere' is not in the build's scene list"), std::string::npos)
        << out.str();
    // The scene is still the unknown one, so the missing folder has to be noticed before the scene
    // list is looked at. The stream keeps the first message too, which is why the second search is
    // for a different text.
    options.contentDir = kContent + "/none";
    EXPECT_EQ(RunMonkey(options, out), 2);
    EXPECT_NE(out.str().find("no content folder"), std::string::npos) << out.str();
}

}  // namespace
