// Conversations, dialogue lines, speech triggers and the characters that walk or ride along,
// each driven through a small scene of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "app/Registrations.h"
#include "characters/Companion_Handler.h"
#include "characters/Gait.h"
#include "characters/NPCFollow.h"
#include "characters/Walk_Handler.h"
#include "dialogue/ConversationController.h"
#include "dialogue/ConversationManager.h"
#include "dialogue/DialogueManager.h"
#include "dialogue/TriggerAction.h"
#include "engine/Content.h"
#include "engine/World.h"
#include "gameplay/LevelController.h"
#include "kit/Kit.h"
#include "platform/Animation.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/UI.h"

namespace {

// Plays conversations, remark lines, speech triggers and followers in small simulated worlds and
// checks what a player would see. A scene builder returns JSON text, Load turns it into objects in
// a World, and a test then calls a component or clicks a button and steps the world by frames or
// seconds. Objects are looked up by path and their state is read back through the helpers here.
// Timed behaviour is pinned from both sides, with one check just before the expected moment and
// one just after. The tests share no World, so the state that outlives one is static, such as
// Companion_Handler::IsMove.
class DialogueTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The scenes name their components by type
    // string, so the types have to be registered before a scene is loaded.
    static void SetUpTestSuite() { RegisterAllTypes(); }

    static void Load(World& w, const std::string& text) { LoadTestScene(w, text); }
    static GameObject* At(World& w, const std::string& path) { return ObjectAt(w, path); }
    template <class T>
    static T* Get(World& w, const std::string& path) {
        // A wrong path and a missing component both come back as null, so a caller that
        // dereferences the result relies on the scene text holding both.
        GameObject* o = At(w, path);
        return o != nullptr ? o->GetComponent<T>() : nullptr;
    }
    // The path must name an object with an Animator, because the result of Get is used without a
    // null check.
    static bool Bool(World& w, const std::string& path, const char* parameter) {
        return Get<Animator>(w, path)->GetBool(parameter);
    }
    // Steps until the next button shows; the number of frames it took, or -1 after `limit`.
    static int FramesUntilNext(World& w, int limit = 1000) {
        GameObject* next = At(w, "/Panel/Next");
        // The button is looked at before the step, so one that already shows gives 0. Typing that
        // starts at once and runs one letter a frame gives the line's length plus one: 4 for
        // "One", 1 for an empty line.
        for (int frames = 0; frames < limit; ++frames) {
            if (next->activeSelf()) return frames;
            w.Step();
        }
        // Minus one cannot be a real frame count, which lets callers assert on a result of at
        // least 0 before they click.
        return -1;
    }
};

// A father with his rig, a friend to talk to, the conversation panel and camera, and a
// task-based level whose first objective is the conversation. `gameManager` false leaves the
// gameplay manager out; `manager` false leaves the conversation manager out.
std::string ConversationScene(const std::string& lines, bool gameManager = true,
                              bool manager = true, bool friendHead = true) {
    // The scene is glued together from JSON fragments. Each optional fragment ends with its own
    // comma, so leaving one out still gives a valid object list. `lines` goes in unquoted and must
    // itself be a JSON array.
    std::string s = R"({"scene": "Talk", "objects": [)";
    if (gameManager)
        s += R"(
      {"name": "GameManager", "components": [{"type": "GameManager",
        "playableCharacters": [{"controllerType": "TPC", "characterType": "Father",
                                "characterPrefab": "/Father", "cameraRig": "/Rig"}],
        "currentPlayer": 0, "cineCamera": "/CineCamera", "levels": ["/Level"]}]},)";
    // The father gets two animator layers because a test reads the weight of layer 1 after the
    // talk. The friend's component list is left open at the end of this fragment so that the head
    // marker can still be added.
    s += R"(
      {"name": "CineCamera", "components": [{"type": "Camera"}, {"type": "CameraBrain"}]},
      {"name": "Father", "components": [{"type": "Animator", "layers": 2},
        {"type": "CameraPositionOnHead", "headTransform": "/Father/Head"}],
       "children": [{"name": "Head", "position": [0, 1.6, 0]}]},
      {"name": "Rig", "children": [{"name": "Pivot", "children": [
        {"name": "Camera", "components": [{"type": "Camera"}]}]}]},
      {"name": "Friend", "position": [0, 0, 2], "components": [{"type": "Animator"})";
    if (friendHead) s += R"(, {"type": "CameraPositionOnHead", "headTransform": "/Friend/Head"})";
    // Closes the friend's component list, with or without the marker. The Head child exists either
    // way, so `friendHead` removes only the component that points to it.
    s += R"(], "children": [{"name": "Head", "position": [0, 1.5, 0]}]},
      {"name": "CamSpot", "position": [1, 2, 3], "rotation": [0, 90, 0]},)";
    if (manager)
        s += R"(
      {"name": "Conversation", "components": [{"type": "ConversationManager",
        "ConversationCamera": "/ConversationCamera", "ConversationPanel": "/Panel",
        "conversationTxt": "/Panel/Text", "nextBtn": "/Panel/Next"}]},)";
    // The panel starts inactive while its Next button is active in itself. FramesUntilNext
    // therefore means something only after a conversation has started and hidden the button.
    s += R"(
      {"name": "ConversationCamera", "active": false, "components": [{"type": "VirtualCamera"}]},
      {"name": "Panel", "active": false, "components": [{"type": "Animator"}], "children": [
        {"name": "Text", "components": [{"type": "Text"}]},
        {"name": "Next", "components": [{"type": "Button"}]}]},
      {"name": "Level", "active": false, "components": [{"type": "LevelController",
        "isTaskBasedLevel": true, "objectivesForThisLevel": ["/Level/Talk", "/Level/After"],
        "ObjectivesDescription": ["Talk to your friend", "Go home"]}],
       "children": [
        {"name": "Talk", "active": false, "components": [
          {"type": "ObjecttiveController", "hasConversation": true},
          {"type": "ConversationController", "cameraPosition": "/CamSpot",
           "conversationCharacter": "/Friend", "conversations": )" +
         lines + R"(}]},
        {"name": "After", "active": false, "components": [{"type": "ObjecttiveController"}]}]}
    ]})";
    return s;
}

