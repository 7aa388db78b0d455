// The zombie mode's status layer and mission tracker, and the animators' IK pass, in worlds
// built in code: the cases a played level cannot reach (a mission without objectives, a second
// step during a fade, a health text without a kit player, a fill that ends a respawn cycle).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "app/Registrations.h"
#include "engine/Content.h"
#include "engine/World.h"
#include "gameplay/ObjectiveHandler_Brio.h"
#include "hud/EnemyHealthBar.h"
#include "hud/ExtraScript.h"
#include "hud/HealthText.h"
#include "kit/Shooter.h"
#include "platform/Animation.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/UI.h"
#include "platform/detail/ContentReading.h"

namespace {

// Writes down the order of the hooks the frame calls on it.
class HookOrderProbe : public Behaviour {
public:
    // Grows by one entry for each hook call and is not emptied between frames, so a test that
    // looks at a single frame clears it first.
    std::vector<std::string> seen;
    void Update() override { seen.push_back("Update"); }
    void OnAnimatorIK(int layer) override { seen.push_back("IK" + std::to_string(layer)); }
    void LateUpdate() override { seen.push_back("LateUpdate"); }

    static void Register(Registry& r) {
        r.Class<HookOrderProbe>("HookOrderProbe").Base<Behaviour>();
    }
};

class CombatTest : public WorldTest {
protected:
    // GoogleTest runs this once for each suite, and MissionTest inherits it, so it can run twice
    // in one process against the same Registry. The FindType check keeps the probe from being
    // registered a second time.
    static void SetUpTestSuite() {
        RegisterAllTypes();
        if (!Registry::Get().FindType("HookOrderProbe")) HookOrderProbe::Register(Registry::Get());
    }
};

// Two probes share one frame: one sits beside an Animator, the other on an object without one.
// Comparing their whole call lists proves both the place of the IK pass and that the second probe
// gets none.
TEST_F(CombatTest, TheIKPassRunsBetweenUpdatesAndLateUpdatesOnlyBesideAnEnabledAnimator) {
    GameObject* rider = Make("Rider");
    auto& animator = Place<Animator>(rider);
    auto& onRider = Place<HookOrderProbe>(rider);
    GameObject* elsewhere = Make("Elsewhere");
    auto& away = Place<HookOrderProbe>(elsewhere);
    world.FinishCreation(*rider);
    world.FinishCreation(*elsewhere);
    world.Step();
    // IK0 is the hook's name with the layer number it was passed, so this also pins the pass to a
    // single call, for layer 0.
    EXPECT_EQ(onRider.seen, (std::vector<std::string>{"Update", "IK0", "LateUpdate"}));
    EXPECT_EQ(away.seen, (std::vector<std::string>{"Update", "LateUpdate"}));

    // Disabling the animator, with the component still in place, has to be enough to stop the IK
    // pass from the next frame on.
    animator.SetEnabled(false);
    onRider.seen.clear();
    world.Step();
    EXPECT_EQ(onRider.seen, (std::vector<std::string>{"Update", "LateUpdate"}));
}

// --- the kit without the game around it ------------------------------------------------------

TEST_F(CombatTest, TheKitWarnsOnceForEachMissingCollaboratorAndPlaysOn) {
    // The scene holds a player and an enemy 1 m apart but no NPCRegistry, GameManager or
    // ShootingManager. Each absence may cost one warning, while attacks, death and headshots go on
    // working.
    GameObject* body = Make("Body");
    auto& player = Place<FPSPlayer>(body);
    player.hitPoints = 15;
    GameObject* zombie = Make("Zombie");
    zombie->transform().localPosition = {0, 0, 1};
    auto& enemy = Place<Enemy>(zombie);
    enemy.attackDamage = 10;
    enemy.attackInterval = 0.5f;
    GameObject* head = Make("Head", zombie);
    Place<SphereCollider>(head);
    auto& zone = Place<HeadZone>(head);
    world.FinishCreation(*body);
    world.FinishCreation(*zombie);
    world.RunSeconds(1.1);
    EXPECT_TRUE(player.dead);
    // Two attacks of 10 take 15 to 5 and then to -5. A third would leave -15, so this also shows
    // that the attacks stop at the player's death and that hit points are not clamped at zero.
    EXPECT_FLOAT_EQ(player.hitPoints, -5);
    EXPECT_EQ(Logged("no NPCRegistry in the scene"), 1);
    EXPECT_EQ(Logged("no GameManager in the scene to tell of the player's death"), 1);

    world.SetTimeScale(1);
    zone.Hit(10);
    zone.Hit(10);  // the head zone is off: nothing more
    EXPECT_EQ(zone.headshots, 1);
    EXPECT_FLOAT_EQ(enemy.hitPoints, 60);
    EXPECT_EQ(Logged("no ShootingManager in the scene to count the headshot"), 1);
    enemy.ApplyDamage(100);
    EXPECT_TRUE(enemy.dead);
    // Logged counts the log lines that contain the given text; none of the lines written so far
    // may hold these words.
    EXPECT_EQ(Logged("shooter kit"), 0);
}

// --- navigation ------------------------------------------------------------------------------

TEST_F(CombatTest, WithoutWalkableGroundThereIsNoMeshAndNoPath) {
    // The agent is the only thing in the world, so there is no collider to build from. Build
    // reports that by returning false, and the agent's calls fail quietly instead of faulting.
    GameObject* walker = Make("Walker");
    auto& agent = Place<NavigationAgent>(walker);
    world.FinishCreation(*walker);
    EXPECT_FALSE(NavMesh::Build());
    EXPECT_FALSE(NavMesh::exists());
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({5, 0, 5}));
    EXPECT_FALSE(agent.hasPath());
}

