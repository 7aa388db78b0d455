// The runtime's own bookkeeping, checked against the plain answer it stands in for: handles
// reused without a stale reference ever seeing the newcomer, per-type component lists against a
// walk of the scene, the frame's pass against asking each behaviour at its turn, cached world
// poses against composing the locals up the chain, children by name through the index against a
// scan, the waits a routine accepts, and what other threads see.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "TestWorld.h"
#include "app/Registrations.h"
#include "engine/TimedQueue.h"
#include "engine/World.h"
#include "platform/Registry.h"

namespace {

class Marker : public Behaviour {};
class SpecialMarker : public Marker {};
class Bystander : public Component {};

// Counts its updates. Given a place, its first update also makes an object with a counter and a
// marker there, earlier in document order than itself, then asks for every marker, as a spawner
// that looks around would.
class Counter : public Behaviour {
public:
    Transform* spawnUnder = nullptr;
    int updates = 0;
    int bumps = 0;
    void Bump() { ++bumps; }
    Routine Wait() {
        co_await WaitForSeconds(0.1);
        ++bumps;
    }
    void Update() override {
        ++updates;
        if (!spawnUnder) return;
        GameObject* made = GameObject::Create("Spawned");
        made->transform().SetParent(spawnUnder);
        made->AddComponent<Counter>();
        made->AddComponent<Marker>();
        spawnUnder = nullptr;
        Object::FindObjectsOfType<Marker>();
    }
};

// On its destruction, schedules a call and starts routines on a behaviour it was handed, the
// way a manager's OnDestroy might reach one that went first in the same scene unload.
class LastWords : public Behaviour {
public:
    Counter* other = nullptr;
    void OnDestroy() override {
        other->Invoke("Bump", 0.1f);
        other->StartRoutine("Wait");
        other->StartRoutine(other->Wait());
    }
};

// Writes its number down at its turn in the frame's pass; on a given update of its own it
// switches another behaviour, or that one's object, on or off, as a manager reaching across the
// scene might.
class Turn : public Behaviour {
public:
    std::vector<int>* log = nullptr;
    int number = 0;
    int updates = 0;
    struct Switch {
        int onUpdate;
        Turn* target;
        bool wholeObject;
        bool value;
    };
    std::vector<Switch> switches;
    void Update() override {
        log->push_back(number);
        ++updates;
        for (const Switch& s : switches) {
            if (s.onUpdate != updates) continue;
            if (s.wholeObject)
                s.target->gameObject().SetActive(s.value);
            else
                s.target->SetEnabled(s.value);
        }
    }
};

void RegisterStoreTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterAllTypes();
    Registry::Get().Class<Marker>("StoresMarker").Base<Behaviour>();
    Registry::Get().Class<SpecialMarker>("StoresSpecialMarker").Base<Marker>();
    Registry::Get().Class<Bystander>("StoresBystander").Base<Component>();
    Registry::Get()
        .Class<Counter>("StoresCounter")
        .Base<Behaviour>()
        .Method("Bump", &Counter::Bump)
        .Method("Wait", &Counter::Wait);
    Registry::Get().Class<LastWords>("StoresLastWords").Base<Behaviour>();
    Registry::Get().Class<Turn>("StoresTurn").Base<Behaviour>();
}

class RuntimeStoresTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterStoreTypes(); }
    World world;
};