// Lets a test start the conversation by a direct call, without playing up to it. The objective
// must be in the scene, as the lookup is dereferenced at once.
ConversationController* Talk(World& w) {
    return w.FindByPath("/Level/Talk")->GetComponent<ConversationController>();
}

// --- conversations ------------------------------------------------------------------------------

TEST_F(DialogueTest, TwoLinesAlternateTheSpeakerAndTheLastPressCompletesTheObjective) {
    World w;
    Load(w, ConversationScene(R"(["Hi there", "Hello!"])"));
    // One frame passes before anything is checked, so that the scene's start-up work is done and
    // the level stands at objective 0.
    w.Step();
    Text* text = Get<Text>(w, "/Panel/Text");
    auto* cam = Get<VirtualCamera>(w, "/ConversationCamera");
    Camera* rigCamera = Get<Camera>(w, "/Rig/Pivot/Camera");
    LevelController* level = Get<LevelController>(w, "/Level");
    ASSERT_EQ(level->currentObjective, 0);

    // All the checks down to the next step run in the same frame as this call, so the panel,
    // camera, animator flags and first letter must be set before it returns.
    Talk(w)->AssingThisConversation();

    // Line 0 is the father's: the camera moves to the spot and frames his head.
    EXPECT_TRUE(At(w, "/Panel")->activeSelf());
    EXPECT_TRUE(Bool(w, "/Panel", "Open"));
    EXPECT_FALSE(At(w, "/Panel/Next")->activeSelf());
    EXPECT_EQ(text->text, "H");
    EXPECT_TRUE(cam->gameObject().activeSelf());
    EXPECT_EQ(cam->follow.Get(), &At(w, "/Father/Head")->transform());
    EXPECT_EQ(cam->lookAt.Get(), &At(w, "/Father/Head")->transform());
    EXPECT_EQ(cam->transform().position(), (Vector3{1, 2, 3}));
    // The rendering camera must be at the spot already in this frame, without a step in which it
    // could travel there from its old place.
    EXPECT_EQ(At(w, "/CineCamera")->transform().position(), (Vector3{1, 2, 3}));
    EXPECT_TRUE(At(w, "/CineCamera")->activeSelf());
    EXPECT_FALSE(rigCamera->enabled());
    EXPECT_TRUE(Bool(w, "/Father", "ConversationStart"));
    EXPECT_TRUE(Bool(w, "/Friend", "ConversationStart"));
    // ConversationStart is set on both characters for the whole talk, while Talking marks only the
    // one whose line is being typed.
    EXPECT_TRUE(Bool(w, "/Father", "Talking"));
    EXPECT_FALSE(Bool(w, "/Friend", "Talking"));

    // One letter a frame; the button a frame after the whole line.
    w.Step();
    EXPECT_EQ(text->text, "Hi");
    // "Hi there" has 8 letters, so the button is due 9 frames after the start. One frame was
    // stepped above, which leaves 8.
    EXPECT_EQ(FramesUntilNext(w), 8);
    EXPECT_EQ(text->text, "Hi there");
    Get<Button>(w, "/Panel/Next")->Click();

    // The friend answers, framed at his own head.
    EXPECT_EQ(text->text, "H");
    EXPECT_EQ(cam->follow.Get(), &At(w, "/Friend/Head")->transform());
    EXPECT_TRUE(Bool(w, "/Friend", "Talking"));
    EXPECT_FALSE(Bool(w, "/Father", "Talking"));
    // The message belongs to the other character's head marker. The test without that marker
    // expects no such line in the log.
    EXPECT_EQ(LogLinesContaining(w, "THis is head found : Head"), 1);
    // The click itself typed the "H", so the count starts from a fresh line: 6 letters plus one
    // make 7 frames.
    EXPECT_EQ(FramesUntilNext(w), 7);
    EXPECT_EQ(text->text, "Hello!");

    // The third press closes: "Open" goes false at once, the panel and the objective a second
    // later, and everything is given back.
    Get<Button>(w, "/Panel/Next")->Click();
    EXPECT_FALSE(At(w, "/Panel/Next")->activeSelf());
    EXPECT_FALSE(Bool(w, "/Panel", "Open"));
    // 0.98 s and then 0.04 s more make 1.02 s, which puts the one-second close between the two
    // groups of checks.
    w.RunSeconds(0.98);
    EXPECT_TRUE(At(w, "/Panel")->activeSelf());
    EXPECT_EQ(level->currentObjective, 0);
    w.RunSeconds(0.04);
    EXPECT_FALSE(At(w, "/Panel")->activeSelf());
    EXPECT_EQ(level->currentObjective, 1);
    EXPECT_TRUE(At(w, "/Level/After")->activeSelf());
    // The button is switched back on inside the closed panel, so its own active flag is true
    // although nothing of it can be seen.
    EXPECT_TRUE(At(w, "/Panel/Next")->activeSelf());
    EXPECT_FALSE(cam->gameObject().activeSelf());
    // The camera must let go of both targets, or it would still hold the head of the last speaker
    // when it is next switched on.
    EXPECT_EQ(cam->follow.Get(), nullptr);
    EXPECT_EQ(cam->lookAt.Get(), nullptr);
    EXPECT_FALSE(At(w, "/CineCamera")->activeSelf());
    EXPECT_TRUE(rigCamera->enabled());
    for (const char* who : {"/Father", "/Friend"}) {
        EXPECT_FALSE(Bool(w, who, "ConversationStart")) << who;
        EXPECT_FALSE(Bool(w, who, "Talking")) << who;
    }
    EXPECT_EQ(Get<Animator>(w, "/Father")->GetLayerWeight(1), 0);
    auto* manager = Get<ConversationManager>(w, "/Conversation");
    // The lines are blanked but the list keeps its length: two lines leave two empty strings, not
    // an empty list.
    EXPECT_EQ(manager->Conversations, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(manager->PlayerCharacter.Get(), nullptr);
    EXPECT_EQ(manager->SecondCharacter.Get(), nullptr);
}

// At 200 frames a second a letter takes two frames, so 100 letters take a second.
TEST_F(DialogueTest, AHundredLettersTakeASecondAndTheNextButtonWaitsForTheLastOne) {
    WorldOptions options;
    // The frame has to be shorter than the time a letter takes. With longer frames the typing is
    // held to one letter a frame, and the test would measure the frame rate instead.
    options.frameStep = 1.0 / 200.0;
    World w(options);
    Load(w, ConversationScene(R"([")" + std::string(100, 'a') + R"("])"));
    w.Step();
    Text* text = Get<Text>(w, "/Panel/Text");
    Talk(w)->AssingThisConversation();
    w.RunSeconds(0.5);
    // Half a second is 100 frames, or 50 letters at two frames each. The first letter was typed by
    // the start call, which makes 51.
    EXPECT_EQ(text->text.size(), 51u);
    w.RunSeconds(0.49);
    // At 0.99 s the hundredth letter is only just due at frame 198, and its own wait of two frames
    // has still to pass before the button may show.
    EXPECT_FALSE(At(w, "/Panel/Next")->activeSelf());
    // This brings the total to 1.01 s, or 202 frames, just past the end of the last letter's wait.
    w.RunSeconds(0.02);
    EXPECT_EQ(text->text, std::string(100, 'a'));
    EXPECT_TRUE(At(w, "/Panel/Next")->activeSelf());
}

// Typing runs on scaled time: frozen, it stops where it is; paused at a hundredth, it crawls.
TEST_F(DialogueTest, TypingStopsWhileTheGameIsFrozenAndCrawlsWhilePaused) {
    World w;
    Load(w, ConversationScene(R"(["Good morning"])"));
    w.Step();
    Text* text = Get<Text>(w, "/Panel/Text");
    Talk(w)->AssingThisConversation();
    // The start call types the "G" and three frames add "ood", so the freeze falls just before the
    // space.
    w.RunFrames(3);
    ASSERT_EQ(text->text, "Good");
    w.SetTimeScale(0);
    w.RunSeconds(5);
    EXPECT_EQ(text->text, "Good");
    // At a hundredth of normal speed a letter that takes 0.01 s needs a full second. Half a second
    // is too short, and 1.6 s in all is enough for one letter but not for two.
    w.SetTimeScale(0.01f);
    w.RunSeconds(0.5);
    EXPECT_EQ(text->text, "Good");
    w.RunSeconds(1.1);
    EXPECT_EQ(text->text, "Good ");
    w.SetTimeScale(1);
    // Seven letters, "morning", are still to come at one a frame. Only a lower bound is checked,
    // because part of the current letter's wait was already used up during the slow stretch.
    EXPECT_GE(FramesUntilNext(w), 7);
    EXPECT_EQ(text->text, "Good morning");
}

// Letters beyond plain ASCII type whole, never as broken bytes.
TEST_F(DialogueTest, ALetterOfSeveralBytesTypesWhole) {
    World w;
    // The middle letter takes two bytes in UTF-8. Typing byte by byte would show half of it after
    // the first step and need one step more for the whole word.
    Load(w, ConversationScene(R"(["Où?"])"));
    w.Step();
    Text* text = Get<Text>(w, "/Panel/Text");
    Talk(w)->AssingThisConversation();
    EXPECT_EQ(text->text, "O");
    w.Step();
    EXPECT_EQ(text->text, "Où");
    w.Step();
    EXPECT_EQ(text->text, "Où?");
}

// An empty line types nothing and still counts; an empty conversation closes a second after
// it starts, advances the level and never takes the camera.
TEST_F(DialogueTest, EmptyLinesAndEmptyConversations) {
    {
        World w;
        Load(w, ConversationScene(R"(["", "Yes?"])"));
        w.Step();
        Talk(w)->AssingThisConversation();
        EXPECT_EQ(Get<Text>(w, "/Panel/Text")->text, "");
        // With no letters to wait for, the button comes after a single frame.
        EXPECT_EQ(FramesUntilNext(w), 1);
        Get<Button>(w, "/Panel/Next")->Click();
        // The empty line used up the father's turn, so the next line falls to the friend just as
        // it would after a spoken one.
        EXPECT_TRUE(Bool(w, "/Friend", "Talking"));
        EXPECT_EQ(FramesUntilNext(w), 5);
        EXPECT_EQ(Get<Text>(w, "/Panel/Text")->text, "Yes?");
    }
    {
        World w;
        Load(w, ConversationScene("[]"));
        w.Step();
        Talk(w)->AssingThisConversation();
        EXPECT_TRUE(At(w, "/Panel")->activeSelf());
        // The panel object is switched on but its "Open" flag stays false, which sets this case
        // apart from a conversation that has lines.
        EXPECT_FALSE(Bool(w, "/Panel", "Open"));
        EXPECT_FALSE(At(w, "/ConversationCamera")->activeSelf());
        EXPECT_FALSE(At(w, "/CineCamera")->activeSelf());
        EXPECT_TRUE(Get<Camera>(w, "/Rig/Pivot/Camera")->enabled());
        w.RunSeconds(1.02);
        EXPECT_FALSE(At(w, "/Panel")->activeSelf());
        // No button was pressed here. The objective is completed by the delayed close alone, so a
        // conversation without lines cannot hold up the level.
        EXPECT_EQ(Get<LevelController>(w, "/Level")->currentObjective, 1);
        EXPECT_FALSE(Bool(w, "/Father", "Talking"));
        EXPECT_TRUE(Get<Camera>(w, "/Rig/Pivot/Camera")->enabled());
    }
}

// A second conversation while one is open starts again at line 0; whose turn it is carries on.
TEST_F(DialogueTest, ANewConversationWhileOneIsOpenRestartsItsLines) {
    World w;
    Load(w, ConversationScene(R"(["One", "Two"])"));
    w.Step();
    Talk(w)->AssingThisConversation();
    ASSERT_EQ(FramesUntilNext(w), 4);
    Talk(w)->AssingThisConversation();
    // An "O" can only come from "One". Had the second call gone on from where the first stood, the
    // text would begin with the "T" of "Two".
    EXPECT_EQ(Get<Text>(w, "/Panel/Text")->text, "O");
    EXPECT_TRUE(Bool(w, "/Friend", "Talking"));
    // The second call replaces the stored lines. Adding them to the old ones would give four.
    EXPECT_EQ(Get<ConversationManager>(w, "/Conversation")->Conversations.size(), 2u);
}

// What is missing from the scene is skipped, with a warning where the author must hear of it.
TEST_F(DialogueTest, ConversationsWithPartsOfTheSceneMissing) {
    {
        SCOPED_TRACE("no conversation manager");
        World w;
        Load(w, ConversationScene(R"(["Hi"])", true, false));
        w.Step();
        Talk(w)->AssingThisConversation();
        w.RunSeconds(2);
        EXPECT_FALSE(At(w, "/Panel")->activeSelf());
        EXPECT_FALSE(At(w, "/ConversationCamera")->activeSelf());
        // Without a manager the start call has no effect at all, so the level still waits at its
        // first objective after two seconds.
        EXPECT_EQ(Get<LevelController>(w, "/Level")->currentObjective, 0);
    }
    {
        SCOPED_TRACE("no gameplay manager");
        World w;
        Load(w, ConversationScene(R"(["Hi", "Bye"])", false));
        w.Step();
        Talk(w)->AssingThisConversation();
        // The missing player is reported once, and the lines are still typed and can still be
        // clicked through.
        EXPECT_EQ(LogLinesContaining(w, "conversation goes on without the player character"), 1);
        // With no player character there is no rig to take over from, so the conversation camera
        // stays off and the rig's own camera goes on rendering.
        EXPECT_FALSE(At(w, "/ConversationCamera")->activeSelf());
        EXPECT_TRUE(Get<Camera>(w, "/Rig/Pivot/Camera")->enabled());
        ASSERT_GE(FramesUntilNext(w), 0);
        Get<Button>(w, "/Panel/Next")->Click();
        EXPECT_TRUE(Bool(w, "/Friend", "Talking"));
        for (int press = 0; press < 2; ++press) {
            // Waits for the button before each press, and ends the test if the wait returns -1
            // because it never showed.
            ASSERT_GE(FramesUntilNext(w), 0);
            Get<Button>(w, "/Panel/Next")->Click();
        }
        w.RunSeconds(1.02);
        EXPECT_FALSE(At(w, "/Panel")->activeSelf());
        EXPECT_FALSE(Bool(w, "/Friend", "Talking"));
        EXPECT_FALSE(Bool(w, "/Friend", "ConversationStart"));
    }
    {
        SCOPED_TRACE("no head marker on the other character");
        World w;
        Load(w, ConversationScene(R"(["Hi", "Bye"])", true, true, false));
        w.Step();
        Talk(w)->AssingThisConversation();
        ASSERT_GE(FramesUntilNext(w), 0);
        Get<Button>(w, "/Panel/Next")->Click();
        EXPECT_EQ(LogLinesContaining(w, "'Friend' has no CameraPositionOnHead"), 1);
        EXPECT_EQ(LogLinesContaining(w, "THis is head found"), 0);
        // With no marker to aim at, the camera keeps the father's head as its target. The friend
        // still takes his turn and his Talking flag.
        EXPECT_EQ(Get<VirtualCamera>(w, "/ConversationCamera")->follow.Get(),
                  &At(w, "/Father/Head")->transform());
        EXPECT_TRUE(Bool(w, "/Friend", "Talking"));
    }
}

// --- dialogue lines -----------------------------------------------------------------------------

// The dialogue panel, its info and close buttons, a line on an inactive object, and (unless left
// out) a gameplay manager playing a level with one objective text.
std::string DialogueScene(bool level = true, bool manager = true) {
    // Built like the conversation scene: each optional fragment brings its own trailing comma.
    // Without `level` both the gameplay manager and the level are gone.
    std::string s = R"({"scene": "Lines", "objects": [)";
    if (level)
        s += R"(
      {"name": "GameManager", "components": [{"type": "GameManager", "levels": ["/Level"]}]},
      {"name": "Level", "active": false, "components": [{"type": "LevelController",
        "ObjectivesDescription": ["Find the car keys"]}]},)";
    if (manager)
        s += R"(
      {"name": "Dialogue", "components": [{"type": "DialogueManager",
        "dialogueTxt": "/DialoguePanel/Text", "DialoguePanel": "/DialoguePanel",
        "InfoBtn": "/InfoBtn", "closeBtn": "/DialoguePanel/Close", "StayDuration": 3}]},)";
    // The panel is active in the scene text, so a test that finds it hidden after loading sees the
    // dialogue manager's work. The remark starts inactive because switching it on is what speaks
    // its line.
    s += R"(
      {"name": "DialoguePanel", "components": [{"type": "Animator"}], "children": [
        {"name": "Text", "components": [{"type": "Text"}]},
        {"name": "Close", "components": [{"type": "Button"}]}]},
      {"name": "InfoBtn", "components": [{"type": "Button"}]},
      {"name": "Remark", "active": false, "components": [
        {"type": "Dialogue", "_Dialogue": "Mind the stairs"}]}
    ]})";
    return s;
}

