// Physics: trigger pairs and their hooks, ray casts, bodies under gravity.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "app/Registrations.h"
#include "engine/World.h"
#include "platform/Physics.h"
#include "platform/Registry.h"

namespace {

// Shared by all probes, so it holds the hooks of different objects in the order they ran.
// Comparing it with an expected list checks that order as well. It is global and has to be emptied
// between tests and between steps.
std::vector<std::string> calls;

// Writes each trigger hook it hears as "Self Hook Other"; can run an action on entering.
class TriggerProbe : public Behaviour {
public:
    // The note is written before the action runs, so the call is on record even if the action
    // switches the other collider off.
    void OnTriggerEnter(Collider& other) override {
        Note("Enter", other);
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay(Collider& other) override { Note("Stay", other); }
    void OnTriggerExit(Collider& other) override { Note("Exit", other); }

    // Empty unless a test sets it; calling an empty std::function would throw, hence the test
    // before the call.
    std::function<void(Collider&)> onEnter;

private:
    void Note(const char* hook, Collider& other) {
        calls.push_back(gameObject().name() + " " + hook + " " + other.gameObject().name());
    }
};

using Calls = std::vector<std::string>;

// Tests place live objects with Probed, add colliders and bodies to them, and compare what
// PhysicsStep returns. The ray tests often take no step at all, because casts must see the scene
// as it stands.
class PhysicsTest : public WorldTest {
protected:
    static void SetUpTestSuite() {
        RegisterAllTypes();
        // The registry lasts longer than the suite, so a repeated run finds the type there
        // already.
        if (!Registry::Get().FindType("TriggerProbe"))
            Registry::Get().Class<TriggerProbe>("TriggerProbe").Base<Behaviour>();
    }
    void SetUp() override { calls.clear(); }