// Every component of T on an active object, by walking the whole scene in document order.
template <class T>
std::vector<T*> WalkFor() {
    std::vector<T*> out;
    for (GameObject* root : SceneRoots()) {
        std::vector<T*> found = root->GetComponentsInChildren<T>(false);
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

TEST_F(RuntimeStoresTest, HandleSlotsAreReusedAndOldReferencesReadEmpty) {
    GameObject* first = GameObject::Create("First");
    Ref<GameObject> old(first);
    const HandleValue oldHandle = first->handle();
    Object::Destroy(first);
    world.Step();
    EXPECT_FALSE(old);

    GameObject* second = GameObject::Create("Second");
    // The newcomer may sit in the old slot, but the old reference never reaches it.
    EXPECT_FALSE(old);
    EXPECT_EQ(Ref<GameObject>(second).Get(), second);
    EXPECT_EQ(Ref<GameObject>::FromHandle(oldHandle).Get(), nullptr);

    // Made and destroyed in waves, the table stays as long as the largest wave.
    auto wave = [&] {
        std::vector<GameObject*> made;
        for (int i = 0; i < 200; ++i) made.push_back(GameObject::Create("Wave"));
        for (GameObject* o : made) Object::Destroy(o);
        world.Step();
    };
    wave();
    const size_t slots = world.handles().capacity();
    for (int i = 0; i < 20; ++i) wave();
    EXPECT_EQ(world.handles().capacity(), slots);
    EXPECT_EQ(world.handles().live(), 2u);  // Second and its Transform
}

TEST_F(RuntimeStoresTest, ComponentsOfATypeMatchAWalkOfTheSceneThroughEveryChange) {
    // A random run of the changes that move components in and out of the lists: activation,
    // parenting, adding, disabling and destroying. After each, the lists answer as a walk of
    // the scene would, in the same order.
    std::mt19937 random(12);
    std::vector<Ref<GameObject>> objects;
    for (int i = 0; i < 40; ++i) {
        GameObject* parent = i > 4 ? objects[random() % objects.size()].Get() : nullptr;
        GameObject* o = world.CreateObject("O" + std::to_string(i), parent);
        world.FinishCreation(*o);
        objects.push_back(o);
        if (i % 3 == 0) o->AddComponent<Marker>();
        if (i % 5 == 0) o->AddComponent<SpecialMarker>();
        if (i % 4 == 0) o->AddComponent<Bystander>();
    }
    for (int step = 0; step < 400; ++step) {
        GameObject* o = objects[random() % objects.size()].Get();
        if (!o) continue;
        switch (random() % 7) {
            case 0:
                o->SetActive(!o->activeSelf());
                break;
            case 1: {
                GameObject* to = objects[random() % objects.size()].Get();
                o->transform().SetParent(to && random() % 4 ? &to->transform() : nullptr);
                break;
            }
            case 2:
                o->AddComponent<Marker>();
                break;
            case 3:
                if (Marker* m = o->GetComponent<Marker>()) m->SetEnabled(!m->enabled());
                break;
            case 4:
                if (Marker* m = o->GetComponent<Marker>()) Object::Destroy(m);
                break;
            case 5:
                if (step % 10 == 0) Object::Destroy(o);
                break;
            default:
                o->AddComponent<SpecialMarker>();
                break;
        }
        if (step % 3 == 0) world.Step();
        ASSERT_EQ(Object::FindObjectsOfType<Marker>(), WalkFor<Marker>()) << "after step " << step;
        ASSERT_EQ(Object::FindObjectsOfType<SpecialMarker>(), WalkFor<SpecialMarker>());
        ASSERT_EQ(Object::FindObjectsOfType<Bystander>(), WalkFor<Bystander>());
        ASSERT_EQ(Object::FindObjectOfType<Marker>(),
                  WalkFor<Marker>().empty() ? nullptr : WalkFor<Marker>().front());
    }
}

TEST_F(RuntimeStoresTest, AskingForComponentsInAnUpdateLeavesTheFramesPassAlone) {
    // The lists answer in document order even just after an object was made, but the frame's
    // pass over the updates goes on as it began: each behaviour once a frame, the newcomer from
    // the frame after it was made.
    std::vector<Counter*> counters;
    for (int i = 0; i < 6; ++i) {
        counters.push_back(GameObject::Create("C" + std::to_string(i))->AddComponent<Counter>());
        counters.back()->gameObject().AddComponent<Marker>();
    }
    counters[3]->spawnUnder = &counters[0]->transform();
    world.Step();
    world.Step();
    for (Counter* c : counters) EXPECT_EQ(c->updates, 2) << c->gameObject().name();
    Counter* spawned = counters[0]->gameObject().transform().GetChild(0)->GetComponent<Counter>();
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->updates, 1);
    EXPECT_EQ(Object::FindObjectsOfType<Marker>(), WalkFor<Marker>());
    EXPECT_EQ(Object::FindObjectsOfType<Marker>().size(), 7u);
}

TEST_F(RuntimeStoresTest, TheFramesPassAsksEachBehaviourAtItsTurnWhetherItRuns) {
    // Many more behaviours than the pass fetches ahead of its turn, so the ones switched here
    // were fetched before an earlier one switched them.
    constexpr int kTurns = 300;
    std::vector<int> log;
    std::vector<Turn*> turns;
    for (int i = 0; i < kTurns; ++i) {
        turns.push_back(GameObject::Create("T" + std::to_string(i))->AddComponent<Turn>());
        turns.back()->log = &log;
        turns.back()->number = i;
    }
    struct Case {
        int by, onUpdate, target;
        bool wholeObject, value;
    };
    const Case cases[] = {
        {10, 1, 40, false, false},    // later in the pass, already fetched: skipped this frame
        {10, 1, 11, true, false},     // the very next, by its object
        {200, 1, 150, false, false},  // already run: stops from the next frame
        {20, 2, 40, false, true},     // back on before its turn: runs in the same frame
        {20, 2, 11, true, true},      // back on after its turn: runs from the next frame
    };
    for (const Case& c : cases)
        turns[size_t(c.by)]->switches.push_back(
            {c.onUpdate, turns[size_t(c.target)], c.wholeObject, c.value});
    auto allBut = [](std::vector<int> leftOut) {
        std::vector<int> out;
        for (int i = 0; i < kTurns; ++i)
            if (std::find(leftOut.begin(), leftOut.end(), i) == leftOut.end()) out.push_back(i);
        return out;
    };
    const std::vector<int> frames[] = {allBut({11, 40}), allBut({11, 150}), allBut({150})};
    for (size_t f = 0; f < std::size(frames); ++f) {
        log.clear();
        world.Step();
        EXPECT_EQ(log, frames[f]) << "frame " << f + 1;
    }
}

TEST(RuntimeUnloadTest, ABehaviourGoneInTheSameUnloadTakesNoCallsOrRoutines) {
    RegisterStoreTypes();
    WorldOptions options;
    options.contentDir = std::string(HOUSEHOLD_SOURCE_DIR) + "/tests/content/behaviours";
    World world(options);
    Counter* first = GameObject::Create("First")->AddComponent<Counter>();
    GameObject::Create("Second")->AddComponent<LastWords>()->other = first;
    ASSERT_TRUE(world.RequestLoad("Test_Fill"));
    world.Step();  // the load: First goes, then Second, whose OnDestroy reaches First
    world.RunSeconds(0.5);
    EXPECT_EQ(world.scheduler().pending(), 0u);
    EXPECT_EQ(world.routines().running(), 0u);
    auto count = [&](const std::string& text) { return LogLinesContaining(world, text); };
    EXPECT_EQ(count("Invoke: this StoresCounter has been destroyed, so 'Bump' is not scheduled"),
              1);
    EXPECT_EQ(count("StartRoutine: 'First' is inactive"), 2);  // by name and by value
}

// The world pose composed from the locals, with nothing cached.
World::Pose Composed(const Transform& t) {
    World::Pose pose;
    std::vector<const Transform*> chain;
    for (const Transform* at = &t; at; at = at->parent()) chain.push_back(at);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        pose.position += pose.rotation * (pose.scale * (*it)->localPosition);
        pose.rotation = pose.rotation * (*it)->localRotation;
        pose.scale *= (*it)->localScale;
    }
    return pose;
}

