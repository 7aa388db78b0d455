// The task-interaction controller's hand-offs to the level flow where a code-built scene says
// more than a scenario: the keypad panel of an objective that is past the level's list, the
// talking point of an objective without a conversation, and content faults of scene event
// lists that bind routines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "app/Registrations.h"
#include "characters/CustomCharacterController.h"
#include "engine/Content.h"
#include "engine/World.h"
#include "gameplay/LevelController.h"
#include "gameplay/ObjecttiveController.h"
#include "platform/Animation.h"
#include "platform/Physics.h"
#include "platform/Registry.h"

namespace {

// WorldTest supplies the world and the log search; the scenes are JSON text written in the tests,
// so each holds only the objects its case needs.
class TasksTest : public WorldTest {
protected:
    // Scene text names component types as strings, so they must be registered before any scene is
    // loaded, also in the tests that build worlds of their own.
    static void SetUpTestSuite() { RegisterAllTypes(); }

    // The extra Step gives the new objects their first frame before a test touches them.
    void Load(const std::string& text) {
        LoadTestScene(world, text);
        world.Step();
    }
    GameObject& At(const std::string& path) {
        GameObject* o = world.FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
};

// A level with one objective whose keypad is /Keypad, and a walker standing by.
constexpr const char* kLevelScene = R"({ "scene": "Test", "objects": [
  { "name": "GameManager",
    "components": [ { "type": "GameManager", "levels": [],
      "playableCharacters": [ { "controllerType": "TPC", "characterType": "Father", "characterPrefab": "/Walker" } ],
      "currentPlayer": 0, "currentLevelController": "/Level" } ] },
  { "name": "Level",
    "components": [ { "type": "LevelController", "isTaskBasedLevel": true, "objectivesForThisLevel": ["/Level/Open"] } ],
    "children": [
      { "name": "Open", "components": [ { "type": "ObjecttiveController", "CodePanel": "/Keypad" } ],
        "children": [ { "name": "TalkingPoint", "position": [0, 0, 5],
          "components": [ { "type": "BoxCollider", "center": [0, 1, 0], "isTrigger": true },
                          { "type": "TriggerPoint", "lookAtPoint": "/Level/Open/TalkingPoint/Spot" } ],
          "children": [ { "name": "Spot", "position": [1, 0, 1] } ] } ] } ] },
  { "name": "Keypad", "active": false },
  { "name": "Walker", "tag": "Player",
    "components": [ { "type": "Rigidbody", "isKinematic": true },
                    { "type": "CapsuleCollider", "center": [0, 0.9, 0] },
                    { "type": "CustomCharacterController" } ] } ] })";

// currentObjective is an index into a list of one entry, so only 0 is valid. The others cover one
// past the end, far past it and below zero.
TEST_F(TasksTest, KeypadOpensOnlyForAnObjectiveOfTheLevel) {
    Load(kLevelScene);
    auto* controller = At("/Walker").GetComponent<CustomCharacterController>();
    auto* level = At("/Level").GetComponent<LevelController>();
    level->currentObjective = 0;
    controller->CodeEnteringEnable();
    EXPECT_TRUE(At("/Keypad").activeSelf());

    // Closed again first, so that finding it closed later shows the call did nothing.
    At("/Keypad").SetActive(false);
    for (int past : {1, 7, -1}) {
        level->currentObjective = past;
        controller->CodeEnteringEnable();
        EXPECT_FALSE(At("/Keypad").activeSelf()) << past;
    }
    // One line for each of the three bad indexes, and none from the valid call before them.
    EXPECT_EQ(Logged("is past the level's objectives"), 3);
}