    // A live object at `position` with a probe, under `parent` when given.
    GameObject* Probed(const std::string& name, Vector3 position, GameObject* parent = nullptr) {
        // The position is relative to the parent when there is one: a child given {0, 0, 0} stands
        // exactly where its parent does.
        GameObject* o = Make(name, parent, true, position);
        Place<TriggerProbe>(o);
        world.FinishCreation(*o);
        return o;
    }
    // Added to an object that is already live. The size is left at the default, a unit cube
    // reaching 0.5 from its centre, and the distances in the tests count on that.
    static BoxCollider* Box(GameObject* o, bool trigger = false) {
        auto* box = o->AddComponent<BoxCollider>();
        box->isTrigger = trigger;
        return box;
    }
    // Kinematic unless asked otherwise, so that gravity does not pull objects out of the places a
    // test gave them.
    static Rigidbody* Body(GameObject* o, bool kinematic = true) {
        auto* rb = o->AddComponent<Rigidbody>();
        rb->isKinematic = kinematic;
        return rb;
    }
    // Exactly one physics step.
    Calls PhysicsStep() {
        // Emptied first, so the returned list covers this step and nothing before it. It is
        // returned by value and does not change with later steps.
        calls.clear();
        world.Step(World::kFixedStep);
        return calls;
    }
};

TEST_F(PhysicsTest, PairsEnterStayAndExit) {
    struct Case {
        const char* name;
        std::function<void(GameObject* a, GameObject* b)> build;  // a is at the origin
        bool pairs;
        // Half a unit from the origin, where two unit boxes overlap by half. None of the cases
        // below sets another place.
        Vector3 at{0.5f, 0, 0};  // where b goes to meet a
    };
    std::vector<Case> cases = {
        {"trigger and a body",
         [](auto a, auto b) {
             // The three cases that pair show the rule: at least one trigger, and an enabled body
             // on at least one side. The three that do not each lack one of these.
             Box(a, true);
             Box(b);
             Body(b);
         },
         true},
        {"body on the trigger's side",
         [](auto a, auto b) {
             Box(a, true);
             Body(a);
             Box(b);
         },
         true},
        {"two triggers, one with a body",
         [](auto a, auto b) {
             Box(a, true);
             Box(b, true);
             Body(b);
         },
         true},
        {"no rigid body",
         [](auto a, auto b) {
             Box(a, true);
             Box(b);
         },
         false},
        {"no trigger",
         [](auto a, auto b) {
             Box(a);
             Box(b);
             Body(b);
         },
         false},
        {"a disabled body",
         [](auto a, auto b) {
             Box(a, true);
             Box(b);
             Body(b)->SetEnabled(false);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* a = Probed("A", {0, 0, 0});
        // Starts 5 away, so the first step has no overlap and the enter that follows can only come
        // from the move.
        GameObject* b = Probed("B", {5, 0, 0});
        c.build(a, b);
        EXPECT_EQ(PhysicsStep(), Calls{});

        b->transform().SetPosition(c.at);  // moved by hand, seen by the next step
        // Both sides are told, A first. The solid side hears the trigger as well, not just the
        // trigger the solid.
        Calls in = c.pairs ? Calls{"A Enter B", "B Enter A"} : Calls{};
        EXPECT_EQ(PhysicsStep(), in);
        // Nothing has moved since the last step, so the pair goes on as Stay; another Enter would
        // mean that it had been forgotten.
        Calls stay = c.pairs ? Calls{"A Stay B", "B Stay A"} : Calls{};
        EXPECT_EQ(PhysicsStep(), stay);

        b->transform().SetPosition({5, 0, 0});
        Calls out = c.pairs ? Calls{"A Exit B", "B Exit A"} : Calls{};
        EXPECT_EQ(PhysicsStep(), out);
        // Removed at once, not at the end of a frame, so that no collider of this case meets those
        // of the next.
        world.DestroyNow(*a);
        world.DestroyNow(*b);
    }
}

TEST_F(PhysicsTest, PairsFollowTheShapesNotTheirBoundingBoxes) {
    // A trigger at the origin (a unit box, a sphere of radius 0.5, or a capsule of radius 0.5
    // and height 2) and a body's solid collider placed against it: deep inside, overlapping by
    // 2 cm, 2 cm apart, and apart where their bounding boxes still overlap (corners, a turned
    // box, a capsule lying down).
    enum Kind { kBox, kSphere, kCapsule };
    struct Case {
        const char* name;
        Kind trigger, solid;
        Vector3 at;
        Vector3 turn;  // Euler degrees of the solid one
        bool pairs;
    };
    // The distances come from the shapes. A unit box turned by 45 degrees reaches 0.707 along X,
    // so with the other box's 0.5 they touch at 1.207: at 1.157 they overlap by 5 cm, at 1.247
    // they are 4 cm apart. A capsule of height 2 reaches 1, so under a box it touches at 1.5, and
    // 1.48 is 2 cm inside.
    const std::vector<Case> cases = {
        {"box deep in a box", kBox, kBox, {0.1f, 0.2f, 0}, {}, true},
        {"boxes by 2 cm", kBox, kBox, {0.98f, 0, 0}, {}, true},
        {"boxes 2 cm apart", kBox, kBox, {1.02f, 0, 0}, {}, false},
        {"turned box by 5 cm", kBox, kBox, {1.157f, 0, 0}, {0, 45, 0}, true},
        {"turned box 4 cm apart", kBox, kBox, {1.247f, 0, 0}, {0, 45, 0}, false},
        {"turned box off the corner", kBox, kBox, {1.2f, 0, 1.2f}, {0, 45, 0}, false},
        {"sphere in a box", kBox, kSphere, {0, 0, 0}, {}, true},
        {"sphere on a box by 2 cm", kBox, kSphere, {0, 0.98f, 0}, {}, true},
        {"sphere off a box's corner", kBox, kSphere, {0.9f, 0, 0.9f}, {}, false},
        {"capsule through a box", kBox, kCapsule, {0, 0.5f, 0}, {}, true},
        {"capsule under a box by 2 cm", kBox, kCapsule, {0, -1.48f, 0}, {}, true},
        {"capsule lying off a box's edge", kBox, kCapsule, {1.45f, 0.95f, 0}, {0, 0, 90}, false},
        {"box on a sphere by 2 cm", kSphere, kBox, {0.98f, 0, 0}, {}, true},
        {"box off a sphere", kSphere, kBox, {0.9f, 0.9f, 0}, {}, false},
        {"spheres by 2 cm", kSphere, kSphere, {0.98f, 0, 0}, {}, true},
        {"spheres 2 cm apart", kSphere, kSphere, {0, 0, 1.02f}, {}, false},
        {"capsule lying off a sphere", kSphere, kCapsule, {1.3f, 0.7f, 0}, {0, 0, 90}, false},
        {"capsule lying on a sphere by 2 cm", kSphere, kCapsule, {0, 0.98f, 0}, {90, 0, 0}, true},
        {"box in a capsule's end", kCapsule, kBox, {0, 1.2f, 0}, {}, true},
        {"sphere off a capsule's end", kCapsule, kSphere, {0.6f, 1.4f, 0}, {}, false},
        {"capsules crossed", kCapsule, kCapsule, {0, 0, 0.98f}, {0, 0, 90}, true},
        {"capsules side by side, 2 cm apart", kCapsule, kCapsule, {1.02f, 0.3f, 0}, {}, false},
    };
    auto add = [](GameObject* o, Kind kind) -> Collider* {
        switch (kind) {
            case kBox:
                return o->AddComponent<BoxCollider>();
            case kSphere:
                return o->AddComponent<SphereCollider>();
            case kCapsule:
                // The capsule is built after the switch because it needs its measures set, while
                // the box and the sphere are used with their defaults.
                break;
        }
        auto* capsule = o->AddComponent<CapsuleCollider>();
        capsule->radius = 0.5f;
        // The height includes the round ends: with a radius of 0.5, the straight middle part is 1
        // long and the capsule reaches 1 from its centre.
        capsule->height = 2;
        return capsule;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* a = Probed("A", {0, 0, 0});
        add(a, c.trigger)->isTrigger = true;
        GameObject* b = Probed("B", c.at);
        b->transform().localRotation = Math::Euler(c.turn);
        add(b, c.solid);
        // The table is about shapes, so the solid side gets the body a pair needs in every case;
        // without it none of them would pair.
        Body(b);
        Calls in = c.pairs ? Calls{"A Enter B", "B Enter A"} : Calls{};
        // B is created in its final place, so an enter has to come in the very first step.
        EXPECT_EQ(PhysicsStep(), in);
        world.DestroyNow(*a);
        world.DestroyNow(*b);
    }
}

TEST_F(PhysicsTest, BodyOnAnAncestorCountsAndItsOwnCollidersNeverPair) {
    GameObject* trigger = Probed("T", {0, 0, 0});
    Box(trigger, true);
    GameObject* car = Probed("Car", {0, 0, 0});
    // The body sits on the car alone. Wheel and Seat have none of their own and use this one,
    // which is enough for T to pair with both.
    Body(car);
    GameObject* wheel = Probed("Wheel", {0, 0, 0}, car);
    Box(wheel, true);  // the wheel and the seat overlap, but share the car's body
    GameObject* seat = Probed("Seat", {0, 0, 0}, car);
    Box(seat, true);
    Calls in = PhysicsStep();
    // Four calls and no more: Wheel and Seat are overlapping triggers, but a pair between them
    // would be a body meeting itself.
    EXPECT_EQ(in, (Calls{"T Enter Wheel", "Wheel Enter T", "T Enter Seat", "Seat Enter T"}));
}

TEST_F(PhysicsTest, ABodyGainedByReparentingOrEnablingCountsFromTheNextStep) {
    // Neither side has a body: no pair. Moved under a cart with one, the crate pairs; with the
    // cart's body switched off it has none, whatever other bodies come; switched on again, it
    // pairs again.
    GameObject* trigger = Probed("T", {0, 0, 0});
    Box(trigger, true);
    GameObject* crate = Probed("Crate", {0, 0, 0});
    Box(crate);
    GameObject* cart = Probed("Cart", {30, 0, 0});
    Rigidbody* body = Body(cart);
    EXPECT_EQ(PhysicsStep(), Calls{});
    crate->transform().SetParent(&cart->transform());  // stays where it is, at the trigger
    EXPECT_EQ(PhysicsStep(), (Calls{"T Enter Crate", "Crate Enter T"}));
    body->SetEnabled(false);
    // What this step reports is not checked; the requirement is that the pair is gone by the step
    // after it.
    PhysicsStep();
    EXPECT_EQ(PhysicsStep(), Calls{});
    // A new body elsewhere changes the set of bodies in the world. It must not bring the crate's
    // pair back, since the crate's own ancestor is still switched off.
    Body(Probed("Far", {60, 0, 0}));
    EXPECT_EQ(PhysicsStep(), Calls{});
    body->SetEnabled(true);
    // The pair starts afresh with Enter, not with Stay, because it had ended in between.
    EXPECT_EQ(PhysicsStep(), (Calls{"T Enter Crate", "Crate Enter T"}));
}

TEST_F(PhysicsTest, LeavingWhileInsideGivesNoExitAndEntersAgain) {
    struct Case {
        const char* name;
        // How the collider goes away and how it returns. A destroyed collider cannot come back, so
        // its second action is nullptr and the return is skipped.
        std::function<void(GameObject*b, BoxCollider*box)> leave, back;
    };
    std::vector<Case> cases = {
        {"collider disabled", [](auto, auto box) { box->SetEnabled(false); },
         [](auto, auto box) { box->SetEnabled(true); }},
        {"object deactivated", [](auto b, auto) { b->SetActive(false); },
         [](auto b, auto) { b->SetActive(true); }},
        {"parent deactivated", [](auto b, auto) { b->parent()->SetActive(false); },
         [](auto b, auto) { b->parent()->SetActive(true); }},
        {"collider destroyed",
         [this](auto, auto box) {
             // Destroy does not act at once. The step of length 0 lets the frame end, and the
             // collider go, without running physics that could report something.
             Object::Destroy(box);
             world.Step(0);  // carried out at the end of a frame without physics
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* a = Probed("A", {0, 0, 0});
        Box(a, true);
        // There for the case that switches off the parent, which takes B, its collider and its
        // body out together.
        GameObject* parent = Probed("P", {0, 0, 0});
        GameObject* b = Probed("B", {0, 0, 0}, parent);
        BoxCollider* box = Box(b);
        Body(b);
        EXPECT_EQ(PhysicsStep(), (Calls{"A Enter B", "B Enter A"}));

        c.leave(b, box);
        // Two silent steps in a row: the first shows that no exit is sent, the second that it does
        // not come late.
        EXPECT_EQ(PhysicsStep(), Calls{});
        EXPECT_EQ(PhysicsStep(), Calls{});
        if (c.back) {
            c.back(b, box);
            EXPECT_EQ(PhysicsStep(), (Calls{"A Enter B", "B Enter A"}));
        }
        world.DestroyNow(*a);
        // Takes B along, as its child.
        world.DestroyNow(*parent);
    }
}

TEST_F(PhysicsTest, HooksThatSwitchCollidersOffCutTheRestOfTheStep) {
    GameObject* a = Probed("A", {0, 0, 0});
    // All three stand at the origin and A is the only trigger, so the step has the pairs A-B and
    // A-C. B and C are both solid and do not pair with each other.
    Box(a, true);
    GameObject* b = Probed("B", {0, 0, 0});
    Box(b);
    Body(b);
    GameObject* c = Probed("C", {0, 0, 0});
    Box(c);
    Body(c);
    // A switches off whatever enters it first; B never hears its enter, and gets no exit.
    a->GetComponent<TriggerProbe>()->onEnter = [](Collider& other) { other.SetEnabled(false); };
    // Without the action there would be four calls. A switches B off on entering, so "B Enter A"
    // is dropped, and then the same happens with C. The pair A-C itself is still delivered.
    EXPECT_EQ(PhysicsStep(), (Calls{"A Enter B", "A Enter C"}));
    EXPECT_EQ(PhysicsStep(), Calls{});
}

TEST_F(PhysicsTest, DisabledBehavioursStillHearTriggers) {
    GameObject* a = Probed("A", {0, 0, 0});
    Box(a, true);
    // Switches off the probe, not its collider: the enabled flag of a behaviour does not hold back
    // its trigger hooks, while that of a collider ends its pairs.
    a->GetComponent<TriggerProbe>()->SetEnabled(false);
    GameObject* b = Probed("B", {0, 0, 0});
    Box(b);
    Body(b);
    EXPECT_EQ(PhysicsStep(), (Calls{"A Enter B", "B Enter A"}));
}

TEST_F(PhysicsTest, RaycastFindsTheNearestColliderTriggersIncluded) {
    Box(Probed("Wall", {0, 0, 10}));
    Box(Probed("Glass", {0, 0, 5}), true);
    GameObject* big = Probed("Big", {10, 0, 0});
    // The scale counts for the shape: the unit box reaches 1 from its centre at x 10, so the ray
    // meets it at 9.
    big->transform().localScale = {2, 2, 2};
    Box(big);
    GameObject* offset = Probed("Offset", {0, 0, -10});
    // The collider is moved and the object is not. The box spans y 2.5 to 3.5, so a ray at height
    // 0 passes below it, and one at height 3 hits it at 9.5.
    Box(offset)->center = {0, 3, 0};
    auto* ball = Probed("Ball", {0, 5, 0})->AddComponent<SphereCollider>();
    ball->radius = 1;
    auto* pill = Probed("Pill", {-10, 0, 0})->AddComponent<CapsuleCollider>();
    pill->height = 3;
    // Off and Asleep stand on the ray towards Glass and nearer than it, at z 3 and z 2. If a
    // disabled collider or an inactive object counted, they would be hit first.
    Box(Probed("Off", {0, 0, 3}))->SetEnabled(false);
    GameObject* asleep = Probed("Asleep", {0, 0, 2});
    Box(asleep);
    asleep->SetActive(false);

    struct Case {
        Vector3 origin, direction;
        float maxDistance;
        const char* hit;  // nullptr: nothing
        float distance;
    };
    // Glass at z 5 has its near face at 4.5, so a limit of 4 ends just short of it. The pill of
    // height 3 reaches 1.5 up, and a ray from y 5 straight down meets it at 3.5. A direction of
    // length 0 points nowhere and gives no hit.
    std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 1}, Physics::infinity, "Glass", 4.5f},
        {{0, 0, 0}, {0, 0, 7}, Physics::infinity, "Glass", 4.5f},  // length does not matter
        {{0, 0, 0}, {0, 0, 1}, 4, nullptr, 0},
        {{0, 0, 5}, {0, 0, 1}, Physics::infinity, "Wall", 4.5f},  // starts inside the glass
        {{0, 0, 0}, {1, 0, 0}, Physics::infinity, "Big", 9},
        {{0, 3, 0}, {0, 0, -1}, Physics::infinity, "Offset", 9.5f},
        {{0, 0, 0}, {0, 0, -1}, Physics::infinity, nullptr, 0},
        {{0, 0, 0}, {0, 1, 0}, Physics::infinity, "Ball", 4},
        {{0, 0, 0}, {0, -1, 0}, Physics::infinity, nullptr, 0},
        {{0, 0, 0}, {-1, 0, 0}, Physics::infinity, "Pill", 9.5f},
        {{-10, 5, 0}, {0, -1, 0}, Physics::infinity, "Pill", 3.5f},  // height counts the ends
        {{0, 0, 0}, {0, 0, 0}, Physics::infinity, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hit ? c.hit : "nothing") + " along " +
                     std::to_string(c.direction.x) + "," + std::to_string(c.direction.y) + "," +
                     std::to_string(c.direction.z));
        RaycastHit hit;
        bool found = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance);
        EXPECT_EQ(found, c.hit != nullptr);
        // The overload without a hit must agree with the other one, for misses too.
        EXPECT_EQ(Physics::Raycast(c.origin, c.direction, c.maxDistance), found);
        // The hit is looked at only when something was both found and expected; a mismatch has
        // already been reported above.
        if (!found || !c.hit) continue;
        EXPECT_EQ(hit.collider->gameObject().name(), c.hit);
        EXPECT_EQ(hit.transform, &hit.collider->transform());
        EXPECT_NEAR(hit.distance, c.distance, 1e-3);
        // The distance is measured in world units along the normalised direction, so {0, 0, 7}
        // gives the same 4.5 and the same point as {0, 0, 1}.
        EXPECT_NEAR(glm::length(hit.point - (c.origin + glm::normalize(c.direction) * c.distance)),
                    0, 1e-3);
        // These rays meet their shapes head on, so the normal points straight back along the ray.
        // A slanting hit would give a value above -1.
        EXPECT_NEAR(glm::dot(hit.normal, glm::normalize(c.direction)), -1, 1e-3);
    }

