// The control schemes and camera systems, driven through real worlds: bodies that move or
// refuse to, cameras that follow, brains that choose, timelines that switch objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "app/Registrations.h"
#include "engine/World.h"
#include "kit/GameCalls.h"
#include "kit/Kit.h"
#include "platform/Animation.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/UI.h"

namespace {

// Fixtures built on this one override SetUp and must call this version first, since they add
// components to objects straight afterwards.
class KitTest : public WorldTest {
protected:
    void SetUp() override { RegisterAllTypes(); }
};

// The name "cut" is quoted in the warnings about bad tracks, so the expected messages further down
// depend on it. The finished timeline is handed out as const and may be shared.
std::shared_ptr<const TimelineAsset> MakeTimeline(double duration, Value::Array tracks) {
    auto t = std::make_shared<TimelineAsset>();
    t->name = "cut";
    t->duration = duration;
    t->tracks = std::move(tracks);
    return t;
}

// Builds a track as the plain object a content file would hold. The key is the member that carries
// the path: "target" for activation tracks and "camera" for camera tracks. Start and end are
// seconds from the start of the timeline.
Value Track(const char* type, const char* key, const char* path, double start, double end) {
    return Value::Members{{"type", type}, {key, path}, {"start", start}, {"end", end}};
}

// Every game method and field the kit reaches by name is registered, as a method that can be
// called or a field that can be read and written.
TEST_F(KitTest, EveryGameMemberTheKitCallsIsRegistered) {
    // Goes through the kit's own table, so a member added there is checked without touching this
    // test. A missing type or member stops the test at once, because the lines after it read
    // through the pointer.
    for (const GameCalls::GameMember& m : GameCalls::kGameMembers) {
        const TypeInfo* type = Registry::Get().FindType(m.type);
        ASSERT_NE(type, nullptr) << m.type;
        EXPECT_TRUE(type->isComponent) << m.type;
        if (m.method) {
            const MethodInfo* method = type->FindMethod(m.member);
            ASSERT_NE(method, nullptr) << m.type << "." << m.member;
            // A routine does not count here: the kit needs a method it can simply call.
            EXPECT_TRUE(method->call && !method->isRoutine) << m.type << "." << m.member;
        } else {
            const FieldInfo* field = type->FindField(m.member);
            ASSERT_NE(field, nullptr) << m.type << "." << m.member;
            EXPECT_TRUE(field->read && field->write) << m.type << "." << m.member;
        }
    }
}

// A value a game field cannot take is refused with the reason, in one warning however often it
// is tried, and the field keeps what it held; a value it can take is written.
TEST_F(KitTest, AWriteTheFieldCannotTakeIsRefusedOnceWithTheReason) {
    struct Case {
        const char* type;
        const char* field;
        Value value;
        const char* refusal;  // empty when the value is written
    };
    // 1e39 is a valid double but lies past the largest float, about 3.4e38, so it is refused and
    // not turned into infinity. The integer 1 is refused for a true-or-false field: there is no
    // conversion between the two. 42.5 is exact in a float, so it reads back equal.
    const Case cases[] = {
        {"HealthText", "healthGui", 42.5, ""},
        {"HealthText", "healthGui", "full", "expected a number, found a string"},
        {"HealthText", "healthGui", 1e39,
         "expected a number a float can hold (within 3.4e38), found 1e+39"},
        {"ObjecttiveController", "hasEnemies", true, ""},
        {"ObjecttiveController", "hasEnemies", 1, "expected true or false, found an integer"},
    };
    for (const Case& c : cases) {
        const std::string member = std::string(c.type) + "." + c.field;
        SCOPED_TRACE(member + " = " + c.value.ToText());
        World w;  // a new world: the kit's warnings start over
        const TypeInfo* type = Registry::Get().FindType(c.type);
        ASSERT_NE(type, nullptr);
        Component* target = w.AddComponentRaw(*MakeIn(w, "Holder"), *type);
        const Value before = GameCalls::Read(*target, c.field);
        const bool written = GameCalls::Write(*target, c.field, c.value);
        // The same write is tried a second time. It has to give the same answer, and the counts
        // below then show that the repeat added no second warning.
        EXPECT_EQ(GameCalls::Write(*target, c.field, c.value), written);
        EXPECT_EQ(written, *c.refusal == '\0');
        EXPECT_EQ(GameCalls::Read(*target, c.field), written ? c.value : before);
        // Counts warnings by their common beginning first, so one with a different reason is
        // caught too; the next count then asks for the exact member and reason.
        EXPECT_EQ(LogLinesContaining(w, "shooter kit: cannot write"), written ? 0 : 1);
        const std::string refused = "shooter kit: cannot write " + member + ": " + c.refusal;
        EXPECT_EQ(LogLinesContaining(w, refused), written ? 0 : 1);
    }
}

// --- third person ----------------------------------------------------------------------------

TEST_F(KitTest, ThirdPersonMovementWalksOnlyADynamicBodyRelativeToTheCamera) {
    struct Case {
        const char* name;
        bool body, kinematic;
        float cameraYaw;  // no main camera when negative
        Vector3 expected;
    };
    // One second of full stick covers 3 m. With no main camera, forward is the world's +z; a
    // camera turned 90 degrees makes it +x. A kinematic body and a missing body both leave the
    // character where it stands.
    for (Case c : std::vector<Case>{{"world axes", true, false, -1, {0, 0, 3}},
                                    {"camera turned right", true, false, 90, {3, 0, 0}},
                                    {"kinematic", true, true, 0, {0, 0, 0}},
                                    {"no body", false, false, 0, {0, 0, 0}}}) {
        SCOPED_TRACE(c.name);
        // GameObject::Create names no world, so the objects below have to land in this newest one
        // for its RunSeconds to move them.
        World w;
        GameObject* hero = GameObject::Create("Hero");
        hero->AddComponent<CapsuleCollider>();
        if (c.body) {
            auto* body = hero->AddComponent<Rigidbody>();
            // There is no floor in this world, so with gravity on the body would fall and the
            // check on height would fail.
            body->useGravity = false;
            body->isKinematic = c.kinematic;
        }
        auto* animator = hero->AddComponent<Animator>();
        hero->AddComponent<ThirdPersonMovement>();
        if (c.cameraYaw >= 0) {
            GameObject* eye = GameObject::Create("Eye");
            eye->SetTag("MainCamera");
            eye->AddComponent<Camera>();
            // The camera also looks 20 degrees down. The walk must still be a full 3 m with no
            // change in height, so the pitch has to be left out of the walking direction.
            eye->transform().SetEulerAngles({20, c.cameraYaw, 0});
        }
        Input::SetAxis("Vertical", 1);
        w.RunSeconds(1);
        Vector3 moved = hero->transform().position();
        EXPECT_NEAR(moved.x, c.expected.x, 0.1);
        EXPECT_NEAR(moved.y, 0, 1e-3);
        EXPECT_NEAR(moved.z, c.expected.z, 0.1);
        bool walks = c.body && !c.kinematic;
        EXPECT_EQ(animator->GetBool("Moving"), walks);
        EXPECT_EQ(animator->GetFloat("Forward"), walks ? 1 : 0);
        // Facing is checked only when the character walks, because the expected move is zero
        // otherwise and normalizing a zero vector gives no direction.
        if (walks) {
            Vector3 facing = hero->transform().forward();
            EXPECT_NEAR(glm::dot(facing, glm::normalize(c.expected)), 1, 1e-3)
                << "the character turns to face where it walks";
        }
        Input::SetAxis("Vertical", 0);
        // At 3 m/s a character that kept walking would cover 0.3 m in this time, well outside the
        // 0.1 m allowed below.
        w.RunSeconds(0.1);
        EXPECT_FALSE(animator->GetBool("Moving"));
        EXPECT_NEAR(glm::length(hero->transform().position() - moved), 0, 0.1)
            << "letting go of the stick stops the character";
    }
}

// --- free-look rig and wall clipping ---------------------------------------------------------

class RigTest : public KitTest {
protected:
    // The camera sits under the pivot and the pivot under the rig: the rig turns and moves, the
    // pivot tilts, and the camera slides along its local z. Its place at z = -4 is the resting
    // distance that the wall tests expect when nothing is in the way.
    void SetUp() override {
        KitTest::SetUp();
        GameObject* r = Make("Rig");
        GameObject* pivot = Make("Pivot", r);
        GameObject* cam = Make("Camera", pivot, true, {0, 0, -4});
        Add<Camera>(cam);
        rig = Add<FreeLookRig>(r);
        protector = Add<WallClipProtector>(cam);
        targetA = Make("A", nullptr, true, {5, 0, 0});
        targetB = Make("B", nullptr, true, {0, 0, 8});
        for (GameObject* o : {r, targetA, targetB}) world.FinishCreation(*o);
    }
    FreeLookRig* rig = nullptr;
    WallClipProtector* protector = nullptr;
    GameObject *targetA = nullptr, *targetB = nullptr;
};

TEST_F(RigTest, FreeLookRigFollowsItsTargetAndSwitchesTargets) {
    EXPECT_EQ(rig->camera(), rig->pivot()->GetChild(0)->GetComponent<Camera>());
    world.Step();
    EXPECT_EQ(rig->transform().position(), (Vector3{0, 0, 0})) << "no target, no move";

    rig->SetFollow(&targetA->transform());
    world.Step();
    // The first frame has to cover some of the 5 m but not all of it, which tells smooth following
    // from a jump. After another 1.5 s the rig is within a millimetre of its target.
    float firstStep = glm::length(rig->transform().position());
    EXPECT_GT(firstStep, 0);
    EXPECT_LT(firstStep, 5) << "it closes in smoothly";
    world.RunSeconds(1.5);
    EXPECT_NEAR(glm::length(rig->transform().position() - Vector3{5, 0, 0}), 0, 1e-3);

    rig->SetFollow(&targetB->transform());
    // A follow speed of 0 means no smoothing: the rig is on its target after a single frame, both
    // when the target changes and when it moves.
    rig->followSpeed = 0;
    world.Step();
    EXPECT_NEAR(glm::length(rig->transform().position() - Vector3{0, 0, 8}), 0, 1e-4);
    targetB->transform().SetPosition({1, 0, 8});
    world.Step();
    EXPECT_NEAR(glm::length(rig->transform().position() - Vector3{1, 0, 8}), 0, 1e-4);
}

TEST_F(RigTest, LookAxesOrbitTheRigAndTiltThePivotWithinLimits) {
    Input::SetAxis("Mouse X", 1);
    world.RunSeconds(0.5);  // 180 degrees a second
    // 180 degrees a second for half a second is 90 degrees.
    EXPECT_NEAR(rig->transform().eulerAngles().y, 90, 1.5);
    Input::SetAxis("Mouse X", 0);
    Input::SetAxis("Mouse Y", -1);
    // Two seconds is long enough for the tilt to reach its limit, and the check shows that it
    // stops at maxTilt and does not run past.
    world.RunSeconds(2);
    EXPECT_NEAR(rig->pivot()->localEulerAngles().x, rig->maxTilt, 1e-3);
}

TEST_F(RigTest, WallClipProtectorPullsTheCameraInFrontOfWalls) {
    struct Case {
        const char* name;
        bool wall, trigger;
        const char* tag;
        float closest;
        float expected;
    };
    // The wall is 0.2 m thick around z = -2, so its near face is 1.9 m from the pivot and the
    // camera stops 0.1 m short of it, at 1.8. A nearer wall wins over a closest distance of 3, but
    // with nothing in the way a closest distance of 4.5 pushes the camera out past its rest at 4.
    // Triggers and objects tagged Player do not block the view.
    for (Case c :
         std::vector<Case>{{"open view", false, false, "Untagged", 0.5f, 4},
                           {"wall", true, false, "Untagged", 0.5f, 1.8f},
                           {"held out, a wall nearer", true, false, "Untagged", 3, 1.8f},
                           {"trigger", true, true, "Untagged", 0.5f, 4},
                           {"the player", true, false, "Player", 0.5f, 4},
                           {"closest beyond rest", false, false, "Untagged", 4.5f, 4.5f}}) {
        SCOPED_TRACE(c.name);
        // The case's flag is passed as the active state, so in the open cases the wall is made but
        // switched off.
        GameObject* wall = Make("Wall", nullptr, c.wall, {0, 0, -2});
        wall->SetTag(c.tag);
        auto* box = Add<BoxCollider>(wall);
        box->size = {10, 10, 0.2f};
        box->isTrigger = c.trigger;
        world.FinishCreation(*wall);
        protector->closestDistance = c.closest;
        // One frame is enough in both directions: the trigger case goes from the 1.8 left by the
        // case before it straight back to 4.
        world.Step();
        EXPECT_NEAR(protector->currentDistance(), c.expected, 1e-3);
        // The camera sits behind the pivot, so its local z is the distance with the sign turned.
        EXPECT_NEAR(protector->transform().localPosition.z, -c.expected, 1e-3);
        world.DestroyNow(*wall);
    }
}

// --- car ---------------------------------------------------------------------------------------

class CarTest : public KitTest {
protected:
    // Gravity is off because the car has no ground under it. The collider, body and controller are
    // all on the object before it is finished, so each finds the others there when it starts.
    void SetUp() override {
        KitTest::SetUp();
        GameObject* o = Make("Car");
        Add<BoxCollider>(o)->size = {2, 1, 4};
        body = Add<Rigidbody>(o);
        body->useGravity = false;
        body->mass = 1200;
        car = Add<CarController>(o);
        world.FinishCreation(*o);
    }
    float Heading() const { return car->transform().eulerAngles().y; }
    Rigidbody* body = nullptr;
    CarController* car = nullptr;
};

TEST_F(CarTest, ThrottleDrivesBrakeStopsAndReverseBacksUp) {
    Input::SetAxis("Horizontal", 1);
    world.RunSeconds(1);
    // Compared exactly and not within a tolerance: a car that has had no throttle must not creep
    // at all.
    EXPECT_EQ(car->speedKmh(), 0);
    EXPECT_NEAR(Heading(), 0, 1e-3) << "a parked car does not turn";

    Input::SetAxis("Horizontal", 0);
    Input::SetAxis("Vertical", 1);
    world.RunSeconds(2);
    float cruising = car->speedKmh();
    EXPECT_GT(cruising, 35);
    // The bound is 2 s at 6 m/s², or 12 m/s, times 3.6 for km/h: 43.2, plus a little for rounding.
    // The lower bound of 35 leaves room for losses on the way.
    EXPECT_LT(cruising, 2 * 6 * 3.6 + 0.1);
    EXPECT_GT(car->transform().position().z, 5);

    Input::SetAxis("Vertical", -1);
    world.RunSeconds(1.5);
    // Speed carries a sign and is negative in reverse. The same axis first brakes and then backs
    // up, so 1.5 s at -1 has to take the car from over 35 km/h through zero.
    EXPECT_LT(car->speedKmh(), 0) << "braked to a stop, then reversing";
    world.RunSeconds(5);
    EXPECT_NEAR(car->speedKmh(), -car->maxReverseKmh, 0.5);

    Input::SetAxis("Vertical", 0);
    world.RunSeconds(6);
    // An exact zero again: coasting has to end in a full stop and not in an ever smaller speed.
    EXPECT_EQ(car->speedKmh(), 0) << "a coasting car rolls to a stop";
}

TEST_F(CarTest, SteeringTurnsAMovingCarAndGripKillsSideSlip) {
    Input::SetAxis("Vertical", 1);
    world.RunSeconds(2);
    Input::SetAxis("Horizontal", 1);
    world.RunSeconds(0.5);
    EXPECT_GT(Heading(), 20);
    EXPECT_LT(Heading(), 40);
    Vector3 v = body->velocity();
    // Takes the part of the velocity along the car's nose away and measures what is left, which is
    // the slip to either side.
    float sideways =
        glm::length(v - car->transform().forward() * glm::dot(v, car->transform().forward()));
    EXPECT_LT(sideways, 0.5) << "the car goes where it points";

    Input::SetAxis("Horizontal", 0);
    Input::SetAxis("Vertical", 0);
    // Knocks the car sideways at 10 m/s with no input held. Within a second the grip has to bring
    // that below 0.1 m/s. The slip is measured along the car's right here, so it has a sign and
    // the check takes its absolute value.
    body->SetVelocity(body->velocity() + car->transform().right() * 10.0f);
    world.RunSeconds(1);
    v = body->velocity();
    sideways = glm::dot(v, car->transform().right());
    EXPECT_LT(std::abs(sideways), 0.1);
}

TEST_F(CarTest, ADisabledOrKinematicCarStopsAccelerating) {
    Input::SetAxis("Vertical", 1);
    world.RunSeconds(1);
    float atSwitch = car->speedKmh();
    EXPECT_GT(atSwitch, 15);
    car->SetEnabled(false);
    world.RunSeconds(1);
    // Asks only that the speed does not grow while the controller is off. The throttle stays held
    // throughout, so the gain after it is switched on again needs no new press.
    EXPECT_LE(car->speedKmh(), atSwitch + 1e-3);

    car->SetEnabled(true);
    world.RunSeconds(0.5);
    EXPECT_GT(car->speedKmh(), atSwitch);
    body->isKinematic = true;
    Vector3 parked = car->transform().position();
    world.RunSeconds(1);
    // Exactly the same position after a second of full throttle: a kinematic body must not be
    // pushed at all.
    EXPECT_EQ(car->transform().position(), parked);
}

TEST_F(KitTest, CarCameraChasesItsCarFromBehindAndAbove) {
    GameObject* carObject = Make("Car", nullptr, true, {10, 0, 0});
    auto* car = Add<CarController>(carObject);
    GameObject* cam = Make("CarCam");
    auto* chase = Add<CarCamera>(cam);
    for (GameObject* o : {carObject, cam}) world.FinishCreation(*o);
    world.Step();
    EXPECT_EQ(cam->transform().position(), (Vector3{0, 0, 0})) << "no car: it stays";

    chase->playerCar = car;
    world.Step();
    // The camera's place is 6 m behind the car and 2.5 m above it: for a car at x = 10 facing +z,
    // that is (10, 2.5, -6). It gets there in one frame, because a newly assigned car is not
    // approached smoothly.
    EXPECT_NEAR(glm::length(cam->transform().position() - Vector3{10, 2.5f, -6}), 0, 1e-4)
        << "a new car is taken up at once";
    // Facing +x, the car has its back towards -x, so the chase point moves to x = 10 - 6 = 4. This
    // time the camera swings round, and gets two seconds to do it.
    carObject->transform().SetEulerAngles({0, 90, 0});
    world.RunSeconds(2);
    EXPECT_NEAR(glm::length(cam->transform().position() - Vector3{4, 2.5f, 0}), 0, 1e-2);
    EXPECT_GT(glm::dot(cam->transform().forward(), Vector3{1, 0, 0}), 0.9);

    // A wall 3 m behind the car, across the line to the chase point: the camera stops in front
    // of it, on that line; a trigger there is no wall.
    for (bool trigger : {false, true}) {
        SCOPED_TRACE(trigger ? "trigger" : "wall");
        GameObject* wall = Make("Wall", nullptr, true, {7, 0, 0});
        auto* box = Add<BoxCollider>(wall);
        box->size = {0.2f, 10, 10};
        box->isTrigger = trigger;
        world.FinishCreation(*wall);
        world.RunSeconds(0.5);
        // From the look point (10, 1, 0) toward (4, 2.5, 0), the wall's face at x = 7.1.
        const Vector3 expected = trigger ? Vector3{4, 2.5f, 0} : Vector3{7.3f, 1.675f, 0};
        EXPECT_NEAR(glm::length(cam->transform().position() - expected), 0, 0.02f);
        world.DestroyNow(*wall);
        // Gives the camera time to settle back at its chase point, so the trigger round does not
        // start from where the wall had pushed it.
        world.RunSeconds(2);
    }
}

// --- first person ----------------------------------------------------------------------------

TEST_F(KitTest, FirstPersonRigWalksTheKitsBodyAndRidesAtItsHead) {
    struct Case {
        const char* name;
        bool body, kinematic;
        float expectedZ;
    };
    // The walk covers 4 m in a second. Unlike the third-person character, a body object without a
    // rigid body still walks; a kinematic one stays put here too.
    for (Case c : std::vector<Case>{{"no rigid body", false, false, 4},
                                    {"dynamic body", true, false, 4},
                                    {"kinematic body", true, true, 0}}) {
        SCOPED_TRACE(c.name);
        World w;
        GameObject* kit = GameObject::Create("Kit");
        GameObject* bodyObject = GameObject::Create("Body");
        // The body is made and parented before the rig is added beside it, because the rig is
        // asked for its body straight after AddComponent, before a frame has run.
        bodyObject->transform().SetParent(&kit->transform());
        if (c.body) {
            auto* rb = bodyObject->AddComponent<Rigidbody>();
            rb->useGravity = false;
            rb->isKinematic = c.kinematic;
            bodyObject->AddComponent<CapsuleCollider>();
        }
        GameObject* eye = GameObject::Create("Eye");
        eye->transform().SetParent(&kit->transform());
        auto* rig = eye->AddComponent<FirstPersonRig>();
        EXPECT_EQ(rig->body(), &bodyObject->transform());
        Input::SetAxis("Vertical", 1);
        w.RunSeconds(1);
        Vector3 at = bodyObject->transform().position();
        EXPECT_NEAR(at.z, c.expectedZ, 0.1);
        // The eye has to stay 1.6 m above the body wherever the body went, including the case
        // where it did not move.
        EXPECT_NEAR(glm::length(eye->transform().position() - at - Vector3{0, 1.6f, 0}), 0, 1e-4);
    }
}

// --- camera brain and timeline ---------------------------------------------------------------

class CameraBrainTest : public KitTest {
protected:
    // High and Late share priority 20, but Late starts switched off, so High leads after the first
    // frame. The cameras stand at x = 1, 2 and 3, so the brain's position alone tells which one it
    // follows.
    void SetUp() override {
        KitTest::SetUp();
        GameObject* main = Make("Main");
        main->SetTag("MainCamera");
        Add<Camera>(main);
        brain = Add<CameraBrain>(main);
        world.FinishCreation(*main);
        low = MakeCamera("Low", 10, true, {1, 0, 0});
        high = MakeCamera("High", 20, true, {2, 0, 0});
        late = MakeCamera("Late", 20, false, {3, 0, 0});
        world.Step();
    }
    VirtualCamera* MakeCamera(const char* name, int priority, bool active, Vector3 at) {
        GameObject* o = Make(name, nullptr, active, at);
        auto* cam = Add<VirtualCamera>(o);
        // The priority is set before the object is finished, so an active camera enters the
        // contest with its real rank.
        cam->priority = priority;
        world.FinishCreation(*o);
        return cam;
    }
    Vector3 Seen() const { return brain->transform().position(); }

