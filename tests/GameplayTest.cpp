// The story level's flow where a table or a code-built scene says more than a scenario: how
// the roster places and shows each kind of entry, how the gameplay manager picks and switches
// players, how a level walks its objectives, how a combat objective moves on, and how
// cutscenes hand control back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "app/Registrations.h"
#include "characters/CustomCharacterController.h"
#include "characters/VaroControllerManager.h"
#include "engine/Content.h"
#include "engine/World.h"
#include "gameplay/GameConfiguration.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelController.h"
#include "gameplay/MyTimeLineController.h"
#include "gameplay/ObjecttiveController.h"
#include "hud/DestroyObject.h"
#include "kit/Kit.h"
#include "platform/Animation.h"
#include "platform/Physics.h"
#include "platform/Prefs.h"
#include "platform/Registry.h"
#include "platform/Rendering.h"
#include "platform/UI.h"

namespace {

using VaroControllerManager::CharacterType;
using VaroControllerManager::ControllerType;
using VaroControllerManager::PlayableCharacters;

// Positions go through float transforms, so the tests compare this distance with a small tolerance
// instead of asking for exact equality.
float Distance(const Vector3& a, const Vector3& b) {
    return glm::length(a - b);
}

// The fixture holds no world. Each test, and each row of a table, makes its own, so that nothing
// placed or stored in one row reaches the next. The component types are registered once, before
// the first scene text names them.
class GameplayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterAllTypes(); }

    static void Load(World& w, const std::string& text) { LoadTestScene(w, text); }
    static GameObject* At(World& w, const std::string& path) { return ObjectAt(w, path); }
};

// --- roster ------------------------------------------------------------------------------------

// One entry's objects, built the way its scheme expects them.
struct RosterRig {
    // These are plain pointers to objects of the World given to BuildEntry, so a RosterRig must
    // not be used after that World is gone.
    GameObject* character = nullptr;
    GameObject* rig = nullptr;
    // Null for the schemes other than RFPS.
    GameObject* body = nullptr;  // the first-person kit's body
    GameObject* button = nullptr;
    GameObject* cameraTarget = nullptr;
    // Null for an RCC entry, whose rig carries a CarCamera and no Camera. Tests that go through
    // several schemes have to check it.
    Camera* camera = nullptr;
    // Null unless the scheme is RCC.
    CarController* car = nullptr;
    PlayableCharacters entry;
};

// Builds the objects by controller alone. The character type is only stored in the entry, so a row
// can pair a scheme with a type that does not belong to it. startKinematic lets the caller start
// the body opposite to the state it expects.
RosterRig BuildEntry(World& w, ControllerType controller, CharacterType character,
                     bool startKinematic) {
    RosterRig r;
    // Starts inactive, so a character found active later must have been switched on by the entry.
    r.character = w.CreateObject("Character", nullptr, false);
    auto& body = PlaceIn<Rigidbody>(w, r.character);
    // Without gravity the body stays where placement puts it, and positions can be compared
    // exactly enough.
    body.useGravity = false;
    body.isKinematic = startKinematic;
    r.cameraTarget = w.CreateObject("Head", r.character);
    if (controller == ControllerType::RCC) {
        r.car = &PlaceIn<CarController>(w, r.character);
        // Starts disabled, so that finding it enabled proves placement did it.
        r.car->SetEnabled(false);
    }
    // The first-person rig is the camera object itself, next to the body under a common kit. It is
    // raised by 1.6 so that its own position differs from the body's, and a test can tell which of
    // the two was moved.
    if (controller == ControllerType::RFPS) {
        GameObject* kit = w.CreateObject("Kit", nullptr);
        r.body = w.CreateObject("Body", kit);
        r.rig = w.CreateObject("FpsCamera", kit, false);
        r.rig->transform().localPosition = {0, 1.6f, 0};
        r.camera = &PlaceIn<Camera>(w, r.rig);
        // Called on the kit because it is the root: the body and the camera are completed along
        // with it.
        w.FinishCreation(*kit);
    } else {
        r.rig = w.CreateObject("Rig", nullptr, false);
        // The remaining schemes share this branch. RCC gets a chase camera; TPC, and also none,
        // get a free-look rig with its camera two levels down, under a pivot.
        if (controller == ControllerType::RCC) {
            PlaceIn<CarCamera>(w, r.rig);
        } else {
            PlaceIn<FreeLookRig>(w, r.rig);
            GameObject* pivot = w.CreateObject("Pivot", r.rig);
            GameObject* holder = w.CreateObject("Camera", pivot);
            r.camera = &PlaceIn<Camera>(w, holder);
        }
        w.FinishCreation(*r.rig);
    }
    r.button = w.CreateObject("Button", nullptr, false);
    // Comes after the head and the components have been added, so that the finished character
    // already has them.
    w.FinishCreation(*r.character);
    w.FinishCreation(*r.button);
    // The entry is filled by hand, as scene loading would do from the keys of playableCharacters.
    // It starts out not placed; InitPlayer does that in the tests.
    r.entry.controllerType = controller;
    r.entry.characterType = character;
    r.entry.characterPrefab = r.character;
    r.entry.cameraRig = r.rig;
    r.entry.CameraTarget = &r.cameraTarget->transform();
    r.entry.characterControlButtons = {r.button};
    return r;
}