    // Moved by hand, without a physics step in between.
    ball->transform().SetPosition({0, -5, 0});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, -1, 0}));
    // The old place must be empty as well: a ball found both above and below would mean that a
    // former position was still in use.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}));
}

TEST_F(PhysicsTest, RaysThatPassCloseByMiss) {
    // Each ray crosses the shape's bounding box; those 2 cm outside the shape itself miss.
    auto* ball = Probed("Ball", {0, 0, 10})->AddComponent<SphereCollider>();
    ball->radius = 1;
    GameObject* pill = Probed("Pill", {10, 0, 0});
    pill->transform().localRotation = Math::Euler({0, 0, 90});  // lying along X
    auto* capsule = pill->AddComponent<CapsuleCollider>();
    capsule->height = 3;
    GameObject* crate = Probed("Crate", {0, 0, -10});
    crate->transform().localRotation = Math::Euler({0, 45, 0});
    Box(crate)->size = {2, 2, 2};

    struct Case {
        Vector3 origin, direction;
        const char* hit;  // nullptr: nothing
        float distance;
    };
    // At x 0.9 the ball's surface is sqrt(1 - 0.81) = 0.436 before its centre, hence 10 - 0.436 =
    // 9.564. The crate's corner reaches 1.414 along X; at 1.2 the surface lies 0.214 before the
    // centre, at z -9.786, which is 1.786 from z -8. The pill's end is centred at x 9, and at
    // height 0.48 its surface lies 0.14 before that, at 8.86.
    const std::vector<Case> cases = {
        {{1.02f, 0, 0}, {0, 0, 1}, nullptr, 0},        // past the ball
        {{0.9f, 0, 0}, {0, 0, 1}, "Ball", 9.564f},     // inside its edge
        {{0, 0.52f, 0}, {1, 0, 0}, nullptr, 0},        // over the pill's end
        {{0, 0.48f, 0}, {1, 0, 0}, "Pill", 8.86f},     // just under its top
        {{1.43f, 0, -8}, {0, 0, -1}, nullptr, 0},      // past the crate's corner
        {{1.2f, 0, -8}, {0, 0, -1}, "Crate", 1.786f},  // by its corner
        {{0, 0, 10.5f}, {0, 0, 1}, nullptr, 0},        // from inside the ball, outwards
        {{10, 0.2f, 0}, {0, 1, 0}, nullptr, 0},        // from inside the pill, outwards
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hit ? c.hit : "nothing") + " from " +
                     std::to_string(c.origin.x) + "," + std::to_string(c.origin.y) + "," +
                     std::to_string(c.origin.z));
        RaycastHit hit;
        // Stops the test on a mismatch, because the hit read below is only filled in when the ray
        // found something.
        ASSERT_EQ(Physics::Raycast(c.origin, c.direction, hit, 20), c.hit != nullptr);
        if (!c.hit) continue;
        EXPECT_EQ(hit.collider->gameObject().name(), c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3);
    }
}