    CameraBrain* brain = nullptr;
    VirtualCamera *low = nullptr, *high = nullptr, *late = nullptr;
};

TEST_F(CameraBrainTest, HighestPriorityWinsAndTheLatestActivatedBreaksTies) {
    EXPECT_EQ(brain->activeCamera().Get(), high);
    EXPECT_EQ(Seen(), (Vector3{2, 0, 0}));

    late->gameObject().SetActive(true);  // same priority as High, activated later
    world.Step();
    EXPECT_EQ(brain->activeCamera().Get(), late);
    EXPECT_EQ(Seen(), (Vector3{3, 0, 0}));

    high->SetEnabled(false);
    high->SetEnabled(true);  // re-enabling counts as a newer activation
    world.Step();
    EXPECT_EQ(brain->activeCamera().Get(), high);

    high->gameObject().SetActive(false);
    world.Step();
    EXPECT_EQ(brain->activeCamera().Get(), late);

    // A changed priority counts from the next frame, without the camera being switched off and on.
    low->priority = 30;
    world.Step();
    EXPECT_EQ(brain->activeCamera().Get(), low);
}

TEST_F(CameraBrainTest, WithNoLiveCameraTheCameraStaysWhereItIs) {
    for (VirtualCamera* c : {low, high, late}) c->gameObject().SetActive(false);
    // Moved by hand after the cameras are switched off; if the brain kept following the last one,
    // the next frame would pull it back from here.
    brain->transform().SetPosition({7, 7, 7});
    world.Step();
    EXPECT_FALSE(brain->activeCamera());
    EXPECT_EQ(Seen(), (Vector3{7, 7, 7}));
}

TEST_F(CameraBrainTest, FollowKeepsTheOffsetTakenUpAndLookAtTurnsTheCamera) {
    GameObject* head = Make("Head", nullptr, true, {0, 2, 10});
    world.FinishCreation(*head);
    high->transform().SetPosition({0, 2, 5});
    high->follow = &head->transform();
    high->lookAt = &head->transform();
    // This frame takes up the offset: High at (0, 2, 5) against the head at (0, 2, 10) gives (0,
    // 0, -5). The head then moves to (4, 2, 10), so the camera is expected at (4, 2, 5), looking
    // straight along +z. Moving the head before this frame would fix a different offset.
    world.Step();
    head->transform().SetPosition({4, 2, 10});
    world.Step();
    EXPECT_EQ(Seen(), (Vector3{4, 2, 5}));
    Vector3 facing = brain->transform().forward();
    EXPECT_NEAR(facing.z, 1, 1e-4);
}

TEST_F(CameraBrainTest, ATimelineCameraShotOutranksEveryCameraForItsLength) {
    GameObject* cut = Make("Cut", nullptr, false);
    auto* player = Add<TimelinePlayer>(cut);
    // Low has the lowest priority of all, 10, so it can be seen during its shot only because the
    // boost lifts it above High's 20. The boost is taken away again when the shot ends.
    player->timeline = MakeTimeline(2, {Track("camera", "camera", "/Low", 0.5, 1.5)});
    world.FinishCreation(*cut);

    cut->SetActive(true);
    world.RunSeconds(0.25);
    EXPECT_EQ(brain->activeCamera().Get(), high);
    world.RunSeconds(0.5);  // 0.75 s: inside the shot
    EXPECT_EQ(brain->activeCamera().Get(), low);
    EXPECT_EQ(low->effectivePriority(), 10 + TimelinePlayer::kShotBoost);
    world.RunSeconds(1.0);  // 1.75 s: the shot is over
    EXPECT_EQ(brain->activeCamera().Get(), high);
    EXPECT_EQ(low->effectivePriority(), 10);
}

// --- timeline --------------------------------------------------------------------------------

class TimelineTest : public KitTest {
protected:
    // The object is made switched off, so the timeline waits until the test activates it. The name
    // "Cut" matters: the warnings and one of the bad tracks refer to the path /Cut.
    TimelinePlayer* MakePlayer(Value::Array tracks, double duration = 3) {
        GameObject* cut = Make("Cut", nullptr, false);
        auto* player = Add<TimelinePlayer>(cut);
        player->timeline = MakeTimeline(duration, std::move(tracks));
        world.FinishCreation(*cut);
        return player;
    }
};

TEST_F(TimelineTest, ActivationTracksSwitchTargetsAndStoppingRestoresThem) {
    GameObject* props = Make("Props");
    GameObject* door = Make("Door", props, true);
    GameObject* ghost = Make("Ghost", props, false);
    world.FinishCreation(*props);
    // The door has two tracks. It is on while the time lies inside either span and off outside
    // both, even though it was on before the cutscene began: at 0.75 it is on, at 1.75 off, at
    // 2.25 on again.
    TimelinePlayer* player = MakePlayer({Track("activation", "target", "/Props/Door", 0.5, 1.0),
                                         Track("activation", "target", "/Props/Door", 2.0, 2.5),
                                         Track("activation", "target", "/Props/Ghost", 0.0, 1.5)});
    player->gameObject().SetActive(true);

    struct Sample {
        double at;
        bool door, ghost;
    };
    double now = 0;
    for (Sample s : std::vector<Sample>{{0.25, false, true},
                                        {0.75, true, true},
                                        {1.75, false, false},
                                        {2.25, true, false},
                                        {2.75, false, false}}) {
        // RunSeconds takes a length and not a moment, so the time already played is subtracted.
        world.RunSeconds(s.at - now);
        now = s.at;
        SCOPED_TRACE(s.at);
        EXPECT_TRUE(player->isPlaying());
        EXPECT_NEAR(player->time(), s.at, 0.02);
        EXPECT_EQ(door->activeSelf(), s.door);
        EXPECT_EQ(ghost->activeSelf(), s.ghost);
    }
    world.RunSeconds(0.5);
    EXPECT_FALSE(player->isPlaying());
    // The run goes to 3.25 s but the clock stops at the duration of 3. Both objects then return to
    // their state from before the cutscene: the door on, the ghost off.
    EXPECT_DOUBLE_EQ(player->time(), 3);
    EXPECT_TRUE(door->activeSelf());
    EXPECT_FALSE(ghost->activeSelf());
}

TEST_F(TimelineTest, RunsOnScaledTimeAndStopsWhenItsObjectIsDeactivated) {
    GameObject* door = Make("Door");
    world.FinishCreation(*door);
    TimelinePlayer* player = MakePlayer({Track("activation", "target", "/Door", 1.0, 3.0)});
    player->gameObject().SetActive(true);
    // With time stopped the player is started but its clock stays at 0. That lies before the
    // track's start at 1.0, so the door is already held off.
    world.SetTimeScale(0);
    world.RunSeconds(2);
    EXPECT_EQ(player->time(), 0);
    EXPECT_FALSE(door->activeSelf());
    world.SetTimeScale(1);
    world.RunSeconds(1.5);
    EXPECT_TRUE(door->activeSelf());

    player->gameObject().SetActive(false);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(door->activeSelf());
    player->gameObject().SetActive(true);  // plays again from the start
    // No frame runs between the activation and these checks: playing again resets the clock and
    // applies the tracks at once.
    EXPECT_EQ(player->time(), 0);
    EXPECT_FALSE(door->activeSelf());
}

TEST_F(TimelineTest, BadTracksAreReportedAndTheRestPlay) {
    GameObject* door = Make("Door", nullptr, false);
    world.FinishCreation(*door);
    struct Case {
        Value track;
        std::string message;
    };
    // The third case runs backwards in time, and the fourth names an object that exists but has no
    // virtual camera. The fifth points a track at the player's own object, which is refused
    // because switching that object off would stop the playback. The last two are malformed as
    // data.
    std::vector<Case> cases = {
        {Track("sound", "target", "/Door", 0, 1), "unknown type \"sound\""},
        {Track("activation", "target", "/Nowhere", 0, 1), "no object at /Nowhere"},
        {Track("activation", "target", "/Door", 2, 1), "\"end\" is before \"start\""},
        {Track("camera", "camera", "/Door", 0, 1), "no VirtualCamera on /Door"},
        {Track("activation", "target", "/Cut", 0, 1), "/Cut holds this player"},
        {Value::Members{{"type", "activation"}, {"target", "/Door"}},
         "\"start\" and \"end\" must be numbers"},
        {Value(3), "expected an object, found an integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Each bad track is paired with a good one for the door, which starts switched off. The
        // door coming on therefore proves that the fault cost only its own track, and the bad one
        // is number 0 in the message.
        TimelinePlayer* player =
            MakePlayer({c.track, Track("activation", "target", "/Door", 0, 1)});
        player->gameObject().SetActive(true);
        EXPECT_TRUE(Logged("TimelinePlayer on /Cut: timeline 'cut' track 0: " + c.message));
        EXPECT_TRUE(door->activeSelf()) << "the good track still plays";
        // Destroyed before the next round makes another object called Cut, so that /Cut names one
        // player at a time. The door is switched off again to give the next case the same start.
        world.DestroyNow(player->gameObject());
        door->SetActive(false);
    }
}

TEST_F(TimelineTest, WithoutATimelineNothingPlays) {
    GameObject* cut = Make("Cut");
    auto* player = Add<TimelinePlayer>(cut);
    world.FinishCreation(*cut);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(Logged("TimelinePlayer on /Cut: no timeline to play"));
}

// The play HUD's canvas is off from the start of the first of two overlapping cutscenes to the
// end of the last, whether they run out or are cut short; its button's key presses nothing
// meanwhile; a HUD the game brings up mid-cutscene comes up hidden; the game's own
// activations under it are never touched.
TEST_F(TimelineTest, ThePlayHudStepsAsideWhileAnyCutscenePlays) {
    GameObject* hud = Make("HUD");
    auto* canvas = Add<Canvas>(hud);
    Add<PlayHud>(hud);
    GameObject* use = Make("UseBtn", hud);
    auto* button = Add<Button>(use);
    Add<ButtonKey>(use)->button = "Use";
    GameObject* late = Make("LateHUD", nullptr, false);
    auto* lateCanvas = Add<Canvas>(late);
    Add<PlayHud>(late);
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    world.FinishCreation(*hud);
    world.FinishCreation(*late);
    // Timelines without tracks still count as cutscenes: what hides the HUD is that one plays, not
    // what it does.
    TimelinePlayer* first = MakePlayer({}, 2);
    TimelinePlayer* second = MakePlayer({}, 2);
    // Holds the key for one frame and lets go for one, so a later tap starts as a fresh press.
    auto tap = [&] {
        Input::SetButton("Use", true);
        world.Step();
        Input::SetButton("Use", false);
        world.Step();
    };

    EXPECT_TRUE(canvas->enabled());
    first->gameObject().SetActive(true);
    EXPECT_FALSE(canvas->enabled()) << "off in the frame the cutscene starts";
    world.RunSeconds(1);
    second->gameObject().SetActive(true);
    tap();
    EXPECT_EQ(clicks, 0) << "a hidden button's key presses nothing";
    late->SetActive(true);
    EXPECT_FALSE(lateCanvas->enabled()) << "brought up mid-cutscene, it comes up hidden";
    // The first cutscene ends at 2 s and the second, started a second later, at about 3 s. This
    // run passes the end of the first and stops inside the second.
    world.RunSeconds(1.1);
    EXPECT_FALSE(first->isPlaying());
    EXPECT_FALSE(canvas->enabled()) << "the second cutscene still plays";
    // The HUD is hidden through its canvas and not by deactivating objects, so the button's own
    // active state stays as the game left it.
    EXPECT_TRUE(use->activeSelf());
    second->gameObject().SetActive(false);
    EXPECT_TRUE(canvas->enabled()) << "back the moment the last one is cut short";
    EXPECT_TRUE(lateCanvas->enabled());
    tap();
    EXPECT_EQ(clicks, 1);

    // Starts a cutscene again by calling Play directly, so the HUD has to give way to this path as
    // well as to an object being activated.
    first->Play();
    EXPECT_FALSE(canvas->enabled());
    hud->GetComponent<PlayHud>()->SetEnabled(false);
    EXPECT_TRUE(canvas->enabled()) << "a PlayHud taken away gives its canvas back";
}

TEST_F(KitTest, APlayHudWithoutACanvasSaysWhereToPutIt) {
    GameObject* hud = Make("Controls");
    Add<PlayHud>(hud);
    world.FinishCreation(*hud);
    EXPECT_EQ(Logged("PlayHud on /Controls: no Canvas beside it"), 1);
}

// --- screen fades ----------------------------------------------------------------------------

// The fader's clip: opaque at the cut, half way at the middle of its time, clear at its end, at
// the playback speed the Animator is given; switched on again, it plays from the start.
TEST_F(KitTest, FadeClipRampsTheAlphaOverItsLengthAtTheAnimatorsSpeed) {
    struct Case {
        float speed;
        double seconds;
        float alpha;
    };
    // The clip lasts 2 s at speed 1, and speed scales its clock: at speed 2 it is clear after 1 s.
    // The last case tells the curve: 1 s at half speed is a quarter of the way, and 1 - (3 * 0.25²
    // - 2 * 0.25³) = 0.84375, where a straight line would give 0.75.
    for (Case c : std::vector<Case>{{1, 0, 1},
                                    {1, 1, 0.5f},
                                    {1, 2, 0},
                                    {1, 3, 0},
                                    {2, 0.5, 0.5f},
                                    {2, 1, 0},
                                    {0.5f, 1, 0.84375f}}) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", " << c.seconds << " s");
        World w;
        GameObject* fader = GameObject::Create("Fader");
        auto* image = fader->AddComponent<Image>();
        image->color = Color::Black();
        // Starts at a value the clip does not begin with, so the alpha of 1 checked below must
        // have been written by the clip when the object was switched on.
        image->color.a = 0.2f;
        fader->AddComponent<Animator>()->speed = c.speed;
        fader->AddComponent<FadeClip>();
        fader->SetActive(false);
        fader->SetActive(true);
        EXPECT_FLOAT_EQ(image->color.a, 1);
        // The case at 0 s runs no frame at all, so the screen has to be opaque from the moment of
        // activation and not from the first update.
        if (c.seconds > 0) w.RunSeconds(c.seconds);
        EXPECT_NEAR(image->color.a, c.alpha, 0.02f);
        // The fade changes the alpha and leaves the colour black.
        EXPECT_EQ(image->color.r, 0);
        fader->SetActive(false);
        fader->SetActive(true);
        EXPECT_FLOAT_EQ(image->color.a, 1);
    }
}