// tests/content/navbounds: each scene holds one box of ground and one agent.
TEST_F(CombatTest, GroundNoMeshCanCoverIsAFaultOfTheSceneNamingItsFile) {
    struct Case {
        const char* scene;
        const char* message;  // empty: the scene loads and its agent stands on a mesh
    };
    // Messages are matched as fragments, so a case quotes only as much as tells its fault apart.
    // The cases cover ground too thin in either direction, too long, and stacked up; 819.2 m is
    // 2048 cells of 0.4 m.
    const std::vector<Case> cases = {
        {"Floor", ""},
        {"ThinWall", "span 60 x 1.5 x 0 m, thinner than one navigation cell (0.4 m) across"},
        {"NoWidth", "span 0 x 1.5 x 60 m, thinner than one navigation cell"},
        {"Sliver", "span 60 x 1.5 x 0.001 m, thinner than one navigation cell"},
        {"LongRoad", "span 100000 x 1 x 10 m, more than the 819.2 m across and 1000 m high"},
        {"Endless", "span 9e+15 x 1 x 9e+15 m, more than the 819.2 m across"},
        {"Stacked", "cover 1201200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        WorldOptions options;
        options.contentDir = HOUSEHOLD_SOURCE_DIR "/tests/content/navbounds";
        // A new world for each scene, so that neither a mesh nor a fault of one case can carry
        // over into the next.
        World w(options);
        std::vector<ContentError> faults = w.content().LoadScene(w, c.scene);
        if (c.message[0] == '\0') {
            EXPECT_TRUE(faults.empty());
            GameObject* walker = w.FindByPath("/Walker");
            ASSERT_NE(walker, nullptr);
            EXPECT_TRUE(walker->GetComponent<NavigationAgent>()->isOnNavMesh());
            continue;
        }
        // Exactly one fault: a scene whose ground cannot be used is reported once, at the agent
        // that needed the mesh.
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_EQ(faults[0].file, std::string("scenes/") + c.scene + ".json");
        // The place is the agent's position in the scene file, counted from zero: the second
        // component of the second object, or of the fourth object in Stacked.
        EXPECT_EQ(faults[0].place, std::string(c.scene) == "Stacked" ? "objects[3].components[1]"
                                                                     : "objects[1].components[1]");
        EXPECT_NE(faults[0].message.find("the navigation agent has no ground a mesh can be built "
                                         "for: the static colliders " +
                                         std::string(c.message)),
                  std::string::npos)
            << faults[0].message;
        // A refused scene must leave no root objects behind, so a caller never finds itself with
        // half a scene.
        EXPECT_TRUE(w.roots().empty());
    }
}

TEST_F(CombatTest, GroundThatTurnsUnusableInPlayLeavesTheAgentsIdleWithOneWarning) {
    GameObject* walker = Make("Walker");
    auto& agent = Place<NavigationAgent>(walker);
    GameObject* ground = Make("Ground");
    ground->transform().localPosition = {0, -0.5f, 0};
    auto& box = Place<BoxCollider>(ground);
    box.size = {40, 1, 40};
    world.FinishCreation(*ground);
    world.FinishCreation(*walker);
    // Nothing has called Build yet: the ground was finished before the walker, and the agent had a
    // mesh as soon as it was created. In the test after this one the walker is finished first and
    // stays off the mesh until Build is called.
    ASSERT_TRUE(agent.isOnNavMesh());

    struct Case {
        const char* name;
        Vector3 size;
        const char* warning;
    };
    // A NaN compares false with everything, so a plain check against a largest or smallest size
    // would let it through; it needs a case and a message of its own.
    const float nan = std::nanf("");
    const std::vector<Case> cases = {
        {"vast", {9e15f, 1, 9e15f}, "more than the 819.2 m across"},
        {"a long road", {100000, 1, 10}, "span 100000 x 1 x 10 m"},
        {"a thin wall", {60, 1.5f, 0}, "thinner than one navigation cell"},
        {"not a number", {nan, 1, 40}, "position or size is not a finite number"},
    };
    // The loop variable has to stay a reference into `cases`, because the count expected below is
    // worked out from its address.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the collider's size changes, in play and without creating the object again; the
        // next Build has to see the new value.
        box.size = c.size;
        // Asked again and again (a game rebuilding each frame), it warns once.
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(NavMesh::Build());
        EXPECT_EQ(Logged(c.warning), 1);
        // The log is not cleared between cases, so this shared ending adds up: the case's index
        // plus one, from 1 for the first case to 4 for the last.
        EXPECT_EQ(Logged("navigation agents stay where they are"), int(&c - cases.data()) + 1);
        EXPECT_FALSE(NavMesh::exists());
        EXPECT_FALSE(agent.isOnNavMesh());
        EXPECT_FALSE(agent.SetDestination({5, 0, 5}));
        world.RunSeconds(0.5);
        // The walker still stands exactly where it was made, after half a second with neither a
        // mesh nor a destination.
        EXPECT_EQ(walker->transform().position(), Vector3(0, 0, 0));
    }
    // With usable ground back, one Build is enough: the same agent joins the new mesh and takes
    // destinations again, without being created anew.
    box.size = {40, 1, 40};
    EXPECT_TRUE(NavMesh::Build());
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_TRUE(agent.SetDestination({5, 0, 5}));
}

