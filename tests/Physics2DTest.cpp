// The 2D bodies behind the prize wheel: gravity scaled per body, colliders of child objects
// joining the nearest body above them, the transform following its body, and a body put to
// sleep reporting an angular velocity of exactly 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "app/Registrations.h"
#include "engine/World.h"
#include "platform/Behaviour.h"
#include "platform/Physics2D.h"
#include "platform/Registry.h"

namespace {

// Tests build objects with Make, put components on them with Place and hand the finished tree to
// FinishCreation before time runs. One call on the root covers its children, as with Outer below.
class Physics2DTest : public WorldTest {
protected:
    static void SetUpTestSuite() { RegisterAllTypes(); }
};

struct GravityCase {
    float gravityScale;
    bool falls;
};

class GravityScale : public Physics2DTest, public ::testing::WithParamInterface<GravityCase> {};

TEST_P(GravityScale, ABodyFallsByItsOwnShareOfGravity) {
    GameObject* ball = Make("Ball", nullptr, true, {0, 10, 3});
    Place<CircleCollider2D>(ball);
    Place<Rigidbody2D>(ball).gravityScale = GetParam().gravityScale;
    world.FinishCreation(*ball);
    world.RunSeconds(1);
    // Free fall at about 9.8 covers 4.9 in the first second, and the factor 0.8 leaves slack for
    // the stepping. At scale 1 the ball must be below 10 - 3.92 = 6.08, at 0.5 below 8.04; at 0 it
    // must not move at all.
    const Vector3 p = ball->transform().position();
    if (GetParam().falls)
        EXPECT_LT(p.y, 10 - 4.9f * GetParam().gravityScale * 0.8f);
    else
        EXPECT_FLOAT_EQ(p.y, 10);
    EXPECT_FLOAT_EQ(p.z, 3);  // the plane's depth is the object's own
}

INSTANTIATE_TEST_SUITE_P(Scales, GravityScale,
                         ::testing::Values(GravityCase{1, true}, GravityCase{0.5f, true},
                                           GravityCase{0, false}));

TEST_F(Physics2DTest, ChildCollidersJoinTheNearestBodyAbove) {
    GameObject* outer = Make("Outer");
    Place<Rigidbody2D>(outer);
    GameObject* inner = Make("Inner", outer);
    // Leaf has two bodies above it, on Inner and on Outer, so it tells the nearest one from the
    // topmost. Side has Outer alone, and Alone has none.
    Rigidbody2D& innerBody = Place<Rigidbody2D>(inner);
    GameObject* leaf = Make("Leaf", inner);
    Collider2D& leafCollider = Place<BoxCollider2D>(leaf);
    GameObject* side = Make("Side", outer);
    Collider2D& sideCollider = Place<CircleCollider2D>(side);
    GameObject* alone = Make("Alone");
    Collider2D& aloneCollider = Place<CircleCollider2D>(alone);
    world.FinishCreation(*outer);
    world.FinishCreation(*alone);
    EXPECT_EQ(leafCollider.attachedRigidbody(), &innerBody);
    EXPECT_EQ(sideCollider.attachedRigidbody(), outer->GetComponent<Rigidbody2D>());
    EXPECT_EQ(aloneCollider.attachedRigidbody(), nullptr);
}

TEST_F(Physics2DTest, ATurnedBodyCarriesItsTransformAndSleepsAtExactlyZero) {
    GameObject* wheel = Make("Wheel");
    Rigidbody2D& body = Place<Rigidbody2D>(wheel);
    // With gravity off, the torque is the one thing that turns the wheel and the drag the one
    // thing that stops it.
    body.gravityScale = 0;
    body.angularDrag = 2;
    // Set 1 away from the axis, the rim moves visibly when the wheel turns; at the centre its
    // position would say nothing about following the body.
    GameObject* rim = Make("Rim", wheel, true, {1, 0, 0});
    Place<BoxCollider2D>(rim).size = {0.5f, 0.5f};
    world.FinishCreation(*wheel);
    world.Step();
    body.AddTorque(-50);
    world.Step();
    EXPECT_LT(body.angularVelocity(), 0);
    world.RunSeconds(0.5);
    // The angle is read as 0 to 360, so a clockwise turn of 30 degrees gives 330. The check holds
    // while the wheel has gone less than half a turn.
    const float turned = wheel->transform().eulerAngles().z;
    EXPECT_GT(turned, 180);  // clockwise: below 360, above half a turn back
    // The child goes round with its body.
    EXPECT_NEAR(glm::length(rim->transform().position()), 1, 1e-3);
    // Gives up after 1800 frames, so a body that stays awake fails the next check and does not
    // hang the test.
    int frames = 0;
    while (!body.IsSleeping() && frames++ < 60 * 30) world.Step();
    EXPECT_TRUE(body.IsSleeping());
    // Compared exactly, with no tolerance: a small leftover speed would not count as stopped.
    EXPECT_EQ(body.angularVelocity(), 0);
}

// Keeps the names in the order they were heard, and one entry per call, so a repeated enter would
// show as a second name.
class Recorder : public Behaviour {
public:
    std::vector<std::string> seen;
    void OnTriggerEnter2D(Collider2D& other) override { seen.push_back(other.gameObject().name()); }
};

TEST_F(Physics2DTest, ATriggerHearsEachColliderThatStartsToOverlapIt) {
    // The registry outlives the test, so the flag keeps a repeated run in the same process from
    // registering the type again.
    static bool registered = false;
    if (!registered) {
        Registry::Get().Class<Recorder>("Physics2DTest.Recorder").Base<Behaviour>();
        registered = true;
    }
    GameObject* gate = Make("Gate", nullptr, true, {0, 0, 0});
    // The gate has no body of its own; the ball's body is enough for the pair.
    auto& trigger = Place<CircleCollider2D>(gate);
    trigger.isTrigger = true;
    trigger.radius = 0.1f;
    Recorder& heard = Place<Recorder>(gate);
    GameObject* ball = Make("Ball", nullptr, true, {0, 3, 0});
    Place<CircleCollider2D>(ball).radius = 0.2f;
    Place<Rigidbody2D>(ball);
    world.FinishCreation(*gate);
    world.FinishCreation(*ball);
    // The radii add up to 0.3, so the ball touches after falling 2.7, at roughly 0.74 s, and has
    // dropped right through by 1.5 s. One name in the list means one enter for the whole passage.
    world.RunSeconds(1.5);
    EXPECT_EQ(heard.seen, std::vector<std::string>{"Ball"});
}

}  // namespace