// The same point is entered twice, first without and then with a conversation. The first visit
// must leave the trigger enabled and the walker where it is, so that the point can still be used
// later.
TEST_F(TasksTest, TalkingPointWaitsForAnObjectiveWithAConversation) {
    Load(kLevelScene);
    auto* level = At("/Level").GetComponent<LevelController>();
    // Set by hand, because the test does not play the level up to this objective.
    level->currentObjectiveController = At("/Level/Open").GetComponent<ObjecttiveController>();
    GameObject& walker = At("/Walker");
    GameObject& point = At("/Level/Open/TalkingPoint");

    walker.transform().SetPosition({0, 0, 5});
    world.Step();
    EXPECT_TRUE(point.GetComponent<Collider>()->enabled());
    EXPECT_EQ(walker.transform().position(), Vector3(0, 0, 5));

    // The walker has to leave first, since only a new arrival makes a new contact; the objective
    // gets its conversation while the walker is away.
    walker.transform().SetPosition({0, 0, 0});
    world.Step();
    level->currentObjectiveController->hasConversation = true;
    walker.transform().SetPosition({0, 0, 5});
    world.Step();
    EXPECT_FALSE(point.GetComponent<Collider>()->enabled());
    // The walker is moved to the Spot object, whose position is relative to its parent: (0, 0, 5)
    // + (1, 0, 1) = (1, 0, 6).
    EXPECT_EQ(walker.transform().position(), Vector3(1, 0, 6));
}

// The character writes "main" at every trigger contact it makes, at debug level.
TEST_F(TasksTest, EachTriggerContactWritesADebugLine) {
    Load(kLevelScene);
    GameObject& walker = At("/Walker");
    // In, out and in again: two entries, and the step between them makes no contact of its own.
    for (Vector3 at : {Vector3(0, 0, 5), Vector3(0, 0, 0), Vector3(0, 0, 5)}) {
        walker.transform().SetPosition(at);
        world.Step();
    }
    // A "main" line at another level adds 100 instead of 1, so a wrong level cannot end in the
    // expected 2.
    int contacts = 0;
    for (const LogLine& line : world.log())
        if (line.text == "main") contacts += line.level == LogLevel::Debug ? 1 : 100;
    EXPECT_EQ(contacts, 2);
}

// Routine names are resolved while the scene loads, so a misspelt one shows up as a content error
// without the button ever being clicked.
TEST_F(TasksTest, EventListsBindRoutinesByName) {
    struct Case {
        const char* call;
        const char* message;  // empty: loads
    };
    const Case cases[] = {
        {"Table_Obj.keyboard_On", ""},
        {"Table_Obj.Level_Completed", ""},
        {"Table_Obj.NoSuchRoutine", "Table_Obj has no method 'NoSuchRoutine'"},
    };
    for (const Case& c : cases) {
        // A world for each case, so that no objects or errors carry over from the one before.
        World w;
        std::string text = std::string(R"({ "scene": "Test", "objects": [
          { "name": "Desk", "components": [ { "type": "Table_Obj" } ] },
          { "name": "Button", "components": [ { "type": "Button", "onClick": [
            { "target": "/Desk", "call": ")") +
                           c.call + R"(" } ] } ] } ] })";
        std::vector<ContentError> errors = w.content().LoadSceneText(w, text, "test.json");
        if (*c.message == 0) {
            EXPECT_TRUE(errors.empty()) << c.call;
            continue;
        }
        // Exactly one error: the bad name must not set off others.
        ASSERT_EQ(errors.size(), 1u) << c.call;
        EXPECT_NE(errors[0].ToString().find(c.message), std::string::npos) << errors[0].ToString();
    }
}

}  // namespace

