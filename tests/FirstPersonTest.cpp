// The first-person levels' behaviours in worlds built in code: the baby-care steps row by row,
// two handlers on one press, the first controller keeping its slot, and the driver's pins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "app/Registrations.h"
#include "characters/DriverAnimation.h"
#include "characters/FPS_PlayerController.h"
#include "engine/World.h"
#include "platform/Animation.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/UI.h"
#include "world/Objective_Handler.h"

namespace {

// Objects are put together first and completed with FinishCreation on their root last, so a
// component's fields are already filled in when its creation ends.
class FirstPersonTest : public WorldTest {
protected:
    static void SetUpTestSuite() { RegisterAllTypes(); }

    // A first-person view with every hand model (only the empty hand shown), a cross-hair and
    // a pick button.
    FPS_PlayerController& View() {
        GameObject* view = Make("View");
        auto& c = Place<FPS_PlayerController>(view);
        GameObject* cross = Make("Cross");
        c.crossHair = &Place<Image>(cross);
        c.PickButton = Make("Pick");
        // HandFields hands out pointers to the controller's own fields, so assigning through them
        // fills in the controller. The last argument of Make is the starting active state, true
        // only for EmptyHand.
        for (auto [field, name] : HandFields(c)) {
            *field = Make(name, view, std::string(name) == "EmptyHand");
        }
        // The hand models are children of the view and are completed with it. The cross-hair and
        // the pick button are roots of their own and need their own call.
        for (GameObject* root : {view, cross, c.PickButton.Get()}) world.FinishCreation(*root);
        return c;
    }
    // The pointers reach into c and hold only while that controller exists. The names serve both
    // as object names and as the keys that the step table compares with.
    static std::vector<std::pair<Ref<GameObject>*, const char*>> HandFields(
        FPS_PlayerController& c) {
        return {{&c.EmptyHand, "EmptyHand"},          {&c.BabyInHand, "BabyInHand"},
                {&c.MilkInHand, "MilkInHand"},        {&c.ToyballInHand, "ToyballInHand"},
                {&c.ToycarInHand, "ToycarInHand"},    {&c.BabycleanInHand, "BabycleanInHand"},
                {&c.MilkPackInHand, "MilkPackInHand"}};
    }
    // Each call adds another handler to the world and leaves it active, so a test that wants
    // earlier ones out of the way has to switch them off itself.
    Objective_Handler& Handler(Objective_Handler::Objective step) {
        GameObject* o = Make("Handler");
        auto& h = Place<Objective_Handler>(o);
        h.objectives = step;
        world.FinishCreation(*o);
        return h;
    }
};

// One press from the reset state, with an empty hand and the cross-hair and pick button on, and
// what must be seen after it.
struct StepCase {
    Objective_Handler::Objective step;
    const char* shown;  // the hand model shown after the press
    bool crossHairEnabled;
    bool pickButtonShown;
};

TEST_F(FirstPersonTest, EachStepSwapsTheHandsAsItsRowSays) {
    using O = Objective_Handler::Objective;
    // Milk and MilkPack are the only rows that hide the pick button. The steps ToyCar, ToyCardrop,
    // Tub and Feeding depend on an earlier press or on another object and have tests of their own.
    const std::vector<StepCase> cases = {
        {O::None, "EmptyHand", true, true},
        {O::Kid, "EmptyHand", true, true},
        {O::Milk, "MilkInHand", true, false},
        {O::babyPick, "BabyInHand", true, true},
        {O::babypickforchair, "BabyInHand", true, true},
        {O::Toyball, "ToyballInHand", true, true},
        {O::Bed, "ToyballInHand", true, true},
        {O::BabyClean, "BabycleanInHand", true, true},
        {O::MilkPack, "MilkPackInHand", true, false},
    };
    FPS_PlayerController& view = View();
    for (const StepCase& c : cases) {
        SCOPED_TRACE(int(c.step));
        // All rows share one view, so its state is put back first. Without this the pick button
        // hidden by the Milk row would still be off in the babyPick row, which expects it on.
        for (auto [field, name] : HandFields(view))
            field->Get()->SetActive(std::string(name) == "EmptyHand");
        view.crossHair->SetEnabled(true);
        view.PickButton->SetActive(true);
        Objective_Handler& handler = Handler(c.step);
        handler.OnClickAction();
        handler.gameObject().SetActive(false);
        // Checking all the models, not just the expected one, also catches a previous model that
        // was left showing.
        for (auto [field, name] : HandFields(view))
            EXPECT_EQ(field->Get()->activeSelf(), std::string(name) == c.shown) << name;
        EXPECT_EQ(view.crossHair->enabled(), c.crossHairEnabled);
        EXPECT_EQ(view.PickButton->activeSelf(), c.pickButtonShown);
    }
}

// Three presses in a row on one view: ToyCar fills the hand, ToyCardrop empties it and turns the
// cross-hair off, and Tub turns the cross-hair back on.
TEST_F(FirstPersonTest, PuttingDownTheCarClapsAndTurnsTheCrossHairOff) {
    FPS_PlayerController& view = View();
    Handler(Objective_Handler::Objective::ToyCar).OnClickAction();
    EXPECT_TRUE(view.ToycarInHand->activeSelf());
    Objective_Handler& drop = Handler(Objective_Handler::Objective::ToyCardrop);
    drop.OnClickAction();
    EXPECT_FALSE(view.ToycarInHand->activeSelf());
    EXPECT_TRUE(view.EmptyHand->activeSelf());
    EXPECT_FALSE(view.crossHair->enabled());
    EXPECT_EQ(Logged("Clapping"), 1);
    Handler(Objective_Handler::Objective::Tub).OnClickAction();
    EXPECT_TRUE(view.crossHair->enabled());
}

TEST_F(FirstPersonTest, FeedingSwitchesOffTheCradleTriggerWhenThereIsOne) {
    FPS_PlayerController& view = View();
    Handler(Objective_Handler::Objective::Feeding).OnClickAction();  // no cradle: goes on
    EXPECT_TRUE(view.EmptyHand->activeSelf());
    // The handler is given no reference to this object, so the name has to stay spelled exactly
    // like this.
    GameObject* cradle = Make("GradleTrigger");
    auto& box = Place<BoxCollider>(cradle);
    world.FinishCreation(*cradle);
    Handler(Objective_Handler::Objective::Feeding).OnClickAction();
    EXPECT_FALSE(box.enabled());
}

TEST_F(FirstPersonTest, OnePressReachesEveryActiveHandlerInSceneOrderAndNoInactiveOne) {
    FPS_PlayerController& view = View();
    Objective_Handler& first = Handler(Objective_Handler::Objective::None);
    Objective_Handler& second = Handler(Objective_Handler::Objective::babyPick);
    // If the press reached this switched-off handler, MilkPackInHand would end up showing.
    Objective_Handler& hidden = Handler(Objective_Handler::Objective::MilkPack);
    hidden.gameObject().SetActive(false);
    GameObject* shown = Make("Shown", nullptr, false);
    GameObject* gone = Make("Gone");
    world.FinishCreation(*shown);
    world.FinishCreation(*gone);
    // The object starts off. The first handler turns it on and off again, then the second turns it
    // on, so it ends on. With the handlers in the opposite order it would end off.
    first.EnableObjects = {shown};
    first.DisableObjects = {gone, shown};  // enabling comes first, then disabling
    second.EnableObjects = {shown};
    view.OnClickPick();
    EXPECT_TRUE(view.BabyInHand->activeSelf());
    EXPECT_FALSE(view.MilkPackInHand->activeSelf());
    EXPECT_FALSE(gone->activeSelf());
    EXPECT_TRUE(shown->activeSelf());  // the second handler enabled it after the first
}

TEST_F(FirstPersonTest, TheFirstControllerKeepsTheSlotAndAHandlerWithoutOneOnlySwitchesItsSets) {
    // This handler is pressed before any controller exists. Its object set must still be switched,
    // and the missing controller is reported in one log line.
    Objective_Handler& lonely = Handler(Objective_Handler::Objective::babyPick);
    GameObject* shown = Make("Shown", nullptr, false);
    world.FinishCreation(*shown);
    lonely.EnableObjects = {shown};
    lonely.OnClickAction();
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_EQ(Logged("no FPS_PlayerController in the scene"), 1);

    FPS_PlayerController& first = View();
    FPS_PlayerController& second = View();
    EXPECT_EQ(FPS_PlayerController::Instance.Get(), &first);
    // Shows that View built two separate controllers, so the check above really tells the first
    // from the second.
    EXPECT_NE(&first, &second);
}

TEST_F(FirstPersonTest, TheLookRayStopsAtItsReach) {
    FPS_PlayerController& view = View();
    view._maxDistance = 3;
    for (float distance : {2.9f, 3.5f}) {
        SCOPED_TRACE(distance);
        GameObject* toy = Make("Toy");
        toy->SetTag("Pickable");
        // The box is 0.5 deep, so moving its centre 0.25 further puts the near face exactly at
        // distance. For 2.9 the centre is at 3.15 and the face is within the reach of 3; for 3.5
        // the face lies beyond it.
        toy->transform().localPosition = {0, 0, distance + 0.25f};
        Place<BoxCollider>(toy).size = {0.5f, 0.5f, 0.5f};
        world.FinishCreation(*toy);
        world.RunFrames(3);
        EXPECT_EQ(view.PickButton->activeSelf(), distance < 3);
        EXPECT_EQ(view.crossHair->color == Color::Green(), distance < 3);
        // The near toy has to go before the next round, or the ray would still hit it at 2.9 while
        // the far toy is being tested.
        world.DestroyNow(*toy);
    }
}

TEST_F(FirstPersonTest, AnEmptyPinPointStillGetsFullWeightsAndTheRagdollFreezesOnTheFirstFrame) {
    GameObject* driver = Make("Driver");
    auto& animator = Place<Animator>(driver);
    auto& pose = Place<DriverAnimation>(driver);
    pose.player = &driver->transform();
    pose.ikActive = true;
    // The grip has no parent, so its local position is also its world position, which is what the
    // goal is compared with below.
    GameObject* grip = Make("Grip", nullptr);
    grip->transform().localPosition = {1, 2, 3};
    // Only the left hand gets a point. The other three stay empty and are the case in the test's
    // name.
    pose.IKPoints.leftHand = &grip->transform();
    GameObject* bone = Make("Bone", driver);
    auto& body = Place<Rigidbody>(bone);
    // Starts kinematic so that the check after creation proves the ragdoll was switched to live,
    // and the step after that proves it was frozen again.
    body.isKinematic = true;
    auto& limb = Place<SphereCollider>(bone);
    world.FinishCreation(*grip);
    world.FinishCreation(*driver);
    EXPECT_FALSE(body.isKinematic);  // live from creation
    EXPECT_TRUE(limb.enabled());
    world.Step();
    EXPECT_TRUE(body.isKinematic);
    EXPECT_FALSE(limb.enabled());
    for (AvatarIKGoal goal : {AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot,
                              AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand}) {
        EXPECT_FLOAT_EQ(animator.GetIKPositionWeight(goal), 1);
        EXPECT_FLOAT_EQ(animator.GetIKRotationWeight(goal), 1);
    }
    EXPECT_EQ(animator.GetIKPosition(AvatarIKGoal::LeftHand), Vector3(1, 2, 3));
    // A goal without a point keeps a zero position even though its weights are full.
    EXPECT_EQ(animator.GetIKPosition(AvatarIKGoal::RightHand), Vector3(0, 0, 0));
}

}  // namespace