TEST_F(RuntimeStoresTest, CachedPosesFollowEveryWriteUpTheChain) {
    // Writes straight to the public fields, through the setters and by reparenting, anywhere
    // in a chain, between reads anywhere in it.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> value(-3, 3);
    std::vector<GameObject*> chain;
    for (int i = 0; i < 6; ++i) {
        chain.push_back(GameObject::Create("Link" + std::to_string(i)));
        if (i > 0) chain[i]->transform().SetParent(&chain[i - 1]->transform(), false);
    }
    GameObject* loose = GameObject::Create("Loose");
    for (int step = 0; step < 500; ++step) {
        Transform& t = chain[random() % chain.size()]->transform();
        switch (random() % 6) {
            case 0:
                t.localPosition = {value(random), value(random), value(random)};
                break;
            case 1:
                t.localRotation = Math::Euler({value(random) * 50, value(random) * 50, 0});
                break;
            case 2:
                t.localScale = {1 + value(random) / 4, 1, 1 - value(random) / 4};
                break;
            case 3:
                t.SetPosition({value(random), value(random), value(random)});
                break;
            case 4:
                t.Rotate({0, value(random) * 30, 0}, Transform::Space::World);
                break;
            default:
                loose->transform().SetParent(random() % 2 ? &t : nullptr);
                break;
        }
        for (const Transform* read :
             {&chain.back()->transform(), &chain[2]->transform(), &loose->transform()}) {
            const World::Pose expected = Composed(*read);
            const Vector3 p = read->position();
            for (int i = 0; i < 3; ++i) ASSERT_NEAR(p[i], expected.position[i], 1e-3) << step;
            ASSERT_NEAR(std::abs(glm::dot(read->rotation(), expected.rotation)), 1, 1e-5);
            ASSERT_NEAR(glm::length(read->lossyScale() - expected.scale), 0, 1e-5);
        }
    }
}