// --- navigation markers ----------------------------------------------------------------------

TEST_F(KitTest, NavigationMarkersFollowTheRetargetedPlayerAndCamera) {
    GameObject* ahead = Make("Ahead", nullptr, true, {0, 0, 10});
    GameObject* aside = Make("Aside", nullptr, true, {10, 0, 0});
    Add<NavigationMarker>(ahead)->label = "Shop";
    Add<NavigationMarker>(aside)->label = "Home";
    GameObject* walker = Make("Walker");
    // Eyes looks along +z, towards Shop at (0, 0, 10), and SideEyes is turned 90 degrees to look
    // along +x, towards Home at (10, 0, 0). Which marker is on screen therefore tells which camera
    // the system is using.
    GameObject* driver = Make("Driver", nullptr, true, {10, 0, 10});
    GameObject* eyes = Make("Eyes");
    Add<Camera>(eyes);
    GameObject* sideEyes = Make("SideEyes");
    sideEyes->transform().SetEulerAngles({0, 90, 0});
    Add<Camera>(sideEyes);
    GameObject* hud = Make("Hud");
    auto* system = Add<NavigationMarkerSystem>(hud);
    for (GameObject* o : {ahead, aside, walker, driver, eyes, sideEyes, hud})
        world.FinishCreation(*o);
    auto* shop = ahead->GetComponent<NavigationMarker>();
    auto* home = aside->GetComponent<NavigationMarker>();

    world.Step();
    EXPECT_EQ(shop->distance(), 0) << "no player yet";
    EXPECT_FALSE(shop->onScreen()) << "no camera yet";

    system->SwitchPlayer(&walker->transform());
    system->SetPlayerCamera(eyes->GetComponent<Camera>());
    world.Step();
    EXPECT_FLOAT_EQ(shop->distance(), 10);
    EXPECT_FLOAT_EQ(home->distance(), 10);
    EXPECT_TRUE(shop->onScreen());
    EXPECT_FALSE(home->onScreen());
    EXPECT_NEAR(shop->viewportPosition().x, 0.5, 1e-5);

    system->SwitchPlayer(&driver->transform());
    system->SetPlayerCamera(sideEyes->GetComponent<Camera>());
    world.Step();
    EXPECT_FLOAT_EQ(shop->distance(), 10);
    EXPECT_FLOAT_EQ(home->distance(), 10);
    EXPECT_FALSE(shop->onScreen());
    EXPECT_TRUE(home->onScreen());

    sideEyes->GetComponent<Camera>()->SetEnabled(false);
    world.Step();
    EXPECT_FALSE(home->onScreen()) << "a switched-off camera sees nothing";
}