TEST_F(PhysicsTest, RaysStartingInsideAColliderPassThroughIt) {
    // Whichever way the ray heads from inside (towards the middle too), the collider it starts
    // in is not hit; the wall behind is.
    auto* ball = Probed("Ball", {0, 0, 0})->AddComponent<SphereCollider>();
    ball->radius = 1;
    auto* pill = Probed("Pill", {0, 0, 5})->AddComponent<CapsuleCollider>();
    pill->height = 3;
    Box(Probed("Crate", {0, 0, -5}))->size = {2, 2, 2};
    GameObject* wall = Probed("Wall", {10, 0, 0});
    // Large enough in Y and Z to stand behind all the rays, whatever their start. Its near face is
    // at x 9.5.
    Box(wall)->size = {1, 40, 40};

    // One start in the ball, one in the rounded end of the pill, and two in the crate, the last
    // just 1 cm from its face. All lie at negative x and head for positive x, so each ray crosses
    // the middle of its shape on the way out.
    for (Vector3 origin : {Vector3{-0.5f, 0.3f, 0}, Vector3{-0.4f, 1.2f, 5},
                           Vector3{-0.6f, 0.5f, -5}, Vector3{-0.99f, 0, -5}}) {
        SCOPED_TRACE(std::to_string(origin.x) + "," + std::to_string(origin.y) + "," +
                     std::to_string(origin.z));
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(origin, {1, 0, 0}, hit));
        EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
        // The length runs from the start to the wall's face: from x -0.5 it is 10.
        EXPECT_NEAR(hit.distance, 9.5f - origin.x, 1e-3);
    }
}