// Covers pairs that belong together and pairs that do not. A mismatched pair is still moved to the
// spawn point and activated, but its rig and buttons stay off, its camera gets nothing to follow
// and its body is left alone.
TEST_F(GameplayTest, PlacementWiresEachSchemeAsItsPairAsks) {
    // What the free-look rig must follow after placement: nothing, the character's own transform
    // or the separate target on its head.
    enum class Follow { Nothing, Character, CameraTarget };
    // Each body starts the other way round from what the wiring should leave; an untouched
    // one starts kinematic.
    enum class Body { Untouched, Dynamic, Kinematic };
    struct Case {
        const char* name;
        ControllerType controller;
        CharacterType character;
        Follow follow;
        bool rigActive, buttonsShown;
        Body body;
        bool carChased;
    };
    // Within TPC only Father is followed directly; Mother and BabySitter are followed through
    // their CameraTarget. Car types under TPC, on-foot types under RCC and anything but FPS under
    // RFPS count as mismatches.
    const std::vector<Case> cases = {
        {"TPC Father", ControllerType::TPC, CharacterType::Father, Follow::Character, true, true,
         Body::Dynamic, false},
        {"TPC Mother", ControllerType::TPC, CharacterType::Mother, Follow::CameraTarget, true, true,
         Body::Dynamic, false},
        {"TPC BabySitter", ControllerType::TPC, CharacterType::BabySitter, Follow::CameraTarget,
         true, true, Body::Dynamic, false},
        {"TPC none", ControllerType::TPC, CharacterType::none, Follow::Nothing, false, false,
         Body::Untouched, false},
        {"TPC with a car type", ControllerType::TPC, CharacterType::Ambulance, Follow::Nothing,
         false, false, Body::Untouched, false},
        {"TPC FPS", ControllerType::TPC, CharacterType::FPS, Follow::Nothing, false, false,
         Body::Untouched, false},
        {"RCC Player_Car", ControllerType::RCC, CharacterType::Player_Car, Follow::Nothing, true,
         true, Body::Dynamic, true},
        {"RCC none", ControllerType::RCC, CharacterType::none, Follow::Nothing, false, false,
         Body::Untouched, false},
        {"RCC on-foot type", ControllerType::RCC, CharacterType::Mother, Follow::Nothing, false,
         false, Body::Untouched, false},
        {"RFPS FPS", ControllerType::RFPS, CharacterType::FPS, Follow::Nothing, true, true,
         Body::Kinematic, false},
        {"RFPS Father", ControllerType::RFPS, CharacterType::Father, Follow::Nothing, false, false,
         Body::Untouched, false},
        {"none none", ControllerType::none, CharacterType::none, Follow::Nothing, false, false,
         Body::Untouched, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        // Only a row that expects Kinematic starts dynamic. A Dynamic row starts kinematic and has
        // to change, and an Untouched row starts kinematic and has to stay so.
        RosterRig r = BuildEntry(w, c.controller, c.character, c.body != Body::Kinematic);
        GameObject* spawn = GameObject::Create("Spawn");
        spawn->transform().localPosition = {5, 0, 7};
        // A quarter turn, so that the heading check below can tell a copied rotation from the
        // default one.
        spawn->transform().SetLocalEulerAngles({0, 90, 0});
        // Read before placement, because the first-person rig is expected to stay put while the
        // other rigs move to the spawn point.
        const Vector3 rigBefore = r.rig->transform().position();

        r.entry.InitPlayer(&spawn->transform());

        EXPECT_TRUE(r.entry.initialized());
        EXPECT_TRUE(r.character->activeSelf());
        EXPECT_LT(Distance(r.character->transform().position(), Vector3{5, 0, 7}), 1e-4f);
        EXPECT_NEAR(r.character->transform().eulerAngles().y, 90, 1e-2f);
        // In first person the kit's body goes to the spawn point along with the character. The
        // camera keeps its world position, which also shows that the kit above them both was not
        // moved.
        if (c.controller == ControllerType::RFPS) {
            EXPECT_LT(Distance(r.body->transform().position(), Vector3{5, 0, 7}), 1e-4f);
            EXPECT_LT(Distance(r.rig->transform().position(), rigBefore), 1e-4f);
        } else {
            EXPECT_LT(Distance(r.rig->transform().position(), Vector3{5, 0, 7}), 1e-4f);
        }
        EXPECT_EQ(r.rig->activeSelf(), c.rigActive);
        EXPECT_EQ(r.button->activeSelf(), c.buttonsShown);
        // Untouched and Kinematic both end kinematic, the first because nothing changed it and the
        // second because placement did. Their different starting states are what separates them.
        EXPECT_EQ(r.character->GetComponent<Rigidbody>()->isKinematic, c.body != Body::Dynamic);
        // Present for the TPC rows and for the none row, since BuildEntry gives both the same rig.
        // For the mismatched pairs the expected target is null.
        if (auto* freeLook = r.rig->GetComponent<FreeLookRig>()) {
            Transform* expected = c.follow == Follow::Character      ? &r.character->transform()
                                  : c.follow == Follow::CameraTarget ? &r.cameraTarget->transform()
                                                                     : nullptr;
            EXPECT_EQ(freeLook->follow.Get(), expected);
        }
        if (auto* chase = r.rig->GetComponent<CarCamera>()) {
            EXPECT_EQ(chase->playerCar.Get(), c.carChased ? r.car : nullptr);
        }
        // Holds for all RCC rows, including the two whose character type does not fit: the car is
        // enabled even when the chase camera is not given it.
        if (r.car != nullptr) {
            EXPECT_TRUE(r.car->enabled());
        }
    }
}

// ShowCharacter must do nothing until InitPlayer has run, in either direction. Showing may not
// switch anything on, and hiding may not switch off a rig that something else has turned on.
TEST_F(GameplayTest, ShowCharacterBeforePlacementLeavesTheSceneAsItWas) {
    World w;
    RosterRig r = BuildEntry(w, ControllerType::TPC, CharacterType::Father, true);
    r.entry.ShowCharacter(true);
    EXPECT_FALSE(r.character->activeSelf());
    EXPECT_FALSE(r.button->activeSelf());
    EXPECT_FALSE(r.rig->activeSelf());
    // Turned on by hand so that the hide call has something it could wrongly switch off.
    r.rig->SetActive(true);
    r.entry.ShowCharacter(false);
    EXPECT_TRUE(r.rig->activeSelf());
    EXPECT_TRUE(r.camera->enabled());
}

// A free-look rig stays active when its character is hidden and only its camera is disabled, while
// the car and first-person rigs are switched off as a whole. Showing must undo both ways of
// hiding.
TEST_F(GameplayTest, HidingKeepsAFreeLookRigButSwitchesOffOtherRigs) {
    struct Case {
        const char* name;
        ControllerType controller;
        CharacterType character;
        bool rigStaysActive;
    };
    for (const Case& c :
         std::vector<Case>{{"third person", ControllerType::TPC, CharacterType::Mother, true},
                           {"car", ControllerType::RCC, CharacterType::Ambulance, false},
                           {"first person", ControllerType::RFPS, CharacterType::FPS, false}}) {
        SCOPED_TRACE(c.name);
        World w;
        RosterRig r = BuildEntry(w, c.controller, c.character, false);
        GameObject* spawn = GameObject::Create("Spawn");
        // Placement has to come first, since ShowCharacter has no effect on an entry that is not
        // yet initialised. The spawn point's position does not matter here.
        r.entry.InitPlayer(&spawn->transform());

        r.entry.ShowCharacter(false);
        EXPECT_FALSE(r.character->activeSelf());
        EXPECT_FALSE(r.button->activeSelf());
        EXPECT_EQ(r.rig->activeSelf(), c.rigStaysActive);
        // For the other schemes the inactive rig already hides the view, so only the rig that
        // stays active needs its camera checked.
        if (c.rigStaysActive) {
            EXPECT_FALSE(r.camera->enabled());
        }

        r.entry.ShowCharacter(true);
        EXPECT_TRUE(r.character->activeSelf());
        EXPECT_TRUE(r.button->activeSelf());
        EXPECT_TRUE(r.rig->activeSelf());
        // The car rig from BuildEntry has no Camera component.
        if (r.camera != nullptr) {
            EXPECT_TRUE(r.camera->enabled());
        }
    }
}

// The rows differ only in the name of the held object, so it is the name that decides whether the
// carry pose comes back: milk and Bear_toy bring it back, briefcase and goldBar do not.
TEST_F(GameplayTest, ShowingAgainRestoresTheCarryPoseOnlyForCarriedObjects) {
    struct Case {
        const char* held;
        bool carryAgain;
    };
    for (Case c : std::vector<Case>{
             {"milk", true}, {"Bear_toy", true}, {"briefcase", false}, {"goldBar", false}}) {
        SCOPED_TRACE(c.held);
        World w;
        RosterRig r = BuildEntry(w, ControllerType::TPC, CharacterType::Mother, false);
        auto* animator = r.character->AddComponent<Animator>();
        auto* hands = r.character->AddComponent<CustomCharacterController>();
        // Keeps PlayAnimation from switching the held object itself, so its active state should
        // not change in this test.
        hands->haveObjectinHand = false;
        GameObject* handObject = GameObject::Create(c.held);
        // As a child of the character the object disappears with it, while its own activeSelf
        // stays true. That is why the check at the end can expect true for all rows.
        handObject->transform().SetParent(&r.character->transform());
        hands->objectInHand = handObject;
        GameObject* spawn = GameObject::Create("Spawn");
        r.entry.InitPlayer(&spawn->transform());

        r.entry.ShowCharacter(false);
        // Still false after hiding, so a true value in the next check can only come from showing
        // the character again.
        EXPECT_FALSE(animator->GetBool("Carry"));
        r.entry.ShowCharacter(true);
        EXPECT_EQ(animator->GetBool("Carry"), c.carryAgain);
        EXPECT_TRUE(handObject->activeSelf());
        EXPECT_EQ(hands->objectInHand.Get(), handObject);
    }
}

// haveObjectinHand decides whether the Carry animation also switches the held object. The milk
// starts active and the calls run in order on the same character, so each check builds on the one
// before.
TEST_F(GameplayTest, CarryAnimationShowsTheHeldObjectOnlyWhereConfigured) {
    for (bool show : {true, false}) {
        SCOPED_TRACE(show ? "shows hand objects" : "leaves hand objects");
        World w;
        GameObject* character = GameObject::Create("Mother");
        auto* animator = character->AddComponent<Animator>();
        auto* hands = character->AddComponent<CustomCharacterController>();
        hands->haveObjectinHand = show;
        GameObject* milk = GameObject::Create("milk");
        hands->objectInHand = milk;

        // Ending Carry hides the milk when show is true and leaves it on when show is false, hence
        // the expected value of !show.
        hands->PlayAnimation(false, AnimTypeToPlay::Carry);
        EXPECT_FALSE(animator->GetBool("Carry"));
        EXPECT_EQ(milk->activeSelf(), !show);
        // Another animation started with true must not bring the milk back: only Carry is tied to
        // it.
        hands->PlayAnimation(true, AnimTypeToPlay::TaskUp);
        EXPECT_TRUE(animator->GetBool("TaskUp"));
        EXPECT_EQ(milk->activeSelf(), !show);
        // Talking is accepted as a request but leaves no animator flag of that name set.
        hands->PlayAnimation(true, AnimTypeToPlay::Talking);
        EXPECT_FALSE(animator->GetBool("Talking"));
    }
}

// --- switching players ---------------------------------------------------------------------

// Two third-person entries for the father, one for the mother and a car, none placed yet.
const char* kRosterScene = R"({"scene": "Roster", "objects": [
  {"name": "GameManager", "components": [{"type": "GameManager",
    "playableCharacters": [
      {"controllerType": "TPC", "characterType": "Father", "characterPrefab": "/FatherA",
       "cameraRig": "/RigA"},
      {"controllerType": "TPC", "characterType": "Father", "characterPrefab": "/FatherB",
       "cameraRig": "/RigB"},
      {"controllerType": "RCC", "characterType": "Ambulance", "characterPrefab": "/Ambulance",
       "cameraRig": "/CarRig"}],
    "currentPlayer": 0}]},
  {"name": "Markers", "components": [{"type": "NavigationMarkerSystem"}]},
  {"name": "FatherA", "active": false, "components": [{"type": "Rigidbody", "useGravity": false}]},
  {"name": "FatherB", "active": false, "components": [{"type": "Rigidbody", "useGravity": false}]},
  {"name": "Ambulance", "active": false, "components": [{"type": "Rigidbody", "useGravity": false},
                                                          {"type": "CarController"}]},
  {"name": "RigA", "active": false, "components": [{"type": "FreeLookRig"}],
   "children": [{"name": "Pivot", "children": [{"name": "Cam", "components": [{"type": "Camera"}]}]}]},
  {"name": "RigB", "active": false, "components": [{"type": "FreeLookRig"}],
   "children": [{"name": "Pivot", "children": [{"name": "Cam", "components": [{"type": "Camera"}]}]}]},
  {"name": "CarRig", "active": true, "components": [{"type": "CarCamera"}],
   "children": [{"name": "Lens", "children": [{"name": "Cam", "components": [{"type": "Camera"}]}]}]},
  {"name": "Spawn", "position": [3, 0, 4]}
]})";