// The target marker over the target while the camera sees it, else held at the screen's edge
// with an arrow towards it. The camera stands at the origin looking along +z, 90 degrees wide
// on a square screen, so the view's edges run at 45 degrees.
TEST_F(KitTest, TheTargetMarkerSitsOverItsTargetOrAtTheEdgeTowardsIt) {
    struct Case {
        const char* what;
        Vector3 at;  // the marker's object; its point is 1 m higher
        bool onScreen;
        // The position runs from 0 to 1 across the screen, from the left and from the bottom: a
        // target above the view is held at y = 0.94.
        Vector2 position;
        // Degrees counter-clockwise from pointing right: 0 is right, 135 up and to the left, -90
        // straight down. It is 0 while the target is on screen.
        float arrow;
    };
    // At a depth of 10 the view reaches 10 m to each side, so a point 2 m to the right sits at 0.5
    // + 0.5 * 2 / 10 = 0.6. Off-screen targets are held 0.06 inside the edge. One behind and to
    // the right still points right, not mirrored, and one straight behind, which has no side, goes
    // to the bottom.
    const Case cases[] = {
        {"straight ahead", {0, -1, 10}, true, {0.5f, 0.5f}, 0},
        {"ahead, a little right and up", {2, 1, 10}, true, {0.6f, 0.6f}, 0},
        {"right of the view", {20, -1, 10}, false, {0.94f, 0.5f}, 0},
        {"left and above", {-20, 19, 10}, false, {0.06f, 0.94f}, 135},
        {"behind and to the right", {5, -1, -10}, false, {0.94f, 0.5f}, 0},
        {"straight behind", {0, -1, -10}, false, {0.5f, 0.06f}, -90},
    };
    GameObject* eyes = Make("Eyes");
    auto* camera = Add<Camera>(eyes);
    camera->fieldOfView = 90;
    GameObject* thing = Make("Thing");
    auto* marker = Add<NavigationMarker>(thing);
    // Lifts the marked point 1 m above its object, so the cases at y = -1 put it exactly at the
    // camera's height.
    marker->height = 1;
    GameObject* hud = Make("Hud");
    auto* system = Add<NavigationMarkerSystem>(hud);
    system->screenAspect = 1;
    for (GameObject* o : {eyes, thing, hud}) world.FinishCreation(*o);
    system->SwitchPlayer(&eyes->transform());
    system->SetPlayerCamera(camera);

    world.Step();
    EXPECT_FALSE(system->targetShown()) << "no target yet";
    system->SetTarget(marker);
    for (const Case& c : cases) {
        thing->transform().SetPosition(c.at);
        world.Step();
        EXPECT_TRUE(system->targetShown()) << c.what;
        EXPECT_EQ(system->targetOnScreen(), c.onScreen) << c.what;
        EXPECT_NEAR(system->targetPosition().x, c.position.x, 1e-4) << c.what;
        EXPECT_NEAR(system->targetPosition().y, c.position.y, 1e-4) << c.what;
        EXPECT_NEAR(system->targetArrow(), c.arrow, 1e-3) << c.what;
        // The distance is measured to the object and not to the raised point: straight ahead it is
        // the length of (0, -1, 10), about 10.05, and not 10.
        EXPECT_FLOAT_EQ(system->targetDistance(), glm::length(c.at)) << c.what;
    }

    marker->SetEnabled(false);
    world.Step();
    EXPECT_FALSE(system->targetShown()) << "a switched-off marker is not shown";
    marker->SetEnabled(true);
    camera->SetEnabled(false);
    world.Step();
    EXPECT_FALSE(system->targetShown()) << "nothing is shown without a camera to see by";
}