TEST_F(RuntimeStoresTest, ChildrenByNameThroughTheIndexMatchAScan) {
    // Enough children for the index, with names shared among them, renamed, destroyed and
    // moved away while being looked up.
    GameObject* shelf = GameObject::Create("Shelf");
    std::vector<GameObject*> items;
    for (int i = 0; i < 120; ++i) {
        GameObject* o = world.CreateObject("Item" + std::to_string(i % 7), shelf);
        world.FinishCreation(*o);
        items.push_back(o);
    }
    auto scan = [&](const std::string& name, int pick) -> GameObject* {
        for (GameObject* c : shelf->children())
            if (c->name() == name && pick-- == 0) return c;
        return nullptr;
    };
    auto expectAllFound = [&] {
        for (int n = 0; n < 8; ++n)
            for (int pick = 0; pick < 20; ++pick) {
                const std::string name = "Item" + std::to_string(n);
                const std::string path = "/Shelf/" + name + "[" + std::to_string(pick) + "]";
                ASSERT_EQ(GameObject::FindByPath(path), scan(name, pick)) << path;
                ASSERT_EQ(world.FindChild(shelf, name, pick), scan(name, pick)) << path;
            }
        ASSERT_EQ(shelf->transform().Find("Item3"), &scan("Item3", 0)->transform());
    };
    expectAllFound();
    items[3]->SetName("Item7");
    items[10]->transform().SetParent(nullptr);
    world.DestroyNow(*items[17]);
    GameObject* late = world.CreateObject("Item3", shelf);
    world.FinishCreation(*late);
    expectAllFound();
    EXPECT_EQ(GameObject::FindByPath("/Shelf/Item7"), items[3]);
}

TEST(TimedQueueStoreTest, MatchesASortedListThroughRandomFilingAndTaking) {
    // Dues near and far (past the ring, so through the heap), many in one bucket (across its
    // chunks) and out of order, taken at times that stop inside buckets and that jump past the
    // whole ring. What comes out is what a plain sorted list of (due, filing order) gives.
    std::mt19937 random(3);
    TimedQueue queue;
    struct Filed {
        int64_t due;
        uint64_t seq;
        uint32_t id;
    };
    std::vector<Filed> model;
    uint64_t seq = 0;
    double now = 0;
    for (int round = 0; round < 300; ++round) {
        const int adds = int(random() % 80);
        for (int i = 0; i < adds; ++i) {
            double ahead = 0;
            switch (random() % 4) {
                case 0:
                    ahead = double(random() % 100) * 1e-5;
                    break;  // one bucket
                case 1:
                    ahead = double(random() % 1000) / 60.0 / 10;
                    break;  // a few seconds
                case 2:
                    ahead = 10 + double(random() % 4000) / 100;
                    break;  // past the ring
                default:
                    ahead = 0;
                    break;
            }
            const uint32_t id = uint32_t(seq);
            queue.Add(now + ahead, id, 0);
            model.push_back({int64_t((now + ahead) * 1e6 + 0.5), seq++, id});
        }
        now += random() % 50 == 0 ? 20.0 : double(random() % 30) / 600;
        std::vector<TimedQueue::Entry> out;
        queue.TakeDue(now, out);
        std::stable_sort(model.begin(), model.end(), [](const Filed& a, const Filed& b) {
            return a.due < b.due || (a.due == b.due && a.seq < b.seq);
        });
        const int64_t limit = int64_t(now * 1e6 + 0.5) + 1;
        std::vector<uint32_t> expected, got;
        size_t taken = 0;
        while (taken < model.size() && model[taken].due <= limit)
            expected.push_back(model[taken++].id);
        model.erase(model.begin(), model.begin() + long(taken));
        for (const TimedQueue::Entry& e : out) got.push_back(e.id);
        ASSERT_EQ(got, expected) << "round " << round;
    }
}