TEST_F(CombatTest, AgentsJoinARebuiltMeshWalkToTheirDestinationAndFollowAMoveByHand) {
    GameObject* walker = Make("Walker");
    walker->transform().localPosition = {-10, 0, 0};
    auto& agent = Place<NavigationAgent>(walker);
    agent.speed = 4;
    // The walker is finished before there is any ground, so it starts without a mesh and has to be
    // picked up by the later Build.
    world.FinishCreation(*walker);
    GameObject* ground = Make("Ground");
    ground->transform().localPosition = {0, -0.5f, 0};
    Place<BoxCollider>(ground).size = {40, 1, 40};
    GameObject* crate = Make("Crate");  // a body, not ground: it is left out of the mesh
    crate->transform().localPosition = {0, 0, 0};
    // The crate stands on the straight line from x = -10 to x = 10. Because it has a Rigidbody it
    // counts as no ground, and the walker's way is planned as if it were not there.
    Place<Rigidbody>(crate).isKinematic = true;
    Place<BoxCollider>(crate).size = {1, 1, 1};
    world.FinishCreation(*ground);
    world.FinishCreation(*crate);
    EXPECT_FALSE(agent.isOnNavMesh());

    ASSERT_TRUE(NavMesh::Build());
    EXPECT_GT(NavMesh::polygonCount(), 0);
    EXPECT_GT(NavMesh::lastBuildMilliseconds(), 0);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({0, 30, 0}));  // nowhere near the ground
    ASSERT_TRUE(agent.SetDestination({10, 0, 0}));
    EXPECT_TRUE(agent.hasPath());
    world.RunSeconds(1);
    // At 4 m/s the walker could be at x = -6 after one second; -8.5 asks only for the first 1.5 m,
    // which leaves room for it to gather speed.
    EXPECT_GT(walker->transform().position().x, -8.5f);
    EXPECT_NEAR(walker->transform().position().y, 0, 1e-4f);
    // The 20 m take 5 s at full speed; seven seconds in all leave time for speeding up and slowing
    // down.
    world.RunSeconds(6);
    EXPECT_NEAR(walker->transform().position().x, 10, 0.5f);

    // Moving the transform by hand overrides the agent: it takes up the new place instead of
    // pulling the walker back, and drops the path it had.
    walker->transform().SetPosition({0, 0, 12});
    world.RunFrames(3);
    EXPECT_NEAR(walker->transform().position().z, 12, 0.05f);
    EXPECT_FALSE(agent.hasPath());
    // A rebuilt mesh takes the agent where it stands, with nowhere to go.
    ASSERT_TRUE(agent.SetDestination({10, 0, 0}));
    // A path belongs to the mesh it was planned on, so after a rebuild the caller must set the
    // destination again.
    ASSERT_TRUE(NavMesh::Build());
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath());
    // Disabling the agent takes it off the mesh although the mesh itself is still there.
    agent.SetEnabled(false);
    EXPECT_FALSE(agent.isOnNavMesh());
}

// A chasing enemy plans its way again once the player has moved off the end of its path, and
// catches up with the player wherever the player went.
TEST_F(CombatTest, AChasingEnemyPlansAgainWhenThePlayerMovesAway) {
    GameObject* ground = Make("Ground");
    ground->transform().localPosition = {0, -0.5f, 0};
    Place<BoxCollider>(ground).size = {60, 1, 60};
    GameObject* body = Make("Body");
    body->transform().localPosition = {0, 0, 10};
    // Enough hit points for the player to outlive the whole chase, since a dead player would end
    // what is being measured.
    Place<FPSPlayer>(body).hitPoints = 1000;
    GameObject* zombie = Make("Zombie");
    zombie->transform().localPosition = {0, 0, -10};
    auto& enemy = Place<Enemy>(zombie);
    auto& agent = Place<NavigationAgent>(zombie);
    agent.speed = 4;
    for (GameObject* o : {ground, body, zombie}) world.FinishCreation(*o);
    ASSERT_TRUE(NavMesh::Build());
    world.RunSeconds(1);
    ASSERT_TRUE(enemy.chasing);
    // The destination, not the enemy's position, is checked here: it shows where the path in use
    // ends, before and after the player moves.
    EXPECT_NEAR(agent.destination().z, 10, 0.5f);

    body->transform().SetPosition({12, 0, 10});
    // Long enough for the enemy to notice that its path no longer ends at the player, but far too
    // short for it to arrive.
    world.RunSeconds(0.6);
    EXPECT_NEAR(agent.destination().x, 12, 0.5f);
    // From the enemy's start to the player's new place is about 23 m in a straight line, under 6 s
    // at 4 m/s, so eight more seconds are ample.
    world.RunSeconds(8);
    EXPECT_GE(enemy.attacks, 1);
    const Vector3 gap = body->transform().position() - zombie->transform().position();
    // Height is left out, so the gap is measured along the ground only.
    EXPECT_LE(glm::length(Vector3{gap.x, 0, gap.z}), enemy.attackRange);
}