// Both father entries answer the request, so both are placed and shown. The later one, at index 1,
// becomes the current player, and the markers must take their target and camera from it and not
// from the first match.
TEST_F(GameplayTest, DuplicatePairsLeaveTheLastOneCurrentAndRetargetTheMarkers) {
    World w;
    Load(w, kRosterScene);
    // One step lets the manager and the marker system start before the test uses them.
    w.Step();
    GameManager* gm = GameManager::instance.Get();
    ASSERT_NE(gm, nullptr);

    gm->ActivatePlayer(ControllerType::TPC, CharacterType::Father, &At(w, "/Spawn")->transform());

    EXPECT_EQ(gm->currentPlayerIndex(), 1);
    EXPECT_TRUE(At(w, "/FatherA")->activeSelf());
    EXPECT_TRUE(At(w, "/FatherB")->activeSelf());
    auto* markers = At(w, "/Markers")->GetComponent<NavigationMarkerSystem>();
    EXPECT_EQ(gm->navigationMarkerSystem.Get(), markers);
    EXPECT_EQ(markers->playerController.Get(), &At(w, "/FatherB")->transform());
    EXPECT_EQ(markers->playerCamera.Get(), At(w, "/RigB/Pivot/Cam")->GetComponent<Camera>());
    // Only the rigs of another scheme are switched off.
    EXPECT_TRUE(At(w, "/RigA")->activeSelf());
    // This rig is active in the scene text, so finding it off shows that activating a third-person
    // player switched off the car's camera.
    EXPECT_FALSE(At(w, "/CarRig")->activeSelf());
}