// --- keys on the on-screen buttons -----------------------------------------------------------

// A virtual button presses its on-screen button as the pointer would, only while the button
// shows, and never for a press that began before it appeared.
TEST_F(KitTest, AKeyPressesItsOnScreenButtonWhileItShows) {
    GameObject* use = Make("UseBtn", nullptr, false);
    auto* button = Add<Button>(use);
    auto* pointer = Add<PointerEvents>(use);
    auto* key = Add<ButtonKey>(use);
    key->button = "Use";
    GameObject* label = Make("Label", use);
    auto* text = Add<Text>(label);
    text->text = "Use";
    int clicks = 0, downs = 0, ups = 0;
    button->onClick.AddListener([&] { ++clicks; });
    pointer->onPointerDown.AddListener([&] { ++downs; });
    pointer->onPointerUp.AddListener([&] { ++ups; });
    world.FinishCreation(*use);

    // The key goes down while the button is hidden and is still held when it appears. The button
    // has to see a new press before it reacts, and the release of the old one must not reach it
    // either, or it would get an up without a down.
    Input::SetButton("Use", true);
    world.Step();
    EXPECT_EQ(clicks, 0) << "hidden buttons are not pressed";
    use->SetActive(true);
    world.Step();
    EXPECT_EQ(clicks, 0) << "a key held as the button appears does not press it";
    Input::SetButton("Use", false);
    world.Step();
    EXPECT_EQ(ups, 0) << "nor does its release";
    Input::SetButton("Use", true);
    // The click is counted while the key is still down, so it comes with the press and not with
    // the release.
    world.Step();
    world.Step();
    EXPECT_EQ(clicks, 1) << "one click a press, however long it is held";
    EXPECT_EQ(downs, 1);
    Input::SetButton("Use", false);
    world.Step();
    EXPECT_EQ(ups, 1);

    // The key follows the button's own rule for clicks, so it cannot get round a button that is
    // switched to not interactable.
    button->interactable = false;
    Input::SetButton("Use", true);
    world.Step();
    EXPECT_EQ(clicks, 1) << "a button that cannot be clicked is not clicked by its key";
    Input::SetButton("Use", false);

    EXPECT_EQ(text->text, "Use") << "no key named, the label stays as it is";
    key->keyName = "E";
    world.Step();
    EXPECT_EQ(text->text, "E Use");
    // The key is put before the label's original text, which therefore has to be remembered:
    // adding to the text as shown would give "Q E Use".
    key->keyName = "Q";
    world.Step();
    EXPECT_EQ(text->text, "Q Use") << "a rebound key replaces the old one";
}

