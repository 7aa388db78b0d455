// The runtime's rules: lifecycle order, time, scheduled calls, routines, destruction, finding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "app/Registrations.h"
#include "engine/TimedQueue.h"
#include "engine/World.h"
#include "platform/Registry.h"
#include "platform/Time.h"

namespace {

// Shared by all probes, so a test sees hooks of different objects in one sequence. Entries pile up
// until cleared, so tests clear it once their setup is done and then compare the whole list.
std::vector<std::string> events;

// Writes every hook it receives as "name:Hook".
class Probe : public Behaviour {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Update() override {
        // Frame hooks are logged on request only; otherwise lifecycle tests that step the world
        // would find these entries between the hooks they compare.
        if (logFrames) Note("Update");
    }
    void FixedUpdate() override { ++fixedSteps; }
    void LateUpdate() override {
        if (logFrames) Note("LateUpdate");
    }
    // The frame number in the entry lets a test check when a scheduled call ran as well as that it
    // ran.
    void Ping() { Note("Ping@" + std::to_string(Time::frameCount())); }
    void Count() { ++count; }
    // Writes before it waits, so starting it logs one entry at once. It never returns by itself:
    // it ends only by being stopped.
    Routine Blink() {
        for (;;) {
            Note("Blink@" + std::to_string(Time::frameCount()));
            co_await WaitForSeconds(0.1);
        }
    }
    // `label` is taken by value so that the coroutine keeps its own copy; the caller's temporary
    // string is gone by the time the wait ends.
    Routine Nap(double seconds, std::string label) {
        co_await WaitForSeconds(seconds);
        Note(label + "@" + std::to_string(Time::frameCount()));
    }
    // Goes through the frame-bound waits one after another, each entry naming the frame in which
    // the routine came back.
    Routine Waits() {
        Note("begin");
        co_await WaitForNextFrame();
        Note("next@" + std::to_string(Time::frameCount()));
        co_await WaitForEndOfFrame();
        Note("end@" + std::to_string(Time::frameCount()));
        co_await WaitForFixedUpdate();
        Note("fixed@" + std::to_string(Time::frameCount()));
    }
    // Stops every routine of its behaviour from inside one; given `nested`, first starts one
    // more that does the same while this one is still running.
    Routine Quit(bool nested) {
        Note(nested ? "outer" : "inner");
        // The nested routine runs up to its own first wait inside this call, so the outer one
        // continues only after the inner has already stopped everything.
        if (nested) StartRoutine(Quit(false));
        StopAllRoutines();
        Note(nested ? "outer goes on" : "inner goes on");
        co_await WaitForNextFrame();
        // Must never be logged: by now the routine has stopped itself, so coming back from the
        // wait would mean a stopped routine was resumed.
        Note("resumed");
    }

    bool logFrames = false;
    int fixedSteps = 0;
    int count = 0;

private:
    // Also runs from OnDestroy, so the game object and its name must still be readable while that
    // hook executes.
    void Note(const std::string& what) { events.push_back(gameObject().name() + ":" + what); }
};

// Its hooks all come from Probe; only its LateUpdate-only sibling declares one of its own.
class InheritedProbe : public Probe {};
class LateOnly : public Behaviour {
public:
    void LateUpdate() override { events.push_back(gameObject().name() + ":LateOnly"); }
};

// Registered as a static below, which ties it to the world's lifetime: constructing a new World
// empties it.
Ref<Probe> staticSlot;

// SetUp calls this before each test, but the registry outlives them, so the flag lets the
// registration happen once per process.
void RegisterProbe() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterAllTypes();
    // Invoke and StartRoutine look these methods up by string, so the names must match the ones
    // used in the tests. Nap, Waits and Quit are missing because tests pass their Routine objects
    // directly.
    Registry::Get()
        .Class<Probe>("Probe")
        .Base<Behaviour>()
        .Method("Ping", &Probe::Ping)
        .Method("Count", &Probe::Count)
        .Method("Blink", &Probe::Blink);
    Registry::Get().Class<InheritedProbe>("InheritedProbe").Base<Probe>();
    Registry::Get().Class<LateOnly>("LateOnly").Base<Behaviour>();
    Registry::Get().Static(staticSlot);
}