TEST_F(PhysicsTest, RaysSeeEveryChangeMadeSinceTheLastCast) {
    // A ball three levels down, and a chain deeper than most to move it under. Rays along Z
    // from the origin, with no step between them, each after one change written straight into
    // a field.
    GameObject* root = Probed("Root", {0, 0, 10});
    GameObject* arm = Probed("Arm", {0, 0, 0}, root);
    GameObject* hand = Probed("Hand", {0, 0, 0}, arm);
    auto* ball = hand->AddComponent<SphereCollider>();
    ball->radius = 1;
    GameObject* top = Probed("Top", {0, 0, 0});
    GameObject* link = top;
    // The last of the eight links alone is moved, to z 20; the others lie on top of one another. A
    // change at the top therefore has to come down through the whole chain.
    for (int i = 0; i < 8; ++i) link = Probed("Link", {0, 0, i == 7 ? 20.0f : 0.0f}, link);

    auto expectHitAt = [&](const char* change, float distance) {
        SCOPED_TRACE(change);
        // Cast twice: the second ray follows no change and must give the same answer as the first,
        // so looking at the scene must not alter what is seen.
        for (int cast = 0; cast < 2; ++cast) {
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
            EXPECT_EQ(hit.collider, ball);
            EXPECT_NEAR(hit.distance, distance, 1e-3);
        }
    };
    expectHitAt("as placed", 9);
    root->transform().localPosition = {0, 0, 12};
    expectHitAt("root moved", 11);
    arm->transform().localPosition = {0, 0, -4};
    expectHitAt("middle moved", 7);
    // The scale acts on the arm's offset and on the radius alike: the centre goes to 12 - 8 = 4
    // and the radius to 2, so the ray meets the ball at 2.
    root->transform().localScale = {2, 2, 2};
    expectHitAt("root scaled", 2);
    root->transform().localPosition = {0, 0, 13};
    expectHitAt("root moved again", 3);
    root->transform().localPosition = {0, 0, 12};
    expectHitAt("root moved back", 2);
    // Shifts the centre by 1 in the ball's own space, which is 2 in the world: from 4 to 6, less
    // the radius of 2.
    ball->center = {0, 0, 1};
    expectHitAt("center shifted", 4);
    ball->radius = 0.5f;
    expectHitAt("radius shrunk", 5);
    // Half a turn about Y puts the shifted centre on the near side: 4 - 2 = 2, less the radius,
    // now 0.5 times 2, gives 1.
    arm->transform().localRotation = Math::Euler({0, 180, 0});
    expectHitAt("middle turned", 1);
    // With false the local values are kept, so the hand jumps to the link at z 20 and leaves the
    // old scale and turn behind: 20 plus the shift of 1, less 0.5, is 20.5.
    hand->transform().SetParent(&link->transform(), false);
    expectHitAt("reparented", 20.5f);
    top->transform().localPosition = {0, 0, -10};
    expectHitAt("deep chain's top moved", 10.5f);
    // The object's own scale works on the shift and the radius: 10 + 4 - 2 = 12.
    hand->transform().localScale = {4, 4, 4};
    expectHitAt("own scale", 12);
}