// A few walkers steer every physics step; a horde steers every fifth and is carried along its
// velocities in between: while they gather speed, a horde's velocities change a fifth as often
// as a small crowd's, yet every walker moves on every step and each reaches its own end.
TEST_F(CombatTest, AHordeSteersEveryFifthStepAndWalksOnBetween) {
    struct Case {
        int walkers;
        // Steering on every step can change the velocity up to 15 times, and steering on every
        // fifth about 15 / 5 = 3 times. The ranges allow for a step without a change and for where
        // in the cycle the count begins.
        int fewestChanges, mostChanges;  // of the first walker's velocity over 15 steps
    };
    for (const Case& c : {Case{8, 13, 15}, Case{40, 2, 4}}) {
        SCOPED_TRACE(c.walkers);
        World crowdWorld;
        GameObject* ground = MakeIn(crowdWorld, "Ground", nullptr, true, {0, -0.5f, 0});
        PlaceIn<BoxCollider>(crowdWorld, ground).size = {80, 1, 80};
        crowdWorld.FinishCreation(*ground);
        ASSERT_TRUE(NavMesh::Build());
        std::vector<NavigationAgent*> agents;
        for (int i = 0; i < c.walkers; ++i) {
            // The walkers stand in a row 1 m apart along z, from -20 upwards, and each is sent 40
            // m straight along x. The lanes run side by side, so nobody has to cross another's
            // way.
            GameObject* walker = MakeIn(crowdWorld, "Walker" + std::to_string(i), nullptr, true,
                                        {-20, 0, float(i) - 20});
            agents.push_back(&PlaceIn<NavigationAgent>(crowdWorld, walker));
            crowdWorld.FinishCreation(*walker);
        }
        crowdWorld.Step();
        for (int i = 0; i < c.walkers; ++i)
            ASSERT_TRUE(agents[i]->SetDestination({20, 0, float(i) - 20}));

        Transform& first = agents[0]->transform();
        // A horde may not steer until its fifth step, so up to five steps pass before counting
        // starts. Without this the steps spent standing still would count as steps without a move.
        for (int i = 0; i < 5 && agents[0]->velocity() == Vector3{0, 0, 0}; ++i)
            crowdWorld.Step(World::kFixedStep);  // a frame of one physics step
        int moves = 0, changes = 0, steps = 0;
        for (; steps < 15; ++steps) {
            const Vector3 place = first.position(), velocity = agents[0]->velocity();
            crowdWorld.Step(World::kFixedStep);
            // Each comparison adds 0 or 1. Position and velocity are both read just before the
            // step, so one step is judged at a time.
            moves += first.position() != place;
            changes += agents[0]->velocity() != velocity;
        }
        // Every step has to move the walker, including the horde's steps without steering, on
        // which its velocity stays the same.
        EXPECT_EQ(moves, steps);
        EXPECT_GE(changes, c.fewestChanges);
        EXPECT_LE(changes, c.mostChanges);

        crowdWorld.RunSeconds(20);
        for (int i = 0; i < c.walkers; ++i) {
            const Vector3 p = agents[i]->transform().position();
            // Each walker is held to its own end, z included, so one pushed into a neighbour's
            // lane would fail here.
            EXPECT_NEAR(p.x, 20, 0.5f) << i;
            EXPECT_NEAR(p.z, float(i) - 20, 0.5f) << i;
        }
    }
}

// Walkers all bound for one point gather round it shoulder to shoulder: however dense the press,
// each keeps off the ones nearest it, and none ends up inside another.
TEST_F(CombatTest, APressOfWalkersKeepsApartRoundTheirCommonEnd) {
    GameObject* ground = Make("Ground");
    ground->transform().localPosition = {0, -0.5f, 0};
    Place<BoxCollider>(ground).size = {60, 1, 60};
    world.FinishCreation(*ground);
    ASSERT_TRUE(NavMesh::Build());
    std::vector<NavigationAgent*> agents;
    for (int i = 0; i < 60; ++i) {
        // 6.2832 is a full turn in radians, so the 60 walkers stand 6 degrees apart, on circles of
        // 12, 14 and 16 m in turn. They come from all sides and not all at the same moment.
        const float a = float(i) * 6.2832f / 60, r = 12 + float(i % 3) * 2;
        GameObject* walker = Make("Walker" + std::to_string(i));
        walker->transform().localPosition = {r * std::cos(a), 0, r * std::sin(a)};
        agents.push_back(&Place<NavigationAgent>(walker));
        world.FinishCreation(*walker);
    }
    world.Step();
    // Destinations are given only once all the walkers exist and a frame has run, so that all of
    // them set off together.
    for (NavigationAgent* agent : agents) ASSERT_TRUE(agent->SetDestination({0, 0, 0}));
    world.RunSeconds(20);

    // Starts larger than any gap on this ground, so the first pair measured replaces it.
    float nearest = 1e9f;
    int gathered = 0;
    for (size_t i = 0; i < agents.size(); ++i) {
        const Vector3 p = agents[i]->transform().position();
        gathered += glm::length(Vector3{p.x, 0, p.z}) < 5;
        // Starting at i + 1 measures each pair once and never a walker against itself, which would
        // give a gap of zero.
        for (size_t j = i + 1; j < agents.size(); ++j) {
            const Vector3 gap = p - agents[j]->transform().position();
            nearest = std::min(nearest, glm::length(Vector3{gap.x, 0, gap.z}));
        }
    }
    // Keeping apart must not be won by staying away: two thirds of the walkers have to stand
    // within 5 m of the common point.
    EXPECT_GE(gathered, 40);
    EXPECT_GE(nearest, 0.6f);  // two radii of 0.4 touch at 0.8
}