class RuntimeTest : public WorldTest {
protected:
    void SetUp() override {
        RegisterProbe();
        events.clear();
    }
    // A tree built like a scene: nothing wakes until FinishCreation.
    GameObject* Probed(const std::string& name, GameObject* parent = nullptr, bool active = true,
                       bool enabled = true) {
        GameObject* o = Make(name, parent, active);
        // The enabled flag is set before FinishCreation, so a disabled probe never gets an
        // OnEnable and no OnDisable is logged for it either.
        Place<Probe>(o).SetEnabled(enabled);
        return o;
    }
    // Dereferences the lookup without a check, so use it only on objects that carry a Probe and
    // have not been destroyed.
    Probe& P(GameObject* o) { return *o->GetComponent<Probe>(); }
};

using Events = std::vector<std::string>;

TEST_F(RuntimeTest, SceneWakesInDocumentOrderAndStartsNextFrame) {
    GameObject* a = Probed("A");
    Probed("A1", a);
    Probed("A2", a, true, false);  // disabled: Awake only
    Probed("A3", a, false);        // inactive: nothing
    GameObject* b = Probed("B");
    // One call wakes the whole tree below the root: parent before children, siblings in creation
    // order, and each object's Awake and OnEnable together before the next object's turn.
    world.FinishCreation(*a);
    world.FinishCreation(*b);
    EXPECT_EQ(events, (Events{"A:Awake", "A:OnEnable", "A1:Awake", "A1:OnEnable", "A2:Awake",
                              "B:Awake", "B:OnEnable"}));
    events.clear();
    world.Step();
    EXPECT_EQ(events, (Events{"A:Start", "A1:Start", "B:Start"}));
}

TEST_F(RuntimeTest, EnableDisableAndLateActivation) {
    GameObject* a = Probed("A");
    GameObject* c = Probed("C", a, false);
    world.FinishCreation(*a);
    world.Step();
    events.clear();

    c->SetActive(true);  // first activation: Awake then OnEnable, Start next frame
    EXPECT_EQ(events, (Events{"C:Awake", "C:OnEnable"}));
    events.clear();
    a->SetActive(false);  // the ancestor takes the child with it
    EXPECT_EQ(events, (Events{"A:OnDisable", "C:OnDisable"}));
    // The child's own flag is untouched by its ancestor; only the combined state turns false. That
    // is why reactivating the parent brings the child back.
    EXPECT_TRUE(c->activeSelf());
    EXPECT_FALSE(c->activeInHierarchy());
    events.clear();
    a->SetActive(true);
    EXPECT_EQ(events, (Events{"A:OnEnable", "C:OnEnable"}));
    events.clear();
    world.Step();
    // A had its Start in the earlier step and does not get another. C's was still owed, and
    // switching its parent off and on did not lose it.
    EXPECT_EQ(events, (Events{"C:Start"}));

    events.clear();
    P(c).SetEnabled(false);
    P(c).SetEnabled(false);  // no change, no hook
    P(c).SetEnabled(true);
    EXPECT_EQ(events, (Events{"C:OnDisable", "C:OnEnable"}));
}

TEST_F(RuntimeTest, DisabledBeforeStartStartsWhenEnabledAgain) {
    GameObject* a = Probed("A");
    world.FinishCreation(*a);
    P(a).SetEnabled(false);
    world.Step();
    world.Step();
    // Drops the wake and disable entries. The Start expected below shows that the two steps spent
    // disabled did not use it up.
    events.clear();
    P(a).SetEnabled(true);
    world.Step();
    EXPECT_EQ(events, (Events{"A:OnEnable", "A:Start"}));
}

TEST_F(RuntimeTest, UpdatesRunOnlyWhileEnabledAndActive) {
    GameObject* a = Probed("A");
    world.FinishCreation(*a);
    P(a).logFrames = true;
    events.clear();
    world.Step();  // Start, Update, LateUpdate
    EXPECT_EQ(events, (Events{"A:Start", "A:Update", "A:LateUpdate"}));
    events.clear();
    P(a).SetEnabled(false);
    world.Step();
    EXPECT_EQ(events, (Events{"A:OnDisable"}));
}

TEST_F(RuntimeTest, HooksInheritedFromABaseClassStillRun) {
    GameObject* a = Make("A");
    Probe* inherited = &Place<InheritedProbe>(a);
    GameObject* b = Make("B");
    Place<LateOnly>(b);
    world.FinishCreation(*a);
    world.FinishCreation(*b);
    inherited->logFrames = true;
    events.clear();
    world.Step();
    EXPECT_EQ(events, (Events{"A:Start", "A:Update", "A:LateUpdate", "B:LateOnly"}));
    world.Step();  // 2/60 s: the first 0.02 s physics step is due
    // After one frame 1/60 s is about 0.0167 s, short of 0.02; after two it is 0.033 s, enough for
    // one step but not for a second.
    EXPECT_EQ(inherited->fixedSteps, 1);
}