TEST_F(PhysicsTest, CollidersSharingAParentEachSeeTheirOwnChangesAtTheNextCast) {
    // A box and a sphere on one shelf, two rays along Z (at x -2 and x 2), each cast twice after
    // every change with no step between: a change to one of them, or to what they share, shows
    // at once in the ray it concerns and in no other. -1: the ray hits nothing.
    GameObject* shelf = Probed("Shelf", {0, 0, 10});
    GameObject* left = Probed("Left", {-2, 0, 0}, shelf);
    GameObject* right = Probed("Right", {2, 0, 0}, shelf);
    GameObject* cart = Probed("Cart", {-4, 0, 22});
    BoxCollider* box = Box(left);
    auto* ball = right->AddComponent<SphereCollider>();
    ball->radius = 1;
    // The changes build on one another, so the order of the table matters and each pair of
    // distances describes the scene after all the changes up to there.
    struct Change {
        const char* what;
        std::function<void()> make;
        float atMinus2, at2;
    };
    const std::vector<Change> changes = {
        {"as placed", [] {}, 9.5f, 9},
        {"shelf moved",
         [&] {
             shelf->transform().localPosition = {0, 0, 12};
         },
         11.5f, 11},
        {"box deepened",
         [&] {
             // The box grows to both sides of its centre: at a depth of 3 its near face is 12 -
             // 1.5 = 10.5.
             box->size = {1, 1, 3};
         },
         10.5f, 11},
        {"box deepened along z alone", [&] { box->size.z = 5; }, 9.5f, 11},
        {"ball grown", [&] { ball->radius = 2; }, 9.5f, 10},
        {"the same written again",
         [&] {
             // Writing the value that is already there must leave both answers as they were.
             shelf->transform().localPosition = {0, 0, 12};
         },
         9.5f, 10},
        {"right moved within the shelf", [&] { right->transform().localPosition.z = -4; }, 9.5f, 6},
        // Half a turn: the box now stands at x 2, the sphere at x -2.
        {"shelf turned",
         [&] {
             // The sphere, at {2, 0, -4} on the shelf, comes to x -2 and z 16; less its radius of
             // 2, that is 14. The box comes to x 2, and its near face stays at 12 - 2.5 = 9.5.
             shelf->transform().localRotation = Math::Euler({0, 180, 0});
         },
         14, 9.5f},
        {"box's object switched off", [&] { left->SetActive(false); }, 14, -1},
        {"box's object back on", [&] { left->SetActive(true); }, 14, 9.5f},
        {"sphere disabled", [&] { ball->SetEnabled(false); }, -1, 9.5f},
        {"sphere enabled", [&] { ball->SetEnabled(true); }, 14, 9.5f},
        {"sphere onto the cart", [&] { right->transform().SetParent(&cart->transform(), false); },
         16, 9.5f},
        {"cart moved",
         [&] {
             // Moves the cart alone: the sphere rides on it now, at z 18 before and 19 after,
             // while the box on the shelf must not notice.
             cart->transform().Translate({0, 0, 1});
         },
         17, 9.5f},
        {"shelf moved back",
         [&] {
             shelf->transform().SetPosition({0, 0, 10});
         },
         17, 7.5f},
        {"box made a trigger", [&] { box->isTrigger = true; }, 17, 7.5f},
        // The sphere goes with the cart; the shelf and its box stay on.
        {"cart destroyed", [&] { world.DestroyNow(*cart); }, -1, 7.5f},
        {"shelf moved after",
         [&] {
             shelf->transform().localPosition = {0, 0, 11};
         },
         -1, 8.5f},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.make();
        for (int cast = 0; cast < 2; ++cast)
            for (auto [x, distance] : {std::pair{-2.0f, change.atMinus2}, {2.0f, change.at2}}) {
                RaycastHit hit;
                const bool hits = Physics::Raycast({x, 0, 0}, {0, 0, 1}, hit);
                // A negative expected distance stands for a miss, so the sign says whether there
                // should be a hit. The test stops at the first wrong answer, as later rows depend
                // on this one.
                ASSERT_EQ(hits, distance >= 0) << "ray at x " << x;
                if (hits) {
                    EXPECT_NEAR(hit.distance, distance, 1e-3) << "ray at x " << x;
                }
            }
    }
}