// Zombies that cannot get at the player for the others in the way stop pushing and wait, facing
// the player; when the ones in front fall, the press closes up again, the waiting ones with it.
TEST_F(CombatTest, ChasersHemmedInThePressWaitTheirTurn) {
    GameObject* ground = Make("Ground");
    ground->transform().localPosition = {0, -0.5f, 0};
    Place<BoxCollider>(ground).size = {60, 1, 60};
    GameObject* body = Make("Body");
    // The body stays at the origin, which lets the distances below be measured from there, and
    // with this many hit points it outlasts the attacks of the whole press.
    Place<FPSPlayer>(body).hitPoints = 1e6f;
    for (GameObject* o : {ground, body}) world.FinishCreation(*o);
    ASSERT_TRUE(NavMesh::Build());
    std::vector<Enemy*> enemies;
    for (int i = 0; i < 30; ++i) {
        const float a = float(i) * 6.2832f / 30;
        GameObject* zombie = Make("Zombie" + std::to_string(i));
        zombie->transform().localPosition = {10 * std::cos(a), 0, 10 * std::sin(a)};
        enemies.push_back(&Place<Enemy>(zombie));
        Place<NavigationAgent>(zombie).speed = 1.5f;
        world.FinishCreation(*zombie);
    }
    // The distance along the ground to the player, who stands at the origin.
    auto reach = [&](const Enemy& e) {
        const Vector3 p = e.transform().position();
        return glm::length(Vector3{p.x, 0, p.z});
    };
    world.RunSeconds(15);
    // Enemies within attack range go into `front`. Of the rest, all still count as chasing, but
    // only those that have given up pushing go into `waiting`; the others may still be on their
    // way.
    std::vector<Enemy*> front, waiting;
    for (Enemy* e : enemies) {
        if (reach(*e) <= e->attackRange) {
            front.push_back(e);
            continue;
        }
        EXPECT_TRUE(e->chasing);
        if (e->isWaiting()) waiting.push_back(e);
    }
    // These two counts guard the rest of the test: with nobody in front or nobody waiting, the
    // loops below would pass without checking anything.
    ASSERT_GE(front.size(), 6u);
    ASSERT_GE(waiting.size(), 3u);
    for (Enemy* e : waiting) {
        EXPECT_FALSE(e->GetComponent<NavigationAgent>()->hasPath());
        EXPECT_FALSE(e->GetComponent<NavigationAgent>()->isWalking());
        const Vector3 p = e->transform().position();
        // The dot product divided by the distance is the cosine of the angle between the enemy's
        // facing and the player; above 0.99 means within about 8 degrees. The distance cannot be
        // zero, since a waiting enemy is out of attack range.
        EXPECT_GT(glm::dot(e->transform().forward(), Vector3{-p.x, 0, -p.z}) / reach(*e), 0.99f)
            << "faces the player";
    }

    // The distances are noted before the front falls, in the order of `waiting`, so the same index
    // finds an enemy's old distance later.
    std::vector<float> waitedAt;
    for (Enemy* e : waiting) waitedAt.push_back(reach(*e));

    // The fallen are gone three seconds on; only those still standing are looked at after.
    for (Enemy* e : front) e->ApplyDamage(1000);
    // Collected before time runs on, because the pointers to the fallen must not be followed once
    // their objects are gone. From here on `front` is used only for its size, and `waiting` holds
    // nobody from it.
    std::vector<Enemy*> behind;
    for (Enemy* e : enemies)
        if (!e->dead) behind.push_back(e);
    world.RunSeconds(8);
    int refilled = 0, cameOn = 0;
    for (Enemy* e : behind) refilled += reach(*e) <= e->attackRange;
    // Coming at least 0.3 m closer counts as moving up; a smaller change could be mere jostling.
    for (size_t i = 0; i < waiting.size(); ++i) cameOn += reach(*waiting[i]) < waitedAt[i] - 0.3f;
    // As many enemies as fell must have taken their places within attack range.
    EXPECT_GE(refilled, int(front.size()));
    // Integer division rounds down, so of 3 waiting enemies 1 has to have come on, and of 8 it is
    // 4.
    EXPECT_GE(cameOn, int(waiting.size()) / 2);
}

// --- mission tracker ---------------------------------------------------------------------------

struct Mission {
    // The pointers are borrowed: the objects belong to the fixture's world and are good only as
    // long as it keeps them.
    ObjectiveHandler_Brio* tracker;
    Image* cover;
    std::vector<GameObject*> objects;  // one per associated object, in mission order
};