TEST_F(RuntimeTest, ScaledTimeAndPhysicsSteps) {
    GameObject* a = Probed("A");
    world.FinishCreation(*a);
    world.RunSeconds(1.0);
    EXPECT_NEAR(world.time(), 1.0, 1e-9);
    EXPECT_EQ(P(a).fixedSteps, 50);  // 0.02 s steps

    // At scale 0 game time and physics stand still while unscaled time runs on from 1 to 2
    // seconds.
    world.SetTimeScale(0);
    world.RunSeconds(1.0);
    EXPECT_NEAR(world.time(), 1.0, 1e-9);
    EXPECT_NEAR(world.unscaledTime(), 2.0, 1e-9);
    EXPECT_EQ(P(a).fixedSteps, 50);

    world.SetTimeScale(0.5f);
    world.RunSeconds(1.0);
    EXPECT_NEAR(world.time(), 1.5, 1e-9);
    // One real second at half speed is 0.5 s of game time, so 25 more steps: 50 + 25 = 75.
    EXPECT_EQ(P(a).fixedSteps, 75);
    EXPECT_FLOAT_EQ(world.unscaledDeltaTime(), 1.0f / 60);
    EXPECT_FLOAT_EQ(world.deltaTime(), 0.5f / 60);

    world.SetTimeScale(1);
    world.Step(10.0);  // a long hitch is capped at a third of a second, 8 physics steps
    EXPECT_NEAR(world.unscaledTime(), 3.0 + 1.0 / 3.0, 1e-9);
    // A third of a second would hold 16 whole steps of 0.02 s, yet 8 run, so the number of steps
    // per frame has a limit of its own: 75 + 8 = 83.
    EXPECT_EQ(P(a).fixedSteps, 83);
}

TEST_F(RuntimeTest, ScheduledCallsByName) {
    GameObject* a = Probed("A");
    world.FinishCreation(*a);
    world.Step();
    Probe& p = P(a);
    events.clear();

    p.Invoke("Ping", 0.1f);  // due at frame 1 + 6
    EXPECT_TRUE(p.IsInvoking("Ping"));
    world.RunFrames(5);
    EXPECT_TRUE(events.empty());
    world.Step();
    EXPECT_EQ(events, (Events{"A:Ping@7"}));
    EXPECT_FALSE(p.IsInvoking("Ping"));

    // An unknown name logs an error and files nothing, so the IsInvoking without a name finds no
    // pending call.
    p.Invoke("NoSuchMethod", 0);
    EXPECT_EQ(world.log().back().level, LogLevel::Error);
    EXPECT_NE(world.log().back().text.find("NoSuchMethod"), std::string::npos);
    EXPECT_FALSE(p.IsInvoking());

    // Repeating calls survive disabling and deactivation, and stop when cancelled.
    p.InvokeRepeating("Count", 0, 0.5f);
    a->SetActive(false);
    world.RunSeconds(1.0);
    EXPECT_EQ(p.count, 3);  // at 0, 0.5 and 1.0 s
    p.CancelInvoke("Count");
    // Without the cancel, the next call would fall due half a second into this run and raise the
    // count to 4.
    world.RunSeconds(1.0);
    EXPECT_EQ(p.count, 3);

    // With time scale 0 nothing becomes due.
    a->SetActive(true);
    p.Invoke("Count", 0);
    world.SetTimeScale(0);
    world.RunFrames(3);
    EXPECT_EQ(p.count, 4);  // delay 0 is due at once, even at scale 0
    p.Invoke("Count", 0.1f);
    // The due time lies 0.1 s ahead in game time, which does not move at scale 0, so no number of
    // frames reaches it.
    world.RunFrames(30);
    EXPECT_EQ(p.count, 4);
    world.SetTimeScale(1);
    // Seven frames are about 0.117 s, just past the 0.1 s delay.
    world.RunFrames(7);
    EXPECT_EQ(p.count, 5);
}