TEST_F(PhysicsTest, BodiesFallLandAndFollowTeleports) {
    // A box 1 high centred at -0.5 has its top at y 0, so a unit crate rests with its centre at
    // 0.5.
    Box(Probed("Floor", {0, -0.5f, 0}))->size = {20, 1, 20};
    GameObject* crate = Probed("Crate", {0, 3, 0});
    Box(crate);
    Rigidbody* falling = Body(crate, false);
    GameObject* lamp = Probed("Lamp", {5, 3, 0});
    Box(lamp);
    // The kinematic lamp hangs at the height from which the crate falls, as a check that gravity
    // leaves it alone.
    Body(lamp, true);

    // After half a second the crate has fallen about 1.2, from 3 to roughly 1.8, and moves at
    // about 4.9 downwards. The limits leave room for the stepping.
    world.RunSeconds(0.5);
    EXPECT_LT(crate->transform().position().y, 2.0f);  // about 3 - g t^2 / 2
    EXPECT_LT(falling->velocity().y, -3.0f);
    EXPECT_FLOAT_EQ(lamp->transform().position().y, 3);

    world.RunSeconds(2);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);  // resting on the floor
    EXPECT_NEAR(falling->velocity().y, 0, 0.1f);

    crate->transform().SetPosition({0, 10, 0});  // the Transform wins over the simulation
    // One step of falling is too short to leave the tolerance, so the crate must be at its new
    // height and not back on the floor.
    PhysicsStep();
    EXPECT_NEAR(crate->transform().position().y, 10, 0.05f);

    // Switched while the body is in the air and live: from here on it must hang still like the
    // lamp.
    falling->isKinematic = true;
    world.RunSeconds(0.5);
    EXPECT_NEAR(crate->transform().position().y, 10, 0.05f);
}