class MissionTest : public CombatTest {
protected:
    using Types = ObjectiveHandler_Brio::ObjectiveTypes;

    // A tracker over one mission; each objective has `counts[i]` associated objects, all
    // inactive and disabled on moving past.
    Mission Build(const std::vector<std::pair<Types, int>>& objectives) {
        Mission m;
        // The cover starts hidden and fully transparent, so a test can tell a fade that has begun
        // by the object becoming active.
        GameObject* cover = Make("Cover", nullptr, false);
        m.cover = &Place<Image>(cover);
        m.cover->color = {0, 0, 0, 0};
        GameObject* root = Make("Tracker");
        m.tracker = &Place<ObjectiveHandler_Brio>(root);
        m.tracker->toFade = m.cover;
        ObjectiveHandler_Brio::Level level;
        for (auto [type, count] : objectives) {
            ObjectiveHandler_Brio::Objective o;
            o.type = type;
            for (int i = 0; i < count; ++i) {
                // The things are children of the tracker's object, so finishing the root below
                // finishes them too. The running number keeps their names apart and matches their
                // index in `objects`.
                GameObject* thing = Make("Thing" + std::to_string(m.objects.size()), root, false);
                m.objects.push_back(thing);
                o.AsociatedObjects.push_back({true, thing});
            }
            level.All.push_back(o);
        }
        // Without objectives no level is added at all, so the tracker has not even a mission 0 to
        // look up.
        if (!objectives.empty()) m.tracker->AllObjectives.push_back(level);
        world.FinishCreation(*cover);
        world.FinishCreation(*root);
        // One frame runs before the test gets the tracker, so its calls land on an object already
        // in play.
        world.Step();
        return m;
    }
};

TEST_F(MissionTest, AMissionWithoutObjectivesWarnsAndNeverStarts) {
    Mission m = Build({});
    m.tracker->InitObjeiveMech();
    EXPECT_EQ(Logged("InitObjeiveMech found no objective in mission 0"), 1);
    m.tracker->EnemyKilled();
    m.tracker->Progressed();
    world.RunFrames(120);
    // The one step comes from Progressed, which counts on even without a mission; the kill adds
    // nothing, and neither call starts a fade.
    EXPECT_EQ(m.tracker->Progress, 1);
    EXPECT_FALSE(m.cover->gameObject().activeSelf());
}