TEST_F(DialogueTest, ALineStaysOpenForItsDurationAndTheInfoButtonReturnsTwoSecondsLater) {
    World w;
    Load(w, DialogueScene());
    // Checked before the first step: the panel must be hidden by the time loading ends, so that it
    // does not show for a frame.
    EXPECT_FALSE(At(w, "/DialoguePanel")->activeSelf());
    w.Step();
    At(w, "/Remark")->SetActive(true);
    EXPECT_TRUE(At(w, "/DialoguePanel")->activeSelf());
    EXPECT_EQ(Get<Text>(w, "/DialoguePanel/Text")->text, "Mind the stairs");
    EXPECT_TRUE(Bool(w, "/DialoguePanel", "Open"));
    EXPECT_FALSE(At(w, "/InfoBtn")->activeSelf());
    // The stay is 3 s, so the checks fall at 2.98 s and 3.02 s after the line opened.
    w.RunSeconds(2.98);
    EXPECT_TRUE(Bool(w, "/DialoguePanel", "Open"));
    w.RunSeconds(0.04);
    EXPECT_FALSE(Bool(w, "/DialoguePanel", "Open"));
    // The info button is due at 3 + 2 = 5 s. The total is now 4.92 s, and the next run takes it to
    // 5.02 s.
    w.RunSeconds(1.9);
    EXPECT_FALSE(At(w, "/InfoBtn")->activeSelf());
    w.RunSeconds(0.1);
    EXPECT_TRUE(At(w, "/InfoBtn")->activeSelf());

    // The info button recalls the objective with the same cycle.
    Get<Button>(w, "/InfoBtn")->Click();
    EXPECT_EQ(Get<Text>(w, "/DialoguePanel/Text")->text, "Find the car keys");
    EXPECT_TRUE(Bool(w, "/DialoguePanel", "Open"));
    EXPECT_FALSE(At(w, "/InfoBtn")->activeSelf());

    // Closing is at once; the info button is back 2 s later.
    w.RunSeconds(1);
    Get<Button>(w, "/DialoguePanel/Close")->Click();
    EXPECT_FALSE(Bool(w, "/DialoguePanel", "Open"));
    w.RunSeconds(1.98);
    EXPECT_FALSE(At(w, "/InfoBtn")->activeSelf());
    w.RunSeconds(0.04);
    EXPECT_TRUE(At(w, "/InfoBtn")->activeSelf());
    // Runs well past the moment when the interrupted stay would have ended, to show that the panel
    // remains closed.
    w.RunSeconds(5);
    EXPECT_FALSE(Bool(w, "/DialoguePanel", "Open"));
}