TEST_F(RuntimeTest, ScheduledCallsDieWithTheirBehaviour) {
    GameObject* a = Probed("A");
    world.FinishCreation(*a);
    P(a).InvokeRepeating("Ping", 0, 0.1f);
    Object::Destroy(a);
    world.Step();
    world.RunSeconds(1);
    // A repeating call would otherwise stay filed for good, so an empty scheduler shows that
    // destruction removed it.
    EXPECT_EQ(world.scheduler().pending(), 0u);
}

TEST_F(RuntimeTest, EqualDueTimesRunInSchedulingOrder) {
    GameObject* a = Probed("A");
    GameObject* b = Probed("B");
    world.FinishCreation(*a);
    world.FinishCreation(*b);
    world.Step();
    events.clear();
    // B is scheduled first although A was created first, so the result tells filing order from
    // creation order. Both fall due at 1/60 + 0.05 = 4/60 s, which is frame 4.
    P(b).Invoke("Ping", 0.05f);
    P(a).Invoke("Ping", 0.05f);
    world.RunFrames(3);
    EXPECT_EQ(events, (Events{"B:Ping@4", "A:Ping@4"}));
}

TEST_F(RuntimeTest, RoutinesWaitAndStop) {
    GameObject* a = Probed("A");
    world.FinishCreation(*a);
    world.Step();
    Probe& p = P(a);
    events.clear();

    p.StartRoutine("Blink");  // runs at once to its first wait
    EXPECT_EQ(events, (Events{"A:Blink@1"}));
    // The 0.1 s wait is six frames of 1/60 s, so the entry from frame 1 is followed by one at
    // frame 7.
    world.RunFrames(6);
    EXPECT_EQ(events, (Events{"A:Blink@1", "A:Blink@7"}));

    p.SetEnabled(false);  // disabling does not stop it
    world.RunFrames(6);
    EXPECT_EQ(events.size(), 4u);  // OnDisable, Blink@13
    events.clear();
    p.SetEnabled(true);

    p.StopRoutine("Blink");
    world.RunFrames(12);
    EXPECT_EQ(events, (Events{"A:OnEnable"}));

    p.StartRoutine("Blink");
    // Unlike disabling the behaviour, this ends its routines, and activating the object again does
    // not bring them back.
    a->SetActive(false);  // deactivation stops it for good
    a->SetActive(true);
    events.clear();
    world.RunFrames(12);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(world.routines().running(), 0u);

    p.StartRoutine("Nope");
    EXPECT_NE(world.log().back().text.find("Nope"), std::string::npos);
}

TEST_F(RuntimeTest, ARoutineStoppedWhileItRunsFinishesItsStepAndNeverResumes) {
    GameObject* a = Probed("A");
    world.FinishCreation(*a);
    world.Step();
    Probe& p = P(a);
    // Left waiting in the background, so that Quit has a routine to stop besides the ones that are
    // running.
    p.StartRoutine(p.Blink());
    events.clear();

    p.StartRoutine(p.Quit(true));
    EXPECT_EQ(events, (Events{"A:outer", "A:inner", "A:inner goes on", "A:outer goes on"}));
    EXPECT_EQ(world.routines().running(), 0u);  // the waiting one too
    world.RunFrames(12);
    // Twelve frames cover two Blink waits, so any survivor would have added an entry.
    EXPECT_EQ(events.size(), 4u);

    p.StartRoutine(p.Blink());  // the behaviour can start afresh
    world.RunFrames(6);
    // Four old entries, one Blink written on starting and one six frames later.
    EXPECT_EQ(events.size(), 6u);
    EXPECT_EQ(world.routines().running(), 1u);
}

TEST_F(RuntimeTest, RoutineWaitKinds) {
    GameObject* a = Probed("A");
    world.FinishCreation(*a);
    world.Step();
    events.clear();
    P(a).StartRoutine(P(a).Waits());
    world.RunFrames(3);
    // The physics step due at 0.02 s has already run when frame 2 ends, so the last wait takes the
    // one due at 0.04 s, reached in frame 3 at 0.05 s.
    EXPECT_EQ(events, (Events{"A:begin", "A:next@2", "A:end@2", "A:fixed@3"}));
}

