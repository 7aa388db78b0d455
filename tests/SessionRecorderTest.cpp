/*
 * Checks that a played session is written down as a script that replays to the same result.
 * RecordedMenu steps a world and tells the recorder after each frame, while the tests change
 * input, ads and widgets in between; the recorder turns this into text. The tests compare or
 * search that text, and two of them also run it through ScenarioRunner, so writer and reader are
 * checked against each other. Begin must come before the first frame, AfterFrame after each Step,
 * and End last.
 */
#include "app/SessionRecorder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/Registrations.h"
#include "app/Runner.h"
#include "engine/Content.h"
#include "engine/Pointer.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "engine/simulated/Services.h"
#include "platform/Input.h"

namespace {

const std::string kContent = std::string(HOUSEHOLD_SOURCE_DIR) + "/content";

// Drops blank lines and comments, leaving the commands alone to be compared.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    return lines;
}

// A session on the shipped menu, played as the window plays one: frames with the recorder told
// after each, input written and widgets clicked between them.
struct RecordedMenu {
    // Types are registered before a scene can name them, and the in-memory preferences keep saved
    // progress out of the recording.
    RecordedMenu() {
        RegisterAllTypes();
        WorldOptions wo;
        wo.contentDir = kContent;
        wo.prefs = PrefStore::OpenInMemory();
        world = std::make_unique<World>(std::move(wo));
        recorder = std::make_unique<SessionRecorder>(text);
        recorder->Begin(*world, "a test session");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world->Step();
            recorder->AfterFrame(*world);
        }
    }
    // Declared first and so destroyed last, because the recorder writes into it.
    std::stringstream text;
    std::unique_ptr<World> world;
    std::unique_ptr<SessionRecorder> recorder;
};

}  // namespace

TEST(SessionRecorderTest, WritesEachChangeBeforeTheFrameItRanWithAndEndsWithTheState) {
    RecordedMenu s;
    ASSERT_TRUE(s.world->RequestLoad("-MainMenu"));
    // The load command covers the first two of these frames, which leaves "frames 1" in the
    // script.
    s.Frames(3);  // the load, its first frame, one more
    Input::SetAxis("Horizontal", 0.25f);
    Input::SetButton("Fire1", true);
    // Gives "frames 2"; the two AfterFrame calls below come without a Step and must not raise it.
    s.Frames(2);
    // Frames the window showed with the world standing still (paused, an ad on show).
    s.recorder->AfterFrame(*s.world);
    s.recorder->AfterFrame(*s.world);
    Input::SetAxis("Horizontal", 0);
    Input::SetButton("Fire1", false);
    s.world->services().ads.SetReady(AdNetwork::Vendor, AdKind::Rewarded, true);
    ASSERT_TRUE(ClickButton(*s.world->FindByPath("/Canvas/MainMenuPanel/PlayBtn")).empty());
    s.Frames(4);
    s.recorder->End(*s.world);

    // The ad change and the click are written ahead of the axis and button changes, though made
    // after them; all four still precede the frames they ran with.
    const std::vector<std::string> expected = {
        "load -MainMenu",
        "frames 1",
        "axis Horizontal 0.25",
        "button down Fire1",
        "frames 2",
        "ads ready vendor rewarded yes",
        "click /Canvas/MainMenuPanel/PlayBtn",
        "axis Horizontal 0",
        "button up Fire1",
        "frames 4",
        "expect scene.name == -MainMenu",
    };
    std::vector<std::string> lines = Lines(s.text.str());
    ASSERT_GE(lines.size(), expected.size()) << s.text.str();
    // Cuts off the remaining lines about the final state. The size check above matters, since
    // resize would pad a shorter list.
    lines.resize(expected.size());
    EXPECT_EQ(lines, expected) << s.text.str();
    EXPECT_EQ(s.text.str().rfind("# a test session\n", 0), 0u);

    // Replayed headless, the recording's own expects hold.
    std::ostringstream out;
    RunOptions ro;
    ro.contentDir = kContent;
    EXPECT_EQ(ScenarioRunner(out).RunText(s.text.str(), "recorded", ro, nullptr), kRunPassed)
        << out.str() << s.text.str();
}

TEST(SessionRecorderTest, HearsNothingBeforeTheFirstSceneNorAfterTheEnd) {
    RecordedMenu s;
    s.world->services().ads.SetReady(AdNetwork::Vendor, AdKind::Interstitial, true);
    Input::SetAxis("Vertical", 1);
    s.Frames(2);
    s.recorder->End(*s.world);
    // Made after End, so the recorder, though still alive, must not write it.
    s.world->services().ads.SetReady(AdNetwork::Vendor, AdKind::Rewarded, true);
    EXPECT_EQ(Lines(s.text.str()), std::vector<std::string>{}) << s.text.str();
    EXPECT_NE(s.text.str().find("# no scene was loaded"), std::string::npos);
}

TEST(SessionRecorderTest, AClickTheMenuFocusMakesInItsStepIsLeftToTheReplayedKey) {
    RecordedMenu s;
    ASSERT_TRUE(s.world->RequestLoad("-MainMenu"));
    s.Frames(3);
    // Return with nothing focused presses the menu's main button, Play, inside the step.
    Input::SetButton("Submit", true);
    s.Frames(1);
    Input::SetButton("Submit", false);
    s.Frames(2);
    ASSERT_TRUE(s.world->FindByPath("/Canvas/ModeSelectionPanel")->activeInHierarchy());
    s.recorder->End(*s.world);
    const std::string text = s.text.str();
    EXPECT_NE(text.find("button down Submit\n"), std::string::npos) << text;
    // A recorded click would be replayed on top of the one the Submit key causes.
    EXPECT_EQ(text.find("click"), std::string::npos) << text;

    std::ostringstream out;
    RunOptions ro;
    ro.contentDir = kContent;
    // The count of 1 shows that the replay pressed Play once, through the key alone.
    const std::string replay = text + "expect /Canvas/ModeSelectionPanel.active == true\n" +
                               "expect analytics count game_started == 1\n";
    EXPECT_EQ(ScenarioRunner(out).RunText(replay, "recorded", ro, nullptr), kRunPassed)
        << out.str() << text;
}