// A new line within 2 s of a close keeps the pending info button: it shows during the line.
// Disabling the line's object closes the panel.
TEST_F(DialogueTest, ALineSoonAfterACloseShowsTheInfoButtonDuringIt) {
    World w;
    Load(w, DialogueScene());
    w.Step();
    At(w, "/Remark")->SetActive(true);
    // Opens and closes within one frame, which starts the two-second wait for the info button at
    // time 0.
    At(w, "/Remark")->SetActive(false);
    EXPECT_FALSE(Bool(w, "/DialoguePanel", "Open"));
    w.RunSeconds(1);
    At(w, "/Remark")->SetActive(true);
    EXPECT_TRUE(Bool(w, "/DialoguePanel", "Open"));
    // The total since the close is 2.05 s, so the info button is back. The new line opened at 1 s
    // and stays until 4 s, so both show together.
    w.RunSeconds(1.05);
    EXPECT_TRUE(Bool(w, "/DialoguePanel", "Open"));
    EXPECT_TRUE(At(w, "/InfoBtn")->activeSelf());
}

TEST_F(DialogueTest, LinesAndInfoWithPartsOfTheSceneMissing) {
    {
        SCOPED_TRACE("info with no level being played");
        World w;
        Load(w, DialogueScene(false));
        w.Step();
        Get<Button>(w, "/InfoBtn")->Click();
        // The recall takes its text from the level being played. With none there is a single
        // warning, and the panel is not opened on an empty text.
        EXPECT_EQ(LogLinesContaining(w, "no level is being played"), 1);
        EXPECT_FALSE(At(w, "/DialoguePanel")->activeSelf());
    }
    {
        SCOPED_TRACE("a line with no dialogue manager");
        World w;
        Load(w, DialogueScene(true, false));
        w.Step();
        At(w, "/Remark")->SetActive(true);
        At(w, "/Remark")->SetActive(false);
        // The remark is switched on and off again, yet one warning in all is expected for the two
        // changes.
        EXPECT_EQ(LogLinesContaining(w, "the scene has no DialogueManager"), 1);
        EXPECT_EQ(Get<Text>(w, "/DialoguePanel/Text")->text, "");
    }
}