TEST_F(RuntimeTest, SecondsWaitsWakeEarliestFirstNearAndFar) {
    GameObject* a = Probed("A");
    world.FinishCreation(*a);
    world.Step();  // frame 1, t = 1/60
    events.clear();
    Probe& p = P(a);
    // Filed out of order, two of them beyond 16 s of look-ahead.
    for (auto [seconds, label] : {std::pair{0.3, "c"},
                                  {0.1, "a"},
                                  {20.0, "far"},
                                  {0.2, "b"},
                                  {0.1, "a2"},
                                  {17.5, "near-far"}})
        p.StartRoutine(p.Nap(seconds, label));
    world.RunFrames(30);
    // Due at t = 1/60 + wait: the first frame whose time has reached it.
    EXPECT_EQ(events, (Events{"A:a@7", "A:a2@7", "A:b@13", "A:c@19"}));
    events.clear();
    world.RunSeconds(17.4);
    // 17.5 s is 1050 frames, counted from frame 1. The run itself goes from frame 31 to 1075,
    // short of the 20 s wait due at frame 1201.
    EXPECT_EQ(events, (Events{"A:near-far@1051"}));
    events.clear();
    world.RunSeconds(3);
    EXPECT_EQ(events, (Events{"A:far@1201"}));  // frame 1255 now

    // One frame that jumps past the whole look-ahead still wakes them earliest first.
    events.clear();
    for (auto [seconds, label] :
         {std::pair{30.0, "4"}, {0.5, "1"}, {17.0, "3"}, {5.0, "2"}, {60.0, "later"}})
        p.StartRoutine(p.Nap(seconds, label));
    world.SetTimeScale(100);
    world.Step(1.0 / 3);  // the longest frame: 33.3 s of game time
    // Sorted by due time, not by filing order 4, 1, 3, 2. The 60 s wait lies beyond the 33.3 s
    // jump and stays asleep.
    EXPECT_EQ(events, (Events{"A:1@1256", "A:2@1256", "A:3@1256", "A:4@1256"}));
}

TEST(TimedQueueTest, DuesComeOutInOrderHoweverTheyWereFiled) {
    TimedQueue queue;
    std::vector<uint32_t> expected;
    // Forty dues a few microseconds apart in one bucket, filed latest first.
    for (uint32_t i = 0; i < 40; ++i) queue.Add(0.1 + (39 - i) * 1e-5, i, 0);
    // Id 39 has the earliest due, 0.1, and id 0 the latest, 0.10039, so the ids come out counting
    // down from 39 to 0.
    for (uint32_t i = 40; i-- > 0;) expected.push_back(i);
    // Dues that differ by less than a microsecond are equal and keep their filing order.
    queue.Add(0.2000004, 100, 0);
    queue.Add(0.2000001, 101, 0);
    queue.Add(0.2, 102, 0);
    // By raw value these three would come out reversed; their spread of 0.4 microseconds counts as
    // equal, so they stay as filed.
    expected.insert(expected.end(), {100, 101, 102});
    queue.Add(0.7, 200, 0);

    std::vector<TimedQueue::Entry> out;
    queue.TakeDue(0.0999, out);
    EXPECT_TRUE(out.empty());
    // Takes in the bucket around 0.1 and the three near 0.2 but leaves id 200, due at 0.7, for the
    // last call.
    queue.TakeDue(0.5, out);
    std::vector<uint32_t> ids;
    for (const TimedQueue::Entry& e : out) ids.push_back(e.id);
    EXPECT_EQ(ids, expected);
    out.clear();
    queue.TakeDue(0.6999995, out);  // within the microsecond: reached
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].id, 200u);
}

TEST_F(RuntimeTest, DestructionAtEndOfFrameAndReferencesReadEmpty) {
    GameObject* a = Probed("A");
    GameObject* child = Probed("Child", a);
    world.FinishCreation(*a);
    world.Step();
    Ref<GameObject> ra(a);
    Ref<Probe> rc(child->GetComponent<Probe>());
    events.clear();

    Object::Destroy(a, 0.05f);
    a->SetActive(false);  // deactivation does not cancel the destruction
    world.Step();
    world.Step();
    // Destroyed at frame 1 with a delay of 0.05 s, the object is due at 4/60 s. Two steps reach
    // frame 3 only, so the reference still holds.
    EXPECT_TRUE(ra);
    world.Step();
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rc);
    // The OnDisable entries come from SetActive; as the tree is already inactive, destruction adds
    // only OnDestroy, parent first.
    EXPECT_EQ(events, (Events{"A:OnDisable", "Child:OnDisable", "A:OnDestroy", "Child:OnDestroy"}));
    EXPECT_EQ(world.FindByPath("/A"), nullptr);
}