// The roster has an Ambulance but no Player_Car. The second request therefore hides the current
// player and finds nobody to put in its place, and the index still points at the hidden entry.
TEST_F(GameplayTest, ARequestNoEntryAnswersKeepsThePreviousPlayerHidden) {
    World w;
    Load(w, kRosterScene);
    w.Step();
    GameManager* gm = GameManager::instance.Get();
    ASSERT_NE(gm, nullptr);
    Transform& spawn = At(w, "/Spawn")->transform();
    gm->ActivatePlayer(ControllerType::RCC, CharacterType::Ambulance, &spawn);
    ASSERT_EQ(gm->currentPlayerIndex(), 2);
    // Nothing in the car request needs this rig. It is turned on so that the cleaning up of extra
    // cameras can be seen even when no entry matches.
    At(w, "/RigA")->SetActive(true);

    gm->ActivatePlayer(ControllerType::RCC, CharacterType::Player_Car, &spawn);

    EXPECT_EQ(gm->currentPlayerIndex(), 2);
    // The car was shown by the first request, so it is the second one that hid it, together with
    // its rig.
    EXPECT_FALSE(At(w, "/Ambulance")->activeSelf());
    EXPECT_FALSE(At(w, "/CarRig")->activeSelf());
    EXPECT_FALSE(At(w, "/RigA")->activeSelf());  // DisableExtraCamera still ran
}

// The roster has three entries, so 0 to 2 are read back unchanged. Both 3, one past the end, and
// negative values such as -7 read as -1, and currentPlayer is then null.
TEST_F(GameplayTest, CurrentPlayerIndexOutsideTheRosterMeansNone) {
    struct Case {
        int index;
        int read;
    };
    for (Case c : std::vector<Case>{{0, 0}, {2, 2}, {3, -1}, {-1, -1}, {-7, -1}}) {
        SCOPED_TRACE(c.index);
        World w;
        Load(w, kRosterScene);
        GameManager* gm = GameManager::instance.Get();
        ASSERT_NE(gm, nullptr);
        // Takes any number without complaint; the range is applied when the index is read.
        gm->SetCurrentPlayer(c.index);
        EXPECT_EQ(gm->currentPlayerIndex(), c.read);
        EXPECT_EQ(gm->currentPlayer() != nullptr, c.read >= 0);
        // Showing no player must not touch the roster.
        gm->ShowCurrentPlayer(true);
        gm->ShowCurrentPlayer(false);
        gm->DisableExtraCamera();
    }
}

// --- level flow ------------------------------------------------------------------------------

// What a flow test varies in its scene.
struct SceneOptions {
    // Each setter returns the object itself so that calls can be chained on a temporary. The keys
    // are pasted directly after the value of objectString, so the text has to begin with a comma.
    SceneOptions& Level(std::string keys) {
        level = std::move(keys);
        return *this;
    }
    // Pasted into the levels list right after its first path, so this text has to begin with a
    // comma too.
    SceneOptions& MoreLevels(std::string entries) {
        moreLevels = std::move(entries);
        return *this;
    }
    SceneOptions& Hud() {
        hud = true;
        return *this;
    }
    // An empty path leaves the key out of the scene altogether instead of writing an empty value.
    SceneOptions& CompleteCutscene(std::string path) {
        completeCutscene = std::move(path);
        return *this;
    }

    std::string level;       // more keys of the first level's controller
    std::string moreLevels;  // more entries of the manager's levels
    bool hud = false;        // a HUD and a camera brain (the objective panel then pauses)
    std::string completeCutscene = "/Levels/Level1/Complete";  // empty: none
};

// A gameplay scene with two roster entries, a level whose objectives the options pick, and
// cutscenes that a level can name.
std::string LevelScene(const SceneOptions& o) {
    // Both HUD pieces are put in front of further JSON and therefore end with a comma. When the
    // HUD is off they are empty, and the text around them is valid as it stands.
    const std::string hudKeys =
        o.hud ? R"("uiController": "/Canvas", "cineCamera": "/CineCam",)" : "";
    const std::string hudObjects = o.hud ? R"(
  {"name": "Canvas", "components": [{"type": "UiController",
    "PlayerControlsObj": "/Canvas/Controls", "ObjectivePanel": "/Canvas/ObjectivePanel",
    "OkBtn": "/Canvas/ObjectivePanel/OkBtn", "ObjectiveString": "/Canvas/ObjectivePanel/Text",
    "GameCompletePanel": "/Canvas/Complete"}],
   "children": [
    {"name": "Controls", "active": false},
    {"name": "ObjectivePanel", "active": false, "children": [
      {"name": "OkBtn", "components": [{"type": "Button"}]},
      {"name": "Text", "components": [{"type": "Text"}]}]},
    {"name": "Complete", "active": false}]},
  {"name": "CineCam", "components": [{"type": "CameraBrain"}]},)"
                                         : "";
    // Ends with a comma because objectString follows in every scene.
    const std::string complete =
        o.completeCutscene.empty() ? ""
                                   : R"("LevelCompleteCutScene": ")" + o.completeCutscene + R"(",)";
    // Level1 and its children start inactive, so a test sees exactly what the level switches on.
    // Complete is a plain object without a timeline controller, Intro lasts 3 seconds and Final 5,
    // and the waits in the cutscene tests are built on these lengths. Twice lists E1 two times on
    // purpose.
    return R"({"scene": "Flow", "objects": [
  {"name": "GameManager", "components": [{"type": "GameManager", )" +
           hudKeys + R"(
    "levels": ["/Levels/Level1")" +
           o.moreLevels + R"(],
    "playableCharacters": [
      {"controllerType": "TPC", "characterType": "Father", "characterPrefab": "/Father",
       "cameraRig": "/FatherRig"},
      {"controllerType": "TPC", "characterType": "Mother", "characterPrefab": "/Mother",
       "cameraRig": "/MotherRig", "CameraTarget": "/Mother/Head"}],
    "currentPlayer": 0}]},)" +
           hudObjects + R"(
  {"name": "Father", "active": false, "components": [
    {"type": "Rigidbody", "useGravity": false}, {"type": "CustomCharacterController"}]},
  {"name": "Mother", "active": false, "components": [
    {"type": "Rigidbody", "useGravity": false}, {"type": "CustomCharacterController"}],
   "children": [{"name": "Head"}]},
  {"name": "FatherRig", "active": false, "components": [{"type": "FreeLookRig"}]},
  {"name": "MotherRig", "active": false, "components": [{"type": "FreeLookRig"}]},
  {"name": "Spawn", "position": [1, 0, 2]},
  {"name": "Spawn2", "position": [8, 0, 9]},
  {"name": "Enemies", "children": [{"name": "E1"}, {"name": "E2"}, {"name": "E3"}]},
  {"name": "Levels", "children": [
    {"name": "Level1", "active": false, "components": [{"type": "LevelController",
      "startingControllerType": "TPC", "startingCharacterType": "Father",
      "playerSpawnPos": "/Spawn", )" +
           complete + R"(
      "objectString": "Help the family")" +
           o.level + R"(}],
     "children": [
      {"name": "Walk", "active": false, "components": [{"type": "ObjecttiveController"}]},
      {"name": "Switch", "active": false, "components": [{"type": "ObjecttiveController",
        "ChangerPlayerController": true, "controllerType": "TPC", "characterType": "Mother",
        "spawnPosition": "/Spawn2"}]},
      {"name": "Again", "active": false, "components": [{"type": "ObjecttiveController"}]},
      {"name": "Combat", "active": false, "components": [{"type": "ObjecttiveController",
        "hasEnemies": true, "Enemies": ["/Enemies/E1", "/Enemies/E2", "/Enemies/E3"]}]},
      {"name": "Twice", "active": false, "components": [{"type": "ObjecttiveController",
        "hasEnemies": true, "Enemies": ["/Enemies/E1", "/Enemies/E1"]}]},
      {"name": "Complete", "active": false},
      {"name": "Intro", "active": false, "components": [{"type": "MyTimeLineController",
        "cutScene": "/Levels/Level1/Intro", "timeline": {"duration": 3},
        "skipBtn": "/Levels/Level1/Intro/Skip"}],
       "children": [{"name": "Skip", "components": [{"type": "Button"}]}]},
      {"name": "Final", "active": false, "components": [{"type": "MyTimeLineController",
        "cutScene": "/Levels/Level1/Final", "timeline": {"duration": 5}, "isFinalCutscene": true,
        "skipBtn": "/Levels/Level1/Final/Skip"}],
       "children": [{"name": "Skip", "components": [{"type": "Button"}]}]}]},
    {"name": "Level2", "active": false, "components": [{"type": "LevelController"}]}]}
]})";
}