TEST_F(PhysicsTest, ABodyAtRestStaysStillUntilSomethingMovesIt) {
    // A crate settles on a floor (or, without gravity, hangs where it is) and then holds
    // exactly still; each way of disturbing it afterwards sets it going again.
    struct Case {
        const char* what;
        bool gravity;
        std::function<void(World& world, GameObject& floor, Rigidbody& crate)> disturb;
        // Looks at the direction of the movement, not its amount; 1e-3 keeps rounding from passing
        // as movement.
        std::function<bool(const Vector3& before, const Vector3& after)> moved;
    };
    auto rose = [](const Vector3& a, const Vector3& b) { return b.y > a.y + 1e-3f; };
    auto fell = [](const Vector3& a, const Vector3& b) { return b.y < a.y - 1e-3f; };
    auto slid = [](const Vector3& a, const Vector3& b) { return b.x > a.x + 1e-3f; };
    const Case cases[] = {
        {"a velocity", true,
         [](World&, GameObject&, Rigidbody& b) {
             b.SetVelocity({1, 0, 0});
         },
         slid},
        {"a force", true,
         [](World&, GameObject&, Rigidbody& b) {
             b.AddForce({0, 2000, 0});
         },
         rose},
        {"the floor moved away", true,
         [](World&, GameObject& f, Rigidbody&) { f.transform().localPosition.y -= 1; }, fell},
        {"the floor switched off", true,
         [](World&, GameObject& f, Rigidbody&) { f.SetActive(false); }, fell},
        {"gravity switched on", false,
         [](World&, GameObject&, Rigidbody& b) { b.useGravity = true; }, fell},
        {"another body running into it", true,
         [](World& w, GameObject&, Rigidbody&) {
             // Floating just clear of the floor, so that only the crate slows it.
             GameObject* pusher = w.CreateObject("Pusher", nullptr);
             // Its underside is at 0.1, clear of the floor. Its front starts at x -2.5 and the
             // crate's side is at -0.5, so at speed 4 it gets there after half a second, inside
             // the second that is run afterwards.
             pusher->transform().localPosition = {-3, 0.6f, 0};
             pusher->AddComponent<BoxCollider>();
             auto* rb = pusher->AddComponent<Rigidbody>();
             rb->useGravity = false;
             rb->freezeRotation = true;
             rb->SetVelocity({4, 0, 0});
             w.FinishCreation(*pusher);
         },
         slid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A world for each case, so that neither a pusher nor a moved floor carries over to the
        // next.
        World fresh;
        GameObject* floor =
            MakeIn(fresh, "Floor", nullptr, true, {0, c.gravity ? -0.5f : -5.0f, 0});
        floor->AddComponent<BoxCollider>()->size = {20, 1, 20};
        fresh.FinishCreation(*floor);
        GameObject* crate = MakeIn(fresh, "Crate", nullptr, true, {0, 1, 0});
        crate->AddComponent<BoxCollider>();
        auto* body = crate->AddComponent<Rigidbody>();
        // Keeps the crate from tipping over, so that a push shows as plain movement of its
        // position.
        body->freezeRotation = true;
        body->useGravity = c.gravity;
        fresh.FinishCreation(*crate);
        fresh.RunSeconds(2);
        const Vector3 settled = crate->transform().position();
        EXPECT_NEAR(settled.y, c.gravity ? 0.5f : 1.0f, 0.05f);
        fresh.RunSeconds(1);
        // Exact on purpose of the rule: a body at rest must not creep, not even by a rounding
        // error per step. The same goes for the velocity of exactly zero.
        EXPECT_EQ(crate->transform().position(), settled);
        EXPECT_EQ(body->velocity(), (Vector3{0, 0, 0}));

        c.disturb(fresh, *floor, *body);
        fresh.RunSeconds(1);
        EXPECT_TRUE(c.moved(settled, crate->transform().position()));
    }
}

TEST_F(PhysicsTest, CollidersRideAlongWithAFallingBodyInTheSameStep) {
    // Two crates fall side by side onto a trigger pad: one's collider sits on the crate itself,
    // the other's on a child holding a kinematic body of its own. Both reach the pad, and
    // enter it, in the same step.
    GameObject* pad = Probed("Pad", {0, 0, 0});
    Box(pad, true)->size = {20, 1, 20};
    GameObject* plain = Probed("Plain", {-2, 4, 0});
    Box(plain);
    Body(plain, false);
    GameObject* holder = Probed("Holder", {2, 4, 0});
    Body(holder, false);
    GameObject* rider = Probed("Rider", {0, 0, 0}, holder);
    // Moves because its parent falls, not by its own body, which is kinematic. Its collider has to
    // be brought along within the step in which the holder moves; otherwise it would enter the pad
    // a step late.
    Box(rider);
    Body(rider);
    // 0 means not entered yet, and the steps count from 1. The loop ends once both have entered,
    // or after 100 steps.
    int plainAt = 0, riderAt = 0;
    for (int step = 1; step <= 100 && (plainAt == 0 || riderAt == 0); ++step) {
        for (const std::string& call : PhysicsStep()) {
            if (call == "Pad Enter Plain") plainAt = step;
            if (call == "Pad Enter Rider") riderAt = step;
        }
    }
    // An enter in the first step would mean that the crate began inside the pad, and the
    // comparison below would say nothing about falling.
    EXPECT_GT(plainAt, 1);
    EXPECT_EQ(riderAt, plainAt);
}

TEST_F(PhysicsTest, ForcesVelocitiesAndMovesActInTheNextStep) {
    GameObject* puck = Probed("Puck", {0, 0, 0});
    Box(puck);
    Rigidbody* body = Body(puck, false);
    body->useGravity = false;
    body->mass = 2;
    body->AddForce({0, 0, 10});
    // Set after the force and with no z part: the velocity does not cancel the force that is
    // waiting, which still adds its share in the step.
    body->SetVelocity({1, 0, 0});
    PhysicsStep();
    // A force of 10 on a mass of 2 accelerates by 5, so one step adds 5 times its length. The
    // second step must leave that value alone.
    EXPECT_NEAR(body->velocity().z, 10 / 2.0f * World::kFixedStep, 1e-4);
    EXPECT_NEAR(puck->transform().position().x, World::kFixedStep, 1e-4);
    PhysicsStep();  // the force was used up
    EXPECT_NEAR(body->velocity().z, 10 / 2.0f * World::kFixedStep, 1e-4);

    GameObject* lift = Probed("Lift", {5, 0, 0});
    Box(lift);
    Rigidbody* rails = Body(lift, true);
    rails->MovePosition({5, 2, 0});
    // MovePosition is a request: the transform stays at 0 until the physics step carries it out.
    EXPECT_FLOAT_EQ(lift->transform().position().y, 0);
    PhysicsStep();
    EXPECT_FLOAT_EQ(lift->transform().position().y, 2);
}

TEST_F(PhysicsTest, NoPhysicsStepsAtTimeScaleZero) {
    GameObject* a = Probed("A", {0, 0, 0});
    Box(a, true);
    GameObject* b = Probed("B", {0, 0, 0});
    Box(b);
    // Not kinematic, so if a step did run at time scale 0, it would show as a fall as well as in
    // the trigger calls.
    Body(b, false);
    world.SetTimeScale(0);
    // Emptied by hand, since RunFrames does not go through PhysicsStep.
    calls.clear();
    world.RunFrames(30);
    EXPECT_EQ(calls, Calls{});
    EXPECT_FLOAT_EQ(b->transform().position().y, 0);
    world.SetTimeScale(1);
    world.RunFrames(2);
    // The overlap that stood there during the pause is reported as an enter once time runs. There
    // is no Stay, so these two frames held a single physics step.
    EXPECT_EQ(calls, (Calls{"A Enter B", "B Enter A"}));
}

TEST_F(PhysicsTest, NegativeSizeWarnsOnceAndCountsAsPositive) {
    GameObject* o = Probed("Crate", {0, 0, 10});
    Box(o)->size = {-2, 2, 2};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The size of -2 counts as 2: the near face is at 10 - 1 = 9, the same as for a positive size.
    EXPECT_NEAR(hit.distance, 9, 1e-3);
    // A second cast over the same box, there to show that the warning is not repeated per cast.
    Physics::Raycast({0, 0, 0}, {0, 0, 1});
    int warnings = 0;
    for (const LogLine& line : world.log())
        if (line.level == LogLevel::Warning &&
            line.text.find("BoxCollider on '/Crate'") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1);
}

TEST_F(PhysicsTest, ContentKeys) {
    const Registry& r = Registry::Get();
    // The common base can be looked up but not created, so content has to name one of the concrete
    // colliders.
    EXPECT_EQ(r.FindType("Collider")->create, nullptr);
    // The names are those that scene files use, so renaming one in the registration breaks content
    // even though the C++ code still builds. The types listed here must also be creatable.
    std::vector<std::pair<const char*, const char*>> keys = {
        {"BoxCollider", "center"},     {"BoxCollider", "size"},      {"BoxCollider", "isTrigger"},
        {"BoxCollider", "enabled"},    {"SphereCollider", "radius"}, {"CapsuleCollider", "radius"},
        {"CapsuleCollider", "height"}, {"Rigidbody", "isKinematic"}, {"Rigidbody", "useGravity"},
        {"Rigidbody", "mass"},
    };
    for (auto [type, field] : keys) {
        SCOPED_TRACE(std::string(type) + "." + field);
        const TypeInfo* t = r.FindType(type);
        ASSERT_NE(t, nullptr);
        EXPECT_NE(t->create, nullptr);
        EXPECT_NE(t->FindField(field), nullptr);
    }
    EXPECT_TRUE(r.FindType("CapsuleCollider")->IsA(*r.FindType("Collider")));
}

}  // namespace