// --- speech triggers ----------------------------------------------------------------------------

// A player and a cat outside a speaking trigger that also switches objects on entry and exit.
std::string TriggerScene(const std::string& lines, bool animated = false) {
    // The cat has the same body and collider as the player but no "Player" tag, so the tag alone
    // decides who sets off the trigger. Gravity is off to keep both where the tests put them.
    // "/On" is in the entry's enable list and the exit's disable list, so one object shows both
    // switches.
    return R"({"scene": "Speech", "objects": [
      {"name": "Player", "tag": "Player", "position": [0, 0, -10], "components": [
        {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"}]},
      {"name": "Cat", "position": [10, 0, -10], "components": [
        {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"}]},
      {"name": "Door", "components": [{"type": "Animator"}]},
      {"name": "On", "active": false}, {"name": "Off"}, {"name": "Later", "active": false},
      {"name": "Task", "components": [{"type": "Text", "text": "Walk in"}]},
      {"name": "NextTextPanel", "children": [{"name": "Bubble", "active": false, "children": [
        {"name": "Line", "components": [{"type": "Text"}]}]}]},
      {"name": "Trigger", "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
        {"type": "TriggerAction", "Isspeaking": true, "speakdialog": )" +
           lines + R"(, "IsAnimated": )" + (animated ? "true" : "false") + R"(,
         "_animation": "/Door", "AnimationName": "Open",
         "IsTriggerObj": true, "Enable_Obj": ["/On"], "Disable_Obj": ["/Off"],
         "TastText": "/Task", "NextTask": "Say hello",
         "IsExitAction": true, "Enable_Objts": ["/Later"], "Disable_Objts": ["/On"]}]}
    ]})";
}

TEST_F(DialogueTest, ASpeakingTriggerSaysItsLinesFourSecondsApartThenStops) {
    World w;
    Load(w, TriggerScene(R"(["One", "Two", "Three"])"));
    w.Step();
    Text* line = Get<Text>(w, "/NextTextPanel/Bubble/Line");
    auto* trigger = Get<TriggerAction>(w, "/Trigger");

    // The cat walking in does nothing.
    At(w, "/Cat")->transform().SetPosition({0, 0, 0});
    w.RunSeconds(1);
    EXPECT_FALSE(At(w, "/On")->activeSelf());
    EXPECT_FALSE(trigger->IsInvoking("startspeak"));
    // The cat is moved out again so that the player enters an empty trigger and does not collide
    // with the cat inside it.
    At(w, "/Cat")->transform().SetPosition({10, 0, -10});
    w.RunSeconds(0.1);

    At(w, "/Player")->transform().SetPosition({0, 0, 0});
    w.Step();
    ASSERT_TRUE(trigger->IsInvoking("startspeak"));
    EXPECT_TRUE(At(w, "/On")->activeSelf());
    EXPECT_FALSE(At(w, "/Off")->activeSelf());
    EXPECT_EQ(Get<Text>(w, "/Task")->text, "Say hello");

    struct Moment {
        double at;  // seconds after entry
        const char* line;
        bool bubble;
    };
    // The first line comes 0.2 s after entry and the others 4 s apart, at 4.2 s and 8.2 s. The
    // call at 12.2 s finds no line left and ends the series, while the bubble keeps showing the
    // last one.
    const Moment moments[] = {{0.17, "", false},   {0.23, "One", true},   {4.17, "One", true},
                              {4.23, "Two", true}, {8.23, "Three", true}, {12.3, "Three", true}};
    double now = 0;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.at);
        // The times in the table count from entry, so only the difference from the previous moment
        // is run, such as 0.06 s from 0.17 to 0.23.
        w.RunSeconds(m.at - now);
        now = m.at;
        EXPECT_EQ(line->text, m.line);
        EXPECT_EQ(At(w, "/NextTextPanel/Bubble")->activeSelf(), m.bubble);
    }
    EXPECT_FALSE(trigger->IsInvoking("startspeak"));

    // Walking out switches the second sets.
    At(w, "/Player")->transform().SetPosition({0, 0, -10});
    w.Step();
    w.Step();
    EXPECT_TRUE(At(w, "/Later")->activeSelf());
    EXPECT_FALSE(At(w, "/On")->activeSelf());
}