// Begins with a comma because it is pasted after another key. The middle objective hands over to
// the mother at Spawn2; the ones around it keep whoever is playing.
const char* kThreeObjectives = R"(,
      "isTaskBasedLevel": true,
      "objectivesForThisLevel": ["/Levels/Level1/Walk", "/Levels/Level1/Switch",
                                 "/Levels/Level1/Again"],
      "ObjectivesDescription": ["Walk to the car", "Now the mother", "Walk again"])";

// Both pointers are null when the scene gave no manager or no level, so tests assert on the one
// they need before using it.
struct Flow {
    GameManager* gm = nullptr;
    LevelController* level = nullptr;
};

// Runs the single step in which the manager starts and picks its level, so stored preferences have
// to be set before this call. It does not call Init on the level.
Flow StartLevel(World& w) {
    w.Step();
    Flow f;
    f.gm = GameManager::instance.Get();
    f.level = f.gm != nullptr ? f.gm->currentLevelController.Get() : nullptr;
    return f;
}

// Follows one level from its first objective to completion and then asks once more. The scene has
// no HUD, so no panel holds up the flow and Init can be called directly.
TEST_F(GameplayTest, ObjectivesRunOneAtATimeAndTheLevelCompletesOnce) {
    World w;
    Load(w, LevelScene(SceneOptions().Level(kThreeObjectives)));
    Flow f = StartLevel(w);
    ASSERT_NE(f.level, nullptr);
    GameObject* walk = At(w, "/Levels/Level1/Walk");
    GameObject* change = At(w, "/Levels/Level1/Switch");
    GameObject* again = At(w, "/Levels/Level1/Again");
    GameObject* complete = At(w, "/Levels/Level1/Complete");

    f.level->Init();
    EXPECT_EQ(f.level->currentObjective, 0);
    EXPECT_EQ(f.level->currentObjectiveController.Get(),
              walk->GetComponent<ObjecttiveController>());
    EXPECT_TRUE(walk->activeSelf());
    EXPECT_FALSE(change->activeSelf());
    EXPECT_EQ(f.gm->currentPlayerIndex(), 0);
    EXPECT_TRUE(At(w, "/Father")->activeSelf());
    // The father stands at Spawn, the level's own starting point, not at the world's origin.
    EXPECT_LT(Distance(At(w, "/Father")->transform().position(), Vector3{1, 0, 2}), 1e-4f);

    // Ends the current objective and starts the next one: Walk goes off, Switch comes on.
    f.level->CheckForObjectives();
    EXPECT_EQ(f.level->currentObjective, 1);
    EXPECT_FALSE(walk->activeSelf());
    EXPECT_TRUE(change->activeSelf());
    // The objective is active at once, but the player changes about half a second later: still the
    // father after 0.4 seconds, the mother after 0.6.
    w.RunSeconds(0.4);
    EXPECT_EQ(f.gm->currentPlayerIndex(), 0);
    w.RunSeconds(0.2);
    EXPECT_EQ(f.gm->currentPlayerIndex(), 1);
    EXPECT_FALSE(At(w, "/Father")->activeSelf());
    EXPECT_TRUE(At(w, "/Mother")->activeSelf());
    EXPECT_LT(Distance(At(w, "/Mother")->transform().position(), Vector3{8, 0, 9}), 1e-4f);
    // The mother is followed through her CameraTarget, here her head.
    EXPECT_EQ(At(w, "/MotherRig")->GetComponent<FreeLookRig>()->follow.Get(),
              &At(w, "/Mother/Head")->transform());

    f.level->CheckForObjectives();
    EXPECT_TRUE(again->activeSelf());
    EXPECT_FALSE(complete->activeSelf());
    f.level->CheckForObjectives();
    // After the last objective the index equals their number: 3, one past the last valid index of
    // 2.
    EXPECT_EQ(f.level->currentObjective, 3);
    EXPECT_FALSE(again->activeSelf());
    EXPECT_TRUE(complete->activeSelf());
    EXPECT_FALSE(At(w, "/Mother")->activeSelf());
    // Completing the level pays 500 coins and stores the next level's index, 0 + 1.
    EXPECT_EQ(PlayerPrefs::GetInt(GameConfiguration::CoinsKey), 500);
    EXPECT_EQ(PlayerPrefs::GetInt(GameConfiguration::SelectedLevelKey), 1);

    // Switched off by hand, so that a second completion would be seen turning it on again. The
    // further call must leave the index, the cutscene and the stored level as they are.
    complete->SetActive(false);
    f.level->CheckForObjectives();
    EXPECT_EQ(f.level->currentObjective, 3);
    EXPECT_FALSE(complete->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt(GameConfiguration::SelectedLevelKey), 1);
}