TEST(TimedQueueStoreTest, DuesTooFarToCountNeverComeAndHoldNothingUp) {
    TimedQueue queue;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double far : {1e300, inf, nan, 1e13}) queue.Add(far, 9, 0);
    queue.Add(0.5, 1, 0);
    queue.Add(20.0, 2, 0);
    std::vector<TimedQueue::Entry> out;
    queue.TakeDue(86400.0 * 365 * 1000, out);  // a thousand years on
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].id, 1u);
    EXPECT_EQ(out[1].id, 2u);
}

// What `co_await w` in a routine turns into: the promise's await_transform of it.
template <class W>
concept RoutineAwaitable = requires(Routine::promise_type& promise, W&& w) {
    promise.await_transform(static_cast<W&&>(w));
};

struct HomeMadeWait {
    bool await_ready() const noexcept { return true; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};

TEST(RoutineWaitsTest, ARoutineAwaitsOnlyTheFourWaits) {
    static_assert(RoutineAwaitable<decltype(WaitForSeconds(1))>);
    static_assert(RoutineAwaitable<decltype(WaitForNextFrame())>);
    static_assert(RoutineAwaitable<decltype(WaitForEndOfFrame())>);
    static_assert(RoutineAwaitable<decltype(WaitForFixedUpdate())>);
    static_assert(!RoutineAwaitable<std::suspend_always>);
    static_assert(!RoutineAwaitable<std::suspend_never>);
    static_assert(!RoutineAwaitable<HomeMadeWait>);
    static_assert(!RoutineAwaitable<double>);
}

TEST(EulerAnglesTest, AnglesGiveBackTheRotationTheyCameFrom) {
    const Vector3 cases[] = {{30, 45, 60}, {0, 180, 0},    {350, 10, 5},  {89.9f, 20, 0},
                             {270, 0, 45}, {-45, -90, 30}, {10, 200, 300}};
    for (const Vector3& degrees : cases) {
        const Quaternion q = Math::Euler(degrees);
        const Vector3 back = Math::EulerAngles(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0) << degrees.x << " " << degrees.y << " " << degrees.z;
            EXPECT_LT(back[i], 360);
        }
        EXPECT_NEAR(std::abs(glm::dot(Math::Euler(back), q)), 1, 1e-5)
            << degrees.x << " " << degrees.y << " " << degrees.z;
    }
    const Vector3 plain = Math::EulerAngles(Math::Euler({30, 45, 60}));
    EXPECT_NEAR(plain.x, 30, 1e-3);
    EXPECT_NEAR(plain.y, 45, 1e-3);
    EXPECT_NEAR(plain.z, 60, 1e-3);
}

TEST_F(RuntimeStoresTest, AnotherThreadSeesNoWorld) {
    GameObject* o = GameObject::Create("Here");
    Ref<GameObject> ref(o);
    bool sawWorld = true, sawTarget = true;
    std::thread worker([&] {
        sawWorld = World::Current() != nullptr;
        sawTarget = ref.Get() != nullptr;
    });
    worker.join();
    EXPECT_FALSE(sawWorld);
    EXPECT_FALSE(sawTarget);
    EXPECT_EQ(ref.Get(), o);
}

TEST_F(RuntimeStoresTest, TheObjectApiOnAnotherThreadStopsWithAMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(std::thread([] { GameObject::Find("Here"); }).join(),
                 "called on a thread with no world");
}

}  // namespace