// Every kind of task object, the hand object it gives and whether the carry pose comes with it.
TEST_F(TasksTest, EachObjectTypeGoesToItsHandObject) {
    // The type words and the hand objects' names do not always agree: "gold" gives goldBar and
    // "briefcase" gives briefCase. The briefcase is the one object given without the carry pose.
    struct Case {
        const char* type;
        const char* hand;  // "" for nothing given
        bool carry;
    };
    const Case cases[] = {
        {"none", "", false},
        {"breakFast", "breakFast", true},
        {"gold", "goldBar", true},
        {"briefcase", "briefCase", false},
        {"babiesdirty", "babiesdirty", true},
        {"babiesclean", "babiesclean", true},
        {"toyPlane", "toyPlane", true},
        {"basketBall", "basketBall", true},
        {"burgerTray", "burgerTray", true},
        {"soappickup", "soappickup", true},
        {"toys", "toys", true},
        {"milk", "milk", true},
        {"carton", "carton", true},
        {"Bear_toy", "Bear_toy", true},
        {"Plane_toy", "Plane_toy", true},
        {"Bus_toy", "Bus_toy", true},
        {"toy4", "", false},
    };
    // The controller's reference fields. Each is wired to a child of the walker with the same
    // name, so the name of the held object tells which field was used.
    const char* fields[] = {"goldBar",  "briefCase",  "babiesdirty", "babiesclean", "breakFast",
                            "toyPlane", "basketBall", "burgerTray",  "soappickup",  "toys",
                            "milk",     "carton",     "Bear_toy",    "Plane_toy",   "Bus_toy"};
    for (const Case& c : cases) {
        World w;
        // For "milk", hands gains a child object named milk that starts inactive, and refs gains
        // the field "milk" pointing to /Walker/milk. Each piece begins with a comma, so it must
        // follow an existing entry: Head in the list of children, canCarry among the fields.
        std::string hands, refs;
        for (const char* f : fields) {
            hands += std::string(R"(, { "name": ")") + f + R"(", "active": false })";
            refs += std::string(R"(, ")") + f + R"(": "/Walker/)" + f + R"(")";
        }
        std::string text = std::string(R"({ "scene": "Test", "objects": [
          { "name": "Point", "tag": "Pickable",
            "components": [ { "type": "TriggerPoint", "objectType": ")") +
                           c.type + R"(" } ] },
          { "name": "Walker", "components": [ { "type": "Animator" },
            { "type": "CustomCharacterController", "canCarry": true)" +
                           refs + R"( } ], "children": [ { "name": "Head" })" + hands +
                           R"( ] } ] })";
        LoadTestScene(w, text);
        w.Step();
        GameObject* walker = w.FindByPath("/Walker");
        auto* controller = walker->GetComponent<CustomCharacterController>();
        // Takes the place of the walker touching the point, so the hand-over can be called
        // directly.
        controller->tempObject = w.FindByPath("/Point");
        controller->CheckForObjectToEnable();

        // The point disappears and the reference to it is cleared for every type, even for those
        // that give nothing.
        EXPECT_FALSE(w.FindByPath("/Point")->activeSelf()) << c.type;
        EXPECT_FALSE(controller->tempObject) << c.type;
        GameObject* held = controller->objectInHand.Get();
        if (*c.hand == 0) {
            EXPECT_EQ(held, nullptr) << c.type;
        } else {
            ASSERT_NE(held, nullptr) << c.type;
            EXPECT_EQ(held->name(), c.hand) << c.type;
            // All hand objects start inactive, so this shows that the chosen one was switched on.
            EXPECT_TRUE(held->activeSelf()) << c.type;
        }
        // canCarry is true in every case, so here the pose depends on the type alone.
        EXPECT_EQ(walker->GetComponent<Animator>()->GetBool("Carry"), c.carry) << c.type;
    }
}

// A hand object the scene left empty gives nothing, and the task's point still goes.
TEST_F(TasksTest, AnEmptyHandObjectGivesNothing) {
    // The controller has no goldBar set here. In the table above "gold" turns the carry pose on,
    // so Carry staying false shows that the pose depends on something really being held.
    Load(R"({ "scene": "Test", "objects": [
      { "name": "Point", "components": [ { "type": "TriggerPoint", "objectType": "gold" } ] },
      { "name": "Walker", "components": [ { "type": "Animator" },
        { "type": "CustomCharacterController", "canCarry": true } ] } ] })");
    auto* controller = At("/Walker").GetComponent<CustomCharacterController>();
    controller->tempObject = &At("/Point");
    controller->CheckForObjectToEnable();
    EXPECT_FALSE(At("/Point").activeSelf());
    EXPECT_FALSE(controller->objectInHand);
    EXPECT_FALSE(At("/Walker").GetComponent<Animator>()->GetBool("Carry"));
}