TEST_F(RuntimeTest, FindingAndPaths) {
    GameObject* a = Probed("A");
    Probed("Btn", a);
    GameObject* second = Probed("Btn", a);
    GameObject* hidden = Probed("Hidden", a, false);
    second->SetTag("Player");
    world.FinishCreation(*a);

    // Siblings may share a name; the zero-based index picks among them, so [1] is the second Btn.
    // Path writes the same form, which makes the two round-trip.
    EXPECT_EQ(world.FindByPath("/A/Btn[1]"), second);
    EXPECT_EQ(second->Path(), "/A/Btn[1]");
    EXPECT_EQ(world.FindByPath("/A/Hidden"), hidden);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);  // by name: active objects only
    EXPECT_EQ(GameObject::Find("/A/Btn[1]"), second);
    EXPECT_EQ(GameObject::FindWithTag("Player"), second);
    EXPECT_EQ(GameObject::FindByPath("/A/Hidden"), hidden);  // by path: inactive ones too
    for (const char* bad : {"", "/", "/A/Btn[2]", "/A/Btn[x]", "/A/Btn[99999999999]", "/A/Nope"})
        EXPECT_EQ(world.FindByPath(bad), nullptr) << bad;
    // Three of the four probes: the one on the inactive Hidden object is left out.
    EXPECT_EQ(Object::FindObjectsOfType<Probe>().size(), 3u);
}

TEST_F(RuntimeTest, NewWorldResetsStaticsAndOldReferencesStayEmpty) {
    GameObject* a = Probed("A");
    world.FinishCreation(*a);
    staticSlot = a->GetComponent<Probe>();
    Ref<GameObject> old(a);
    {
        // Built while the fixture's world still exists, and its construction alone must empty both
        // the registered static and references into the earlier world.
        World fresh;
        EXPECT_FALSE(staticSlot);
        GameObject* b = GameObject::Create("B");
        // A and B are each the first object this test makes in its world; a reference to one must
        // not resolve to the other.
        EXPECT_NE(old.Get(), b);
        EXPECT_FALSE(old);
    }
}

TEST_F(RuntimeTest, AWorldEndsRootByRootInDocumentOrder) {
    auto inner = std::make_unique<World>();
    for (const char* name : {"A", "B", "C"}) {
        GameObject* o = MakeIn(*inner, name);
        PlaceIn<Probe>(*inner, o);
        // Only B gets a child, which shows the order inside a root: the whole tree is disabled
        // first, then the whole tree is destroyed, and only then does C follow.
        if (std::string(name) == "B") PlaceIn<Probe>(*inner, MakeIn(*inner, "Child", o));
        inner->FinishCreation(*o);
    }
    events.clear();
    // Ending the world by hand puts its hooks into `events` while the test can still compare them.
    inner.reset();
    EXPECT_EQ(events, (Events{"A:OnDisable", "A:OnDestroy", "B:OnDisable", "Child:OnDisable",
                              "B:OnDestroy", "Child:OnDestroy", "C:OnDisable", "C:OnDestroy"}));
}

TEST_F(RuntimeTest, TransformHierarchy) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});
    child->transform().SetParent(&parent->transform(), false);
    child->transform().localPosition = {0, 0, 1};
    Vector3 p = child->transform().position();
    // The parent's 90 degree turn about y carries the child's local z axis onto world x, so (0, 0,
    // 1) becomes (1, 0, 0), and adding the parent's position gives (11, 0, 0).
    EXPECT_NEAR(p.x, 11, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);
    Vector3 e = child->transform().eulerAngles();
    // The child has no rotation of its own, so its world angle is the parent's.
    EXPECT_NEAR(e.y, 90, 1e-3);

    child->transform().SetParent(nullptr);  // keeps its world pose
    EXPECT_NEAR(child->transform().localPosition.x, 11, 1e-5);

    GameObject* looker = GameObject::Create("Looker");
    looker->transform().LookAt(Vector3{0, 0, -5});
    EXPECT_NEAR(looker->transform().eulerAngles().y, 180, 1e-3);
    // LookAt left the object at 180 degrees about y, and a further 90 about the world's y axis
    // gives 270.
    looker->transform().Rotate({0, 1, 0}, 90, Transform::Space::World);
    EXPECT_NEAR(looker->transform().eulerAngles().y, 270, 1e-3);

    Vector3 round = Math::EulerAngles(Math::Euler({30, 45, 60}));
    EXPECT_NEAR(round.x, 30, 1e-3);
    EXPECT_NEAR(round.y, 45, 1e-3);
    EXPECT_NEAR(round.z, 60, 1e-3);
}

}  // namespace
