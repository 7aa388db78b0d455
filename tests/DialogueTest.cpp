// Conversations, dialogue lines, speech triggers and the characters that walk or ride along,
// each driven through a small scene of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Types.h"
#include "characters/CameraPositionOnHead.h"
#include "dialogue/ConversationController.h"
#include "dialogue/ConversationManager.h"
#include "engine/Content.h"
#include "engine/World.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelController.h"
#include "platform/Animation.h"
#include "platform/Kit.h"
#include "platform/Rendering.h"
#include "platform/UI.h"

namespace {

class DialogueTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterAllTypes(); }

    static void Load(World& w, const std::string& text) {
        std::vector<ContentError> errors = w.content().LoadSceneText(w, text, "test.json");
        for (const ContentError& e : errors) ADD_FAILURE() << e.ToString();
    }
    static GameObject* At(World& w, const std::string& path) {
        GameObject* o = w.FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    template <class T>
    static T* Get(World& w, const std::string& path) {
        GameObject* o = At(w, path);
        return o != nullptr ? o->GetComponent<T>() : nullptr;
    }
    static int LogLinesContaining(const World& w, const std::string& text) {
        int count = 0;
        for (const LogLine& line : w.log())
            if (line.text.find(text) != std::string::npos) ++count;
        return count;
    }
    static bool Bool(World& w, const std::string& path, const char* parameter) {
        return Get<Animator>(w, path)->GetBool(parameter);
    }
    // Steps until the next button shows; the number of frames it took, or -1 after `limit`.
    static int FramesUntilNext(World& w, int limit = 1000) {
        GameObject* next = At(w, "/Panel/Next");
        for (int frames = 0; frames < limit; ++frames) {
            if (next->activeSelf()) return frames;
            w.Step();
        }
        return -1;
    }
};

// A father with his rig, a friend to talk to, the conversation panel and camera, and a
// task-based level whose first objective is the conversation. `gameManager` false leaves the
// gameplay manager out; `manager` false leaves the conversation manager out.
std::string ConversationScene(const std::string& lines, bool gameManager = true,
                              bool manager = true, bool friendHead = true) {
    std::string s = R"({"scene": "Talk", "objects": [)";
    if (gameManager)
        s += R"(
      {"name": "GameManager", "components": [{"type": "GameManager",
        "playableCharacters": [{"controllerType": "TPC", "characterType": "Father",
                                "characterPrefab": "/Father", "cameraRig": "/Rig"}],
        "currentPlayer": 0, "cineCamera": "/CineCamera", "levels": ["/Level"]}]},)";
    s += R"(
      {"name": "CineCamera", "components": [{"type": "Camera"}, {"type": "CameraBrain"}]},
      {"name": "Father", "components": [{"type": "Animator", "layers": 2},
        {"type": "CameraPositionOnHead", "headTransform": "/Father/Head"}],
       "children": [{"name": "Head", "position": [0, 1.6, 0]}]},
      {"name": "Rig", "children": [{"name": "Pivot", "children": [
        {"name": "Camera", "components": [{"type": "Camera"}]}]}]},
      {"name": "Friend", "position": [0, 0, 2], "components": [{"type": "Animator"})";
    if (friendHead) s += R"(, {"type": "CameraPositionOnHead", "headTransform": "/Friend/Head"})";
    s += R"(], "children": [{"name": "Head", "position": [0, 1.5, 0]}]},
      {"name": "CamSpot", "position": [1, 2, 3], "rotation": [0, 90, 0]},)";
    if (manager)
        s += R"(
      {"name": "Conversation", "components": [{"type": "ConversationManager",
        "ConversationCamera": "/ConversationCamera", "ConversationPanel": "/Panel",
        "conversationTxt": "/Panel/Text", "nextBtn": "/Panel/Next"}]},)";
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

ConversationController* Talk(World& w) {
    return w.FindByPath("/Level/Talk")->GetComponent<ConversationController>();
}

// --- conversations ------------------------------------------------------------------------------