// A speaking trigger that is not animated keeps its collider: walking in again starts a second
// series on the same lines, so the rest come faster, and both series stop when they run out.
TEST_F(DialogueTest, EnteringASpeakingTriggerAgainSpeedsUpTheRestOfItsLines) {
    World w;
    Load(w, TriggerScene(R"(["One", "Two", "Three", "Four"])"));
    w.Step();
    Text* line = Get<Text>(w, "/NextTextPanel/Bubble/Line");
    Transform& player = At(w, "/Player")->transform();
    player.SetPosition({0, 0, 0});
    w.Step();
    w.RunSeconds(1);
    ASSERT_EQ(line->text, "One");
    // The player has to leave and be seen outside for a while, because only a new entry starts the
    // second series.
    player.SetPosition({0, 0, -10});
    w.RunSeconds(0.1);
    player.SetPosition({0, 0, 0});
    // The second entry is at about 1.1 s, so its first call comes near 1.3 s and says "Two", long
    // before the first series is due again at 4.2 s.
    w.RunSeconds(0.4);
    EXPECT_EQ(line->text, "Two");
    // From here the two series take turns: the first says "Three" near 4.2 s and the second "Four"
    // near 5.3 s. The checks fall at about 4.5 s and 5.5 s.
    w.RunSeconds(3);
    EXPECT_EQ(line->text, "Three");
    w.RunSeconds(1);
    EXPECT_EQ(line->text, "Four");
    // Long enough for both series to make one more call, near 8.2 s and 9.3 s, find no lines and
    // stop.
    w.RunSeconds(8);
    EXPECT_FALSE(Get<TriggerAction>(w, "/Trigger")->IsInvoking("startspeak"));
    EXPECT_EQ(line->text, "Four");
}