// Two levels that have nothing to walk through. A task-based level with an empty list completes
// during Init; a level that is not task based does not complete here, even though it lists an
// objective.
TEST_F(GameplayTest, LevelsWithoutSequencedObjectives) {
    struct Case {
        const char* name;
        const char* level;
        bool completesOnInit;
    };
    for (Case c :
         std::vector<Case>{{"task based, no objectives", R"(, "isTaskBasedLevel": true)", true},
                           {"not task based", R"(, "isTaskBasedLevel": false,
                "objectivesForThisLevel": ["/Levels/Level1/Walk"])",
                            false}}) {
        SCOPED_TRACE(c.name);
        World w;
        Load(w, LevelScene(SceneOptions().Level(c.level)));
        Flow f = StartLevel(w);
        ASSERT_NE(f.level, nullptr);
        f.level->Init();
        EXPECT_EQ(At(w, "/Levels/Level1/Complete")->activeSelf(), c.completesOnInit);
        EXPECT_TRUE(At(w, "/Father")->activeSelf());
        // The extra call must change nothing in either row. The index stays at 0 because there was
        // no sequence to advance.
        f.level->CheckForObjectives();
        EXPECT_EQ(f.level->currentObjective, 0);
        EXPECT_EQ(At(w, "/Levels/Level1/Complete")->activeSelf(), c.completesOnInit);
        // The second row expects 0 although the first stored 1, so stored values must not pass
        // from one World to the next.
        EXPECT_EQ(PlayerPrefs::GetInt(GameConfiguration::SelectedLevelKey),
                  c.completesOnInit ? 1 : 0);
    }
}