// A key shown on a button whose action reads that key itself: the caption names it, and a
// press of the key leaves the widget alone.
TEST_F(KitTest, AKeyThatOnlyShowsNamesItselfAndPressesNothing) {
    GameObject* fire = Make("FireBtn");
    auto* button = Add<Button>(fire);
    auto* pointer = Add<PointerEvents>(fire);
    auto* key = Add<ButtonKey>(fire);
    key->button = "Fire1";
    // With press off, the component only writes the caption. Even a full press and release of the
    // virtual button it names leaves both the click and the pointer counts at 0.
    key->press = false;
    key->keyName = "Left Ctrl";
    auto* text = Add<Text>(Make("Label", fire));
    text->text = "Fire";
    int clicks = 0, downs = 0;
    button->onClick.AddListener([&] { ++clicks; });
    pointer->onPointerDown.AddListener([&] { ++downs; });
    world.FinishCreation(*fire);

    world.Step();
    Input::SetButton("Fire1", true);
    world.Step();
    Input::SetButton("Fire1", false);
    world.Step();
    EXPECT_EQ(text->text, "Left Ctrl Fire");
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(downs, 0);
}

// An on-screen pedal holds its axis while pressed, and lets it go when released or hidden.
TEST_F(KitTest, AnAxisButtonHoldsItsAxisWhilePressed) {
    GameObject* gas = Make("Gas");
    auto* pedal = Add<AxisButton>(gas);
    pedal->axis = "Vertical";
    pedal->value = 1;
    world.FinishCreation(*gas);
    pedal->Press();
    world.Step();
    EXPECT_EQ(Input::GetAxis("Vertical"), 1);
    // Letting go takes effect at once, with no frame in between, and so does hiding the pedal
    // below. A car would otherwise go on driving with nobody on the pedal.
    pedal->Release();
    EXPECT_EQ(Input::GetAxis("Vertical"), 0);
    pedal->Press();
    gas->SetActive(false);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0) << "a pedal that goes away lets go";
    // Stands for another control using the same axis. The pedal let go when it was hidden, so this
    // second Release must not write 0 over a value it does not hold.
    Input::SetAxis("Vertical", -1);
    pedal->Release();
    EXPECT_EQ(Input::GetAxis("Vertical"), -1) << "an idle pedal leaves the axis to others";
}

}  // namespace