// An animated trigger fires once: it sets the bool and switches its box collider off. With no
// lines the first call ends the series and shows nothing.
TEST_F(DialogueTest, AnAnimatedTriggerFiresOnceAndNoLinesShowNothing) {
    World w;
    Load(w, TriggerScene("[]", true));
    w.Step();
    At(w, "/Player")->transform().SetPosition({0, 0, 0});
    w.Step();
    EXPECT_TRUE(Bool(w, "/Door", "Open"));
    // With the collider off, the player cannot enter a second time, and this is what keeps the
    // trigger to one firing.
    EXPECT_FALSE(Get<BoxCollider>(w, "/Trigger")->enabled());
    // Just past the first call at 0.2 s. With an empty list that call must end the series without
    // switching the bubble on.
    w.RunSeconds(0.3);
    EXPECT_FALSE(Get<TriggerAction>(w, "/Trigger")->IsInvoking("startspeak"));
    EXPECT_FALSE(At(w, "/NextTextPanel/Bubble")->activeSelf());
}

// --- followers ----------------------------------------------------------------------------------

const char* kFollowers = R"({"scene": "Followers", "objects": [
  {"name": "MainCam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "Target", "position": [10, 0, 0]},
  {"name": "InnerCam", "active": false, "components": [{"type": "Camera"}]},
  {"name": "Companion", "components": [{"type": "Animator"},
    {"type": "Companion_Handler", "target": "/Target", "innercam": "/InnerCam",
     "Obj_Active": ["/Shown"], "ObjectDiactive": ["/Hidden"]}]},
  {"name": "Walker", "position": [0, 0, 5], "components": [{"type": "Animator"},
    {"type": "Walk_Handler", "target": "/Target", "Speed": 0.5}]},
  {"name": "Shown", "active": false}, {"name": "Hidden"},
  {"name": "Player", "position": [1, 0, 0]},
  {"name": "Follower", "active": false, "components": [
    {"type": "NPCFollow", "_player": "/Player", "x": 0, "y": 1, "z": -1}]}
]})";

// A step is per frame: 60 frames at 0.005 cover 0.3 units. On the target the companion stays,
// still walking. Starting companions leaves walkers standing.
TEST_F(DialogueTest, TheCompanionStepsPerFrameAndStaysOnItsTarget) {
    World w;
    // The flag is static and can be left over from an earlier world. It is set to true here so
    // that the check after the first step proves that a new scene clears it.
    Companion_Handler::IsMove = true;
    Load(w, kFollowers);
    w.Step();
    EXPECT_FALSE(Companion_Handler::IsMove);
    GameObject* companion = At(w, "/Companion");
    Get<Companion_Handler>(w, "/Companion")->StartWalking();
    w.RunFrames(60);
    EXPECT_NEAR(companion->transform().position().x, 0.3f, 1e-4f);
    // The target lies along positive x, which is a turn of 90 degrees about the vertical axis.
    EXPECT_NEAR(companion->transform().eulerAngles().y, 90, 1e-2f);
    EXPECT_TRUE(Bool(w, "/Companion", "Walk"));
    EXPECT_TRUE(At(w, "/InnerCam")->activeSelf());
    EXPECT_FALSE(Get<Camera>(w, "/MainCam")->enabled());
    EXPECT_TRUE(At(w, "/Shown")->activeSelf());
    EXPECT_FALSE(At(w, "/Hidden")->activeSelf());
    EXPECT_EQ(At(w, "/Walker")->transform().position(), (Vector3{0, 0, 5}));

    // The gap of 0.001 is smaller than one step of 0.005, so the companion must land exactly on
    // the target and not swing back and forth across it. That is why the position is compared
    // without a tolerance.
    companion->transform().SetPosition({9.999f, 0, 0});
    w.RunFrames(3);
    EXPECT_EQ(companion->transform().position(), (Vector3{10, 0, 0}));
    EXPECT_TRUE(Bool(w, "/Companion", "Walk"));
    EXPECT_TRUE(Companion_Handler::IsMove);

    Get<Walk_Handler>(w, "/Walker")->StartWalking();
    w.RunFrames(2);
    // Two frames at 0.5 make 1 unit. The path from (0, 0, 5) to (10, 0, 0) is slanted, so the
    // length of the move is measured and not a single axis.
    EXPECT_NEAR(glm::length(At(w, "/Walker")->transform().position() - Vector3{0, 0, 5}), 1.0f,
                1e-4f);
    EXPECT_TRUE(Bool(w, "/Walker", "Walk"));
}