TEST_F(DialogueTest, TwoLinesAlternateTheSpeakerAndTheLastPressCompletesTheObjective) {
    World w;
    Load(w, ConversationScene(R"(["Hi there", "Hello!"])"));
    w.Step();
    Text* text = Get<Text>(w, "/Panel/Text");
    auto* cam = Get<VirtualCamera>(w, "/ConversationCamera");
    Camera* rigCamera = Get<Camera>(w, "/Rig/Pivot/Camera");
    LevelController* level = Get<LevelController>(w, "/Level");
    ASSERT_EQ(level->currentObjective, 0);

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
    EXPECT_EQ(At(w, "/CineCamera")->transform().position(), (Vector3{1, 2, 3}));
    EXPECT_TRUE(At(w, "/CineCamera")->activeSelf());
    EXPECT_FALSE(rigCamera->enabled());
    EXPECT_TRUE(Bool(w, "/Father", "ConversationStart"));
    EXPECT_TRUE(Bool(w, "/Friend", "ConversationStart"));
    EXPECT_TRUE(Bool(w, "/Father", "Talking"));
    EXPECT_FALSE(Bool(w, "/Friend", "Talking"));

    // One letter a frame; the button a frame after the whole line.
    w.Step();
    EXPECT_EQ(text->text, "Hi");
    EXPECT_EQ(FramesUntilNext(w), 8);
    EXPECT_EQ(text->text, "Hi there");
    Get<Button>(w, "/Panel/Next")->Click();

    // The friend answers, framed at his own head.
    EXPECT_EQ(text->text, "H");
    EXPECT_EQ(cam->follow.Get(), &At(w, "/Friend/Head")->transform());
    EXPECT_TRUE(Bool(w, "/Friend", "Talking"));
    EXPECT_FALSE(Bool(w, "/Father", "Talking"));
    EXPECT_EQ(LogLinesContaining(w, "THis is head found : Head"), 1);
    EXPECT_EQ(FramesUntilNext(w), 7);
    EXPECT_EQ(text->text, "Hello!");

    // The third press closes: "Open" goes false at once, the panel and the objective a second
    // later, and everything is given back.
    Get<Button>(w, "/Panel/Next")->Click();
    EXPECT_FALSE(At(w, "/Panel/Next")->activeSelf());
    EXPECT_FALSE(Bool(w, "/Panel", "Open"));
    w.RunSeconds(0.98);
    EXPECT_TRUE(At(w, "/Panel")->activeSelf());
    EXPECT_EQ(level->currentObjective, 0);
    w.RunSeconds(0.04);
    EXPECT_FALSE(At(w, "/Panel")->activeSelf());
    EXPECT_EQ(level->currentObjective, 1);
    EXPECT_TRUE(At(w, "/Level/After")->activeSelf());
    EXPECT_TRUE(At(w, "/Panel/Next")->activeSelf());
    EXPECT_FALSE(cam->gameObject().activeSelf());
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
    EXPECT_EQ(manager->Conversations, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(manager->PlayerCharacter.Get(), nullptr);
    EXPECT_EQ(manager->SecondCharacter.Get(), nullptr);
}

// At 200 frames a second a letter takes two frames, so 100 letters take a second.
TEST_F(DialogueTest, AHundredLettersTakeASecondAndTheNextButtonWaitsForTheLastOne) {
    WorldOptions options;
    options.frameStep = 1.0 / 200.0;
    World w(options);
    Load(w, ConversationScene(R"([")" + std::string(100, 'a') + R"("])"));
    w.Step();
    Text* text = Get<Text>(w, "/Panel/Text");
    Talk(w)->AssingThisConversation();
    w.RunSeconds(0.5);
    EXPECT_EQ(text->text.size(), 51u);
    w.RunSeconds(0.49);
    EXPECT_FALSE(At(w, "/Panel/Next")->activeSelf());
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
    w.RunFrames(3);
    ASSERT_EQ(text->text, "Good");
    w.SetTimeScale(0);
    w.RunSeconds(5);
    EXPECT_EQ(text->text, "Good");
    w.SetTimeScale(0.01f);
    w.RunSeconds(0.5);
    EXPECT_EQ(text->text, "Good");
    w.RunSeconds(1.1);
    EXPECT_EQ(text->text, "Good ");
    w.SetTimeScale(1);
    EXPECT_GE(FramesUntilNext(w), 7);
    EXPECT_EQ(text->text, "Good morning");
}

// Letters beyond plain ASCII type whole, never as broken bytes.
TEST_F(DialogueTest, ALetterOfSeveralBytesTypesWhole) {
    World w;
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
        EXPECT_EQ(FramesUntilNext(w), 1);
        Get<Button>(w, "/Panel/Next")->Click();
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
        EXPECT_FALSE(Bool(w, "/Panel", "Open"));
        EXPECT_FALSE(At(w, "/ConversationCamera")->activeSelf());
        EXPECT_FALSE(At(w, "/CineCamera")->activeSelf());
        EXPECT_TRUE(Get<Camera>(w, "/Rig/Pivot/Camera")->enabled());
        w.RunSeconds(1.02);
        EXPECT_FALSE(At(w, "/Panel")->activeSelf());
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
    EXPECT_EQ(Get<Text>(w, "/Panel/Text")->text, "O");
    EXPECT_TRUE(Bool(w, "/Friend", "Talking"));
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
        EXPECT_EQ(Get<LevelController>(w, "/Level")->currentObjective, 0);
    }
    {
        SCOPED_TRACE("no gameplay manager");
        World w;
        Load(w, ConversationScene(R"(["Hi", "Bye"])", false));
        w.Step();
        Talk(w)->AssingThisConversation();
        EXPECT_EQ(LogLinesContaining(w, "conversation goes on without the player character"), 1);
        EXPECT_FALSE(At(w, "/ConversationCamera")->activeSelf());
        EXPECT_TRUE(Get<Camera>(w, "/Rig/Pivot/Camera")->enabled());
        ASSERT_GE(FramesUntilNext(w), 0);
        Get<Button>(w, "/Panel/Next")->Click();
        EXPECT_TRUE(Bool(w, "/Friend", "Talking"));
        for (int press = 0; press < 2; ++press) {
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
        EXPECT_EQ(Get<VirtualCamera>(w, "/ConversationCamera")->follow.Get(),
                  &At(w, "/Father/Head")->transform());
        EXPECT_TRUE(Bool(w, "/Friend", "Talking"));
    }
}

}  // namespace