TEST_F(MissionTest, AKillObjectiveNeedsOneKillPerObjectAndSwapsAtTheOpaquePoint) {
    // The objects are numbered across objectives: 0 to 2 belong to the kill objective and 3 to the
    // secure one.
    Mission m = Build({{Types::Kill, 3}, {Types::Secure, 1}});
    m.tracker->InitObjeiveMech();
    // The number of kills needed is the number of associated objects, here 3, and each kill then
    // counts towards it.
    EXPECT_EQ(m.tracker->Enemies, 3);
    EXPECT_TRUE(m.objects[0]->activeSelf());
    m.tracker->EnemyKilled();
    m.tracker->EnemyKilled();
    EXPECT_EQ(m.tracker->Progress, 0);
    m.tracker->EnemyKilled();
    // Progress moves on with the third kill itself, while the objects are exchanged only later,
    // when the cover hides the screen.
    EXPECT_EQ(m.tracker->Progress, 1);
    EXPECT_EQ(Logged("Current 1"), 1);
    EXPECT_TRUE(m.cover->gameObject().activeSelf());

    world.RunFrames(50);  // not yet opaque
    EXPECT_FALSE(m.objects[3]->activeSelf());
    EXPECT_TRUE(m.objects[0]->activeSelf());
    // That makes 62 frames since the third kill. The swap falls between the 51st and the 62nd, and
    // both sides change in it: the new object comes on and the old ones go off.
    world.RunFrames(12);
    EXPECT_TRUE(m.objects[3]->activeSelf());
    EXPECT_FALSE(m.objects[0]->activeSelf());
    EXPECT_GT(m.cover->color.a, 0.95f);  // opaque a frame ago, now fading out
    // Fading out takes about as long as fading in; at the end the cover is hidden again as well as
    // transparent, ready for the next fade.
    world.RunFrames(62);
    EXPECT_FALSE(m.cover->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(m.cover->color.a, 0);

    // A kill now, in a secure objective, counts for nothing.
    m.tracker->EnemyKilled();
    EXPECT_EQ(m.tracker->Progress, 1);
    // Moving past the last objective starts no fade and leaves its objects as they are.
    m.tracker->Progressed();
    EXPECT_EQ(m.tracker->Progress, 2);
    EXPECT_FALSE(m.cover->gameObject().activeSelf());
    EXPECT_TRUE(m.objects[3]->activeSelf());
    // Progress now lies past the last objective, and a late kill must neither count nor look up an
    // objective that does not exist.
    m.tracker->EnemyKilled();
    EXPECT_EQ(m.tracker->Progress, 2);
}

TEST_F(MissionTest, ASecondStepDuringAFadeSwapsForTheNewestObjectiveEvenPastTheEnd) {
    // Object 0 is the secure objective's, 1 and 2 are the kill objective's and 3 is the rescue
    // objective's.
    Mission m = Build({{Types::Secure, 1}, {Types::Kill, 2}, {Types::Rescue, 1}});
    m.tracker->InitObjeiveMech();
    m.tracker->Progressed();
    world.RunFrames(10);
    // The second step comes 10 frames into the first fade, before anything was swapped. The swap
    // goes by the progress at the opaque point, so it shows objective 2 and skips objective 1.
    m.tracker->Progressed();
    world.RunFrames(60);
    EXPECT_EQ(m.tracker->Progress, 2);
    EXPECT_TRUE(m.objects[3]->activeSelf());   // the rescue objective's object
    EXPECT_FALSE(m.objects[1]->activeSelf());  // the kill objective's never showed

    // Stepped past the last objective while fading: the swap finds nothing to show.
    m.tracker->Progressed();
    // Progress goes from 2 to 4 with only three objectives, while the cover, 70 frames after the
    // first step, is still fading out.
    m.tracker->Progressed();
    world.RunFrames(200);
    EXPECT_EQ(m.tracker->Progress, 4);
    // No kill count may be left standing, since the kill objective was passed over without being
    // shown.
    EXPECT_FALSE(m.tracker->Enemies > 0);
}

TEST_F(MissionTest, HighlightedMessagesShowAndHideOnTheirOwnClocks) {
    Mission m = Build({{Types::Secure, 1}});
    GameObject* frame = Make("Frame", nullptr, false);
    // The text sits on a child, and what appears and disappears is its parent, so the checks below
    // look at the frame.
    GameObject* line = Make("Line", frame);
    Text& text = Place<Text>(line);
    world.FinishCreation(*frame);
    m.tracker->lastcheckpointtext = &text;
    m.tracker->settextontext("Reach the bridge");
    // The words are set at once, even though the frame around them is still hidden.
    EXPECT_EQ(text.text, "Reach the bridge");
    world.RunSeconds(0.15);
    // The frame appears within 0.15 s of the call and is gone again at most five seconds later.
    EXPECT_TRUE(frame->activeSelf());
    world.RunSeconds(5);
    EXPECT_FALSE(frame->activeSelf());
    m.tracker->checklastobjective("Last one");
    // This message waits longer: the frame is still hidden at 2.9 s and visible at 3.1 s. Twelve
    // seconds after that it has gone again.
    world.RunSeconds(2.9);
    EXPECT_FALSE(frame->activeSelf());
    world.RunSeconds(0.2);
    EXPECT_TRUE(frame->activeSelf());
    world.RunSeconds(12);
    EXPECT_FALSE(frame->activeSelf());
}

// --- health text -------------------------------------------------------------------------------

struct HealthCase {
    float health;
    bool showNegative;
    const char* shown;
};

TEST_F(CombatTest, HealthTextShowsTheValueOrZeroForNegativesWhenAskedTo) {
    for (HealthCase c : std::vector<HealthCase>{{-5, false, "Health : 0"},
                                                {-5, true, "Health : -5"},
                                                {0, false, "Health : 0"},
                                                {37.5f, false, "Health : 37.5"},
                                                {100, true, "Health : 100"}}) {
        SCOPED_TRACE(c.shown);
        // Each value gets a world of its own, and the object made next goes into it rather than
        // into the fixture's world.
        World w;
        GameObject* o = GameObject::Create("Health");
        Text* text = o->AddComponent<Text>();
        HealthText* health = o->AddComponent<HealthText>();
        health->showNegativeHP = c.showNegative;
        health->healthGui = c.health;
        // One frame is enough to write the text and comes well before the search for a player at
        // two seconds, so the health set by hand is what gets shown.
        w.Step();
        EXPECT_EQ(text->text, c.shown);
    }
}

TEST_F(CombatTest, HealthTextWithoutAKitPlayerWarnsAndLeavesItsBarAlone) {
    GameObject* o = Make("Health");
    Place<Text>(o);
    auto& health = Place<HealthText>(o);
    GameObject* barObject = Make("Bar");
    auto& bar = Place<Image>(barObject);
    // A value that is neither empty nor full, so that any write to the bar would show.
    bar.SetFillAmount(0.4f);
    health.healthBarFiller = &bar;
    world.FinishCreation(*o);
    world.FinishCreation(*barObject);
    // The search runs two seconds after the start; the tenth on top makes sure it has happened.
    world.RunSeconds(2.1);
    EXPECT_EQ(Logged("CheckForHealth found no FPSPlayer in the scene"), 1);
    world.RunSeconds(1);
    // A second after the failed search the bar still shows what it was given: no player means no
    // write, not an empty bar.
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.4f);
}

TEST_F(CombatTest, HealthTextFollowsTheKitPlayerFromTwoSecondsOn) {
    GameObject* o = Make("Health");
    Place<Text>(o);
    auto& health = Place<HealthText>(o);
    GameObject* barObject = Make("Bar");
    auto& bar = Place<Image>(barObject);
    health.healthBarFiller = &bar;
    GameObject* body = Make("Body");
    auto& player = Place<FPSPlayer>(body);
    player.maxHitPoints = 200;
    player.hitPoints = 50;
    for (GameObject* root : {o, barObject, body}) world.FinishCreation(*root);
    world.RunSeconds(1.5);
    // Before the search the bar is still full, although the player has only a quarter of its
    // health.
    EXPECT_FLOAT_EQ(bar.fillAmount(), 1);
    world.RunSeconds(0.6);
    // The fill is hit points over the maximum, 50 / 200 = 0.25, while `healthGui` takes the plain
    // 50.
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(health.healthGui, 50);
}