// Enabled, the follower sits at the offset and becomes the followed object's child. Not
// following, it then turns with it; following, its offset keeps to the world axes.
TEST_F(DialogueTest, AFollowerRidesAtItsOffset) {
    for (bool following : {false, true}) {
        SCOPED_TRACE(following);
        World w;
        Load(w, kFollowers);
        w.Step();
        GameObject* follower = At(w, "/Follower");
        Transform& player = At(w, "/Player")->transform();
        // The player is turned before the follower is enabled, to show that the starting offset
        // ignores his heading while the follower's own heading copies it.
        player.SetEulerAngles({0, 30, 0});
        // Set while the object is still inactive, so the mode is already in place when enabling
        // runs.
        follower->GetComponent<NPCFollow>()->IsFollowing = following;
        follower->SetActive(true);
        EXPECT_EQ(follower->transform().parent(), &player);
        // The player at (1, 0, 0) plus the offset (0, 1, -1) gives (1, 1, -1). An offset turned by
        // his 30 degrees would end up elsewhere.
        EXPECT_LT(glm::length(follower->transform().position() - Vector3{1, 1, -1}), 1e-4f);
        EXPECT_NEAR(follower->transform().eulerAngles().y, 30, 1e-2f);

        player.SetPosition({5, 0, 0});
        player.SetEulerAngles({0, 120, 0});
        w.Step();
        // The player turns from 30 to 120 degrees, so a plain child swings by the 90 degrees
        // between them: (0, 1, -1) becomes (-1, 1, 0) and the follower ends at (4, 1, 0). When
        // following, the unturned offset gives (5, 1, -1).
        const Vector3 expected =
            following ? Vector3{5, 1, -1}
                      : Vector3{5, 0, 0} + Math::Euler({0, 90, 0}) * Vector3{0, 1, -1};
        EXPECT_LT(glm::length(follower->transform().position() - expected), 1e-3f);
        // The heading is the same in both modes; only the position tells them apart.
        EXPECT_NEAR(follower->transform().eulerAngles().y, 120, 1e-2f);
    }
}

// --- gait -----------------------------------------------------------------------------------

const char* kGaitScene = R"({"scene": "Gait", "objects": [
  {"name": "Walker", "components": [{"type": "Gait", "leftArm": "/Walker/LeftShoulder",
     "rightArm": "/Walker/RightShoulder", "leftLeg": "/Walker/LeftHip",
     "rightLeg": "/Walker/RightHip", "swing": 30, "stride": 1.5}],
   "children": [{"name": "LeftShoulder"}, {"name": "RightShoulder"}, {"name": "LeftHip"},
                {"name": "RightHip"}]}
]})";

// However the walker is moved, its legs swing against each other and against the arms, as far
// as its speed asks, one cycle per stride; standing, the limbs ease back to hanging; a placement
// across the map is no step.
TEST_F(DialogueTest, LimbsSwingWithTheGroundCoveredAndRestWhenStill) {
    World w;
    Load(w, kGaitScene);
    w.Step();
    GameObject* walker = At(w, "/Walker");
    auto* gait = walker->GetComponent<Gait>();
    auto pitch = [&](const char* limb) {
        return At(w, std::string("/Walker/") + limb)->transform().localEulerAngles().x;
    };
    auto signedPitch = [&](const char* limb) {
        float a = pitch(limb);
        return a > 180 ? a - 360 : a;
    };

    // Two seconds at 2 m/s along z: the full swing, and 4 m is 2.67 strides.
    float widest = 0;
    const float dt = float(w.frameStep());
    const int frames = int(std::lround(2 / dt));
    for (int i = 1; i <= frames; ++i) {
        walker->transform().SetPosition({0, 0, 2 * dt * float(i)});
        w.Step();
        float left = signedPitch("LeftHip");
        EXPECT_NEAR(left, -signedPitch("RightHip"), 1e-3f);
        EXPECT_NEAR(left, -signedPitch("LeftShoulder"), 1e-3f);
        EXPECT_NEAR(left, signedPitch("RightShoulder"), 1e-3f);
        widest = std::max(widest, std::abs(left));
    }
    EXPECT_NEAR(widest, 30, 1);
    EXPECT_NEAR(gait->amplitude(), 30, 0.01f);
    const float cycles = 4 / 1.5f;
    EXPECT_NEAR(gait->phase(), 2 * 3.14159265f * (cycles - std::floor(cycles)), 0.05f);

    // Standing still for a second: the swing eases out to nothing.
    w.RunSeconds(1);
    EXPECT_FLOAT_EQ(gait->amplitude(), 0);
    for (const char* limb : {"LeftHip", "RightHip", "LeftShoulder", "RightShoulder"})
        EXPECT_NEAR(signedPitch(limb), 0, 1e-3f) << limb;

    // Set down 50 m away in one frame: the limbs stay hanging.
    walker->transform().SetPosition({50, 0, 4});
    w.Step();
    EXPECT_FLOAT_EQ(gait->amplitude(), 0);
}

}  // namespace