// Two objectives share a single description. The second panel must open empty and not keep the
// first objective's text.
TEST_F(GameplayTest, AnObjectiveWithoutItsTextShowsAnEmptyPanel) {
    World w;
    Load(w, LevelScene(SceneOptions().Hud().Level(R"(,
      "isTaskBasedLevel": true,
      "objectivesForThisLevel": ["/Levels/Level1/Walk", "/Levels/Level1/Again"],
      "ObjectivesDescription": ["Walk to the car"])")));
    Flow f = StartLevel(w);
    ASSERT_NE(f.level, nullptr);
    auto* shown = At(w, "/Canvas/ObjectivePanel/Text")->GetComponent<Text>();
    auto* ok = At(w, "/Canvas/ObjectivePanel/OkBtn")->GetComponent<Button>();
    // Before Init the panel already shows the level's own objectString, which has to be confirmed
    // first.
    EXPECT_EQ(shown->text, "Help the family");
    w.RunSeconds(1.2);
    // Click returns whether the press was accepted, so a button that is not ready stops the test
    // here and not at a confusing later check.
    ASSERT_TRUE(ok->Click());

    f.level->Init();
    // The objective's text arrives with a short delay, so the test waits 0.6 seconds before
    // reading it.
    w.RunSeconds(0.6);
    EXPECT_EQ(shown->text, "Walk to the car");
    w.RunSeconds(1.2);
    ASSERT_TRUE(ok->Click());

    f.level->CheckForObjectives();
    w.RunSeconds(0.6);
    EXPECT_TRUE(At(w, "/Canvas/ObjectivePanel")->activeSelf());
    EXPECT_EQ(shown->text, "");
    EXPECT_EQ(f.level->LoadDescription(), "");
    // At least one line and not exactly one, because both the panel and the direct call to
    // LoadDescription above ask for the missing text.
    EXPECT_GE(LogLinesContaining(w, "ObjectivesDescription has no text for objective 1"), 1);
    // The missing text must not hold back the objective itself.
    EXPECT_TRUE(At(w, "/Levels/Level1/Again")->activeSelf());
}

// With two levels only 0 and 1 are valid. The value 2 is just past the end, and it starts level 0
// like 9 and -3 do.
TEST_F(GameplayTest, TheStoredLevelPicksTheLevelAndOutOfRangeStartsLevelZero) {
    struct Case {
        int stored;
        int level;
    };
    for (Case c : std::vector<Case>{{0, 0}, {1, 1}, {2, 0}, {9, 0}, {-3, 0}}) {
        SCOPED_TRACE(c.stored);
        World w;
        // Stored before the scene loads, because the manager reads it when it starts.
        PlayerPrefs::SetInt(GameConfiguration::SelectedLevelKey, c.stored);
        Load(w, LevelScene(SceneOptions().MoreLevels(R"(, "/Levels/Level2")")));
        Flow f = StartLevel(w);
        ASSERT_NE(f.gm, nullptr);
        EXPECT_EQ(f.gm->currentLevel, c.level);
        EXPECT_EQ(At(w, "/Levels/Level1")->activeSelf(), c.level == 0);
        EXPECT_EQ(At(w, "/Levels/Level2")->activeSelf(), c.level == 1);
        // The manager's current controller must belong to the level that was switched on.
        EXPECT_EQ(f.level, At(w, c.level == 0 ? "/Levels/Level1" : "/Levels/Level2")
                               ->GetComponent<LevelController>());
    }
}

// Progress becomes the larger of the stored value and the current level plus one, but at most 3,
// the last index of four levels. Completed 1 on level 1 gives 2; completed 2 on level 0 stays 2;
// completed 0 on level 3 would give 4 and is held at 3.
TEST_F(GameplayTest, StoredProgressOnlyRisesAndStopsAtTheLastLevel) {
    struct Case {
        int completed;
        int selected;
        int level;
        int progress;
    };
    // Four levels; a stored selection past them starts level 0.
    for (Case c : std::vector<Case>{{0, 0, 0, 1},
                                    {1, 1, 1, 2},
                                    {2, 9, 0, 2},
                                    {2, 0, 0, 2},
                                    {0, 3, 3, 3},
                                    {2, 3, 3, 3},
                                    {3, 3, 3, 3}}) {
        SCOPED_TRACE(testing::Message()
                     << "completed " << c.completed << ", selected " << c.selected);
        World w;
        PlayerPrefs::SetInt(GameConfiguration::FPSCompletedLevelsKey, c.completed);
        PlayerPrefs::SetInt(GameConfiguration::SelectedLevelKey, c.selected);
        // The same object is listed three times to reach four entries. That is enough here, since
        // only the index of the current level is checked.
        Load(w, LevelScene(SceneOptions().MoreLevels(
                    R"(, "/Levels/Level2", "/Levels/Level2", "/Levels/Level2")")));
        Flow f = StartLevel(w);
        ASSERT_NE(f.gm, nullptr);
        EXPECT_EQ(f.gm->currentLevel, c.level);
        f.gm->FPSLevelComplete();
        EXPECT_EQ(PlayerPrefs::GetInt(GameConfiguration::FPSCompletedLevelsKey), c.progress);
        // Unlike the progress, the selected level is not limited: finishing level 3 stores 4, and
        // a value past the last level starts level 0 next time.
        EXPECT_EQ(PlayerPrefs::GetInt(GameConfiguration::SelectedLevelKey), c.level + 1);
    }
}

// --- combat objectives ------------------------------------------------------------------------

TEST_F(GameplayTest, ACombatObjectiveMovesOnOnce3SecondsAfterAReportedKill) {
    // destroyedUnreported names the enemies removed without a call to EnemyKilled.
    struct Case {
        const char* name;
        const char* objective;
        std::vector<const char*> destroyedUnreported;
    };
    for (const Case& c : std::vector<Case>{
             {"two enemies destroyed unreported", "Combat", {"/Enemies/E2", "/Enemies/E3"}},
             {"one enemy listed twice", "Twice", {}}}) {
        SCOPED_TRACE(c.name);
        World w;
        // Two more objectives follow the combat one. If the level moved on twice, the index would
        // reach 2, which a list with a single successor could not show as clearly.
        const std::string objectives = std::string(R"(,
          "isTaskBasedLevel": true,
          "objectivesForThisLevel": ["/Levels/Level1/)") +
                                       c.objective +
                                       R"(", "/Levels/Level1/Walk", "/Levels/Level1/Again"])";
        Load(w, LevelScene(SceneOptions().Level(objectives)));
        Flow f = StartLevel(w);
        ASSERT_NE(f.level, nullptr);
        f.level->Init();
        w.Step();
        auto* combat = At(w, std::string("/Levels/Level1/") + c.objective)
                           ->GetComponent<ObjecttiveController>();
        // Counts list entries, not distinct enemies: Combat has three, so 2 + 1; Twice has the
        // same enemy in two entries, so 2 + 0.
        EXPECT_EQ(combat->totalNumOfEnemies, 2 + int(!c.destroyedUnreported.empty()));

        for (const char* path : c.destroyedUnreported) w.DestroyNow(*At(w, path));
        // Longer than the 3 second delay, so an objective that reacted to the destroyed enemies
        // alone would already have moved on.
        w.RunSeconds(4);
        EXPECT_EQ(f.level->currentObjective, 0);

        // This one report is enough in both rows. In Combat the other two enemies no longer exist,
        // and in Twice it settles both entries of E1.
        combat->EnemyKilled(At(w, "/Enemies/E1"));
        // The two waits enclose the delay: nothing after 2.9 seconds, moved on after 3.1.
        w.RunSeconds(2.9);
        EXPECT_EQ(f.level->currentObjective, 0);
        w.RunSeconds(0.2);
        EXPECT_EQ(f.level->currentObjective, 1);
        // Leaves time for a second, delayed advance to show itself. The index has to remain 1.
        w.RunSeconds(5);
        EXPECT_EQ(f.level->currentObjective, 1);
    }
}

// --- cutscenes -------------------------------------------------------------------------------

// Loads a scene with the HUD and confirms the level's objective text, as the player would.
Flow ConfirmLevel(World& w, const std::string& scene) {
    // Loads the text directly and turns each content error into a test failure with its message.
    std::vector<ContentError> errors = w.content().LoadSceneText(w, scene, "test.json");
    for (const ContentError& e : errors) ADD_FAILURE() << e.ToString();
    Flow f = StartLevel(w);
    w.RunSeconds(1.2);
    GameObject* ok = w.FindByPath("/Canvas/ObjectivePanel/OkBtn");
    // EXPECT is used because GoogleTest's ASSERT macros only work in functions that return void,
    // and this one returns the flow. Callers check its pointers themselves.
    EXPECT_TRUE(ok != nullptr && ok->GetComponent<Button>()->Click());
    return f;
}

// The level is initialised when the intro ends, and both ways of ending must do this exactly once.
// The third row checks that a cutscene with its own camera brain leaves the shared one off.
TEST_F(GameplayTest, TheIntroInitialisesTheLevelOnceWhetherItRunsOutOrIsSkipped) {
    struct Case {
        const char* name;
        bool skip;
        bool ownBrain;
    };
    for (Case c : std::vector<Case>{{"runs out", false, false},
                                    {"skipped", true, false},
                                    {"own camera brain", false, true}}) {
        SCOPED_TRACE(c.name);
        World w;
        const std::string level =
            std::string(kThreeObjectives) + R"(, "IntroCutSceneObj": "/Levels/Level1/Intro")";
        Load(w, LevelScene(SceneOptions().Hud().Level(level)));
        // Changed after loading but before the first step, so the value is in place before the
        // intro plays.
        At(w, "/Levels/Level1/Intro")->GetComponent<MyTimeLineController>()->hasOwnCameraBrain =
            c.ownBrain;
        Flow f = StartLevel(w);
        ASSERT_NE(f.level, nullptr);
        GameObject* intro = At(w, "/Levels/Level1/Intro");
        GameObject* brain = At(w, "/CineCam");
        GameObject* walk = At(w, "/Levels/Level1/Walk");
        Button* ok = At(w, "/Canvas/ObjectivePanel/OkBtn")->GetComponent<Button>();
        EXPECT_FALSE(brain->activeSelf());
        w.RunSeconds(1.2);
        ASSERT_TRUE(ok->Click());
        EXPECT_TRUE(intro->activeSelf());

        w.Step();
        // The shared camera brain is on during the cutscene, unless the cutscene brings its own.
        EXPECT_EQ(brain->activeSelf(), !c.ownBrain);
        EXPECT_TRUE(f.level->isTimelinePlaying);
        // Objectives must wait until the cutscene is over.
        EXPECT_FALSE(walk->activeSelf());
        if (c.skip) {
            ASSERT_TRUE(At(w, "/Levels/Level1/Intro/Skip")->GetComponent<Button>()->Click());
        } else {
            // The intro lasts 3 seconds. It is still running after 2.8 and has ended after 3.1.
            w.RunSeconds(2.8);
            EXPECT_FALSE(f.gm->isInitLevel);
            w.RunSeconds(0.3);
        }
        EXPECT_TRUE(f.gm->isInitLevel);
        EXPECT_FALSE(intro->activeSelf());
        EXPECT_FALSE(brain->activeSelf());
        EXPECT_FALSE(f.level->isTimelinePlaying);
        EXPECT_TRUE(walk->activeSelf());
        EXPECT_TRUE(At(w, "/Father")->activeSelf());

        // A second initialisation would bring the first objective back.
        w.RunSeconds(1.8);
        // Confirms the panel of the first objective, which Init opened. Then the level moves on to
        // the second one.
        ASSERT_TRUE(ok->Click());
        f.level->CheckForObjectives();
        // Longer than the whole intro, so in the skipped row an end of the timeline that was still
        // pending would fall within this wait and reset the index to 0.
        w.RunSeconds(4);
        EXPECT_EQ(f.level->currentObjective, 1);
        EXPECT_FALSE(walk->activeSelf());
    }
}

// Once a running cutscene has been switched off, neither its skip nor the rest of its running time
// may initialise the level.
TEST_F(GameplayTest, ACutsceneCutShortIgnoresItsSkip) {
    struct Case {
        const char* name;
        const char* switchedOff;
    };
    for (Case c : std::vector<Case>{{"its level switched off", "/Levels/Level1"},
                                    {"its object switched off", "/Levels/Level1/Intro"}}) {
        SCOPED_TRACE(c.name);
        World w;
        const std::string level =
            std::string(kThreeObjectives) + R"(, "IntroCutSceneObj": "/Levels/Level1/Intro")";
        Flow f = ConfirmLevel(w, LevelScene(SceneOptions().Hud().Level(level)));
        ASSERT_NE(f.level, nullptr);
        w.Step();
        EXPECT_TRUE(f.level->isTimelinePlaying);
        auto* intro = At(w, "/Levels/Level1/Intro")->GetComponent<MyTimeLineController>();

        // Switching off the level makes the intro inactive through its parent while its own flag
        // stays on. The other row switches off the intro itself. Both must count as cut short.
        At(w, c.switchedOff)->SetActive(false);
        // Called directly, because a press through the button would also depend on the button
        // being active.
        intro->OnSkipBtnClick();
        // Long enough for the 3 second timeline to have run out if it were still counting.
        w.RunSeconds(4);
        EXPECT_FALSE(f.gm->isInitLevel);
        EXPECT_FALSE(At(w, "/Levels/Level1/Walk")->activeSelf());
        EXPECT_FALSE(At(w, "/Father")->activeSelf());
        EXPECT_FALSE(At(w, "/Canvas/Controls")->activeSelf());
        // The camera brain was turned on for the cutscene and has to be released even though the
        // cutscene did not end normally.
        EXPECT_FALSE(At(w, "/CineCam")->activeSelf());
    }
}

// The time to the panel depends on how the level ends: 1 second after a final cutscene, counted
// from its skip or from its full 5 seconds, which makes 6, and a fixed 2 seconds when no timeline
// controller can report an end.
TEST_F(GameplayTest, TheCompletionPanelFollowsTheLevelCompleteCutscene) {
    struct Case {
        const char* name;
        const char* cutscene;
        bool skip;
        double panelAfter;
    };
    for (Case c :
         std::vector<Case>{{"final cutscene skipped", "/Levels/Level1/Final", true, 1},
                           {"final cutscene runs out", "/Levels/Level1/Final", false, 6},
                           {"cutscene without a controller", "/Levels/Level1/Complete", false, 2},
                           {"no LevelCompleteCutScene", "", false, 2}}) {
        SCOPED_TRACE(c.name);
        World w;
        Flow f = ConfirmLevel(w, LevelScene(SceneOptions().Hud().CompleteCutscene(c.cutscene)));
        ASSERT_NE(f.gm, nullptr);
        f.gm->isInitLevel = true;
        GameObject* panel = At(w, "/Canvas/Complete");

        f.gm->CheckForLevelComplete();
        w.Step();
        if (c.skip) {
            ASSERT_TRUE(At(w, "/Levels/Level1/Final/Skip")->GetComponent<Button>()->Click());
        }
        // Checks 0.15 seconds either side of the expected moment. For the cutscene that runs out
        // the panel is still off at 5.85 seconds and on at 6.15.
        w.RunSeconds(c.panelAfter - 0.15);
        EXPECT_FALSE(panel->activeSelf());
        w.RunSeconds(0.3);
        EXPECT_TRUE(panel->activeSelf());
        // The warning belongs only to the row with no cutscene at all. An object without a
        // controller is accepted silently.
        EXPECT_EQ(LogLinesContaining(w, "has no LevelCompleteCutScene"),
                  std::string(c.cutscene).empty() ? 1 : 0);

        // The level is already complete, so reporting it again must not pay the 500 coins a second
        // time.
        f.gm->FPSLevelComplete();
        EXPECT_EQ(PlayerPrefs::GetInt(GameConfiguration::CoinsKey), 500);
    }
}

// An object tagged Cutscene outlives its destroyTime of 1 second by about one more, and by the
// time it is gone the player and the controls are back. An untagged object just goes after 1
// second and brings nothing back.
TEST_F(GameplayTest, ACutsceneObjectHandsItselfToTheManagerInsteadOfVanishing) {
    struct Case {
        const char* tag;
        bool playerShown;
        double goneAfter;
    };
    for (Case c : std::vector<Case>{{"Cutscene", true, 2}, {"Untagged", false, 1}}) {
        SCOPED_TRACE(c.tag);
        World w;
        Flow f = ConfirmLevel(w, LevelScene(SceneOptions().Hud()));
        ASSERT_NE(f.gm, nullptr);
        // Gives the manager a placed player, because an entry that was not placed could not be
        // shown again later.
        f.gm->ActivatePlayer(ControllerType::TPC, CharacterType::Father,
                             &At(w, "/Spawn")->transform());
        w.RunSeconds(0.6);
        // Player and controls are hidden by hand, as during a cutscene. Finding them on at the end
        // then proves that control was handed back.
        f.gm->ShowCurrentPlayer(false);
        At(w, "/Canvas/Controls")->SetActive(false);

        GameObject* clip = w.CreateObject("Clip", nullptr);
        clip->SetTag(c.tag);
        // Set before FinishCreation so that the component starts with this time.
        PlaceIn<DestroyObject>(w, clip).destroyTime = 1;
        w.FinishCreation(*clip);
        // A Ref turns false once its object is destroyed, so it can be tested afterwards. The
        // plain clip pointer could not.
        Ref<GameObject> watched = clip;

        // The object must still exist 0.15 seconds before the expected time and be gone 0.15
        // seconds after it: 1.85 and 2.15 for the tagged one.
        w.RunSeconds(c.goneAfter - 0.15);
        EXPECT_TRUE(watched);
        w.RunSeconds(0.3);
        EXPECT_FALSE(watched);
        EXPECT_EQ(At(w, "/Father")->activeSelf(), c.playerShown);
        EXPECT_EQ(At(w, "/Canvas/Controls")->activeSelf(), c.playerShown);
    }
}

}  // namespace