TEST_F(CombatTest, HealthTextTakesUpAPlayerThatWakesAfterItsSearch) {
    GameObject* o = Make("Health");
    Place<Text>(o);
    auto& health = Place<HealthText>(o);
    GameObject* barObject = Make("Bar");
    auto& bar = Place<Image>(barObject);
    health.healthBarFiller = &bar;
    // The player lies under an inactive parent, so it has not woken when the search runs and is
    // not found.
    GameObject* kit = Make("Kit", nullptr, false);
    auto& player = Place<FPSPlayer>(Make("Body", kit));
    player.hitPoints = 40;
    for (GameObject* root : {o, barObject, kit}) world.FinishCreation(*root);
    world.RunSeconds(3);
    EXPECT_EQ(Logged("CheckForHealth found no FPSPlayer in the scene"), 1);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 1);
    // Waking the player a second after the failed search is enough: within a tenth of a second the
    // text and the bar follow it, with no second search called for by the test.
    kit->SetActive(true);
    world.RunSeconds(0.1);
    EXPECT_FLOAT_EQ(health.healthGui, 40);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.4f);
}

// --- extra script ------------------------------------------------------------------------------

TEST_F(CombatTest, FinishingAFillStopsEveryRoutineIncludingTheHealthRespawn) {
    GameObject* o = Make("Stats");
    auto& image = Place<Image>(o);
    auto& extra = Place<ExtraScript>(o);
    extra.canSpawnHealth = true;  // no spawners: the cycle would only warn at 20 s
    world.FinishCreation(*o);
    world.Step();
    extra.ResetFillerImage();
    EXPECT_FLOAT_EQ(image.fillAmount(), 0);
    extra.StartFillingImg(0.05f);
    // The fill climbs over several frames: after 4 it is still short of the target, and after 14
    // it is there, give or take one small step.
    world.RunFrames(4);
    EXPECT_LT(image.fillAmount(), 0.05f);
    world.RunFrames(10);
    EXPECT_NEAR(image.fillAmount(), 0.05f, 0.011f);
    // Runs past the 20 s at which the respawn cycle would have warned. The missing warning is the
    // proof that finishing the fill ended that routine as well.
    world.RunSeconds(21);
    EXPECT_EQ(Logged("no HealthSpawners"), 0);
}

TEST_F(CombatTest, ARespawnCycleWithoutSpawnersWarnsOnceAndEnds) {
    GameObject* o = Make("Spawns");
    auto& extra = Place<ExtraScript>(o);
    extra.canSpawnHealth = true;
    world.FinishCreation(*o);
    world.RunSeconds(20.1);
    EXPECT_EQ(Logged("no HealthSpawners or no healthPrefab"), 1);
    // Another 45 s would hold two more rounds of 20 s, so a cycle that went on after its warning
    // would have written it again.
    world.RunSeconds(45);
    EXPECT_EQ(Logged("no HealthSpawners or no healthPrefab"), 1);
}

// Resolves paths in the running world and keeps the faults it is told of.
class EventContext : public ReadContext {
public:
    // Keeps a reference to the world, so the context must not outlive it.
    explicit EventContext(World& w) : world_(w) {}
    GameObject* ResolveObject(std::string_view path) override { return world_.FindByPath(path); }
    Component* ResolveComponent(std::string_view path, const TypeInfo& type) override {
        GameObject* o = world_.FindByPath(path);
        // A path that leads to no object gives null here, before anything is asked of the object.
        return o != nullptr ? o->GetComponent(type) : nullptr;
    }
    // Gives an empty pointer for any asset: the event list read in this test names none.
    std::shared_ptr<const void> ResolveAsset(AssetKind, const Value&) override { return {}; }
    // Faults are collected instead of ending the read, so a test can check their number and
    // wording afterwards.
    void Error(const std::string& message) override { errors.push_back(message); }
    void Enter(const std::string&) override {}
    void Leave() override {}
    std::vector<std::string> errors;

private:
    World& world_;
};

TEST_F(CombatTest, AnEventListCannotBindAMethodOfSeveralArguments) {
    GameObject* zombie = Make("Zombie");
    Place<EnemyHealthBar>(zombie);
    world.FinishCreation(*zombie);
    // One event call in the form content files give it: target, method and a single argument.
    // Target and method both exist, so the argument count is the only thing left to refuse.
    Value list = Value::Array{Value::Members{
        {"target", "/Zombie"}, {"call", "EnemyHealthBar.UpdateHealthBar"}, {"arg", 1}}};
    EventList events;
    EventContext ctx(world);
    EXPECT_FALSE(ReadValue(list, events, ctx));
    ASSERT_EQ(ctx.errors.size(), 1u);
    EXPECT_EQ(ctx.errors[0],
              "EnemyHealthBar.UpdateHealthBar takes 2 arguments; an event passes one at most");
    // A refused call is not added to the list, so nothing half bound can be fired later.
    EXPECT_TRUE(events.calls.empty());
}

}  // namespace
