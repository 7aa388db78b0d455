#pragma once
// The world: every object of the running game, the frame loop and the services behind the
// platform API. One world is current at a time; tests and every runner script make a new one.
//
// Frame order: 1 pending Starts; 2 physics steps (FixedUpdates, the navigation crowd, then the
// physics world and its trigger hooks); 3 Updates; 4 due scheduled calls, then routines due to
// resume; 4b the animators' inverse-kinematics pass (OnAnimatorIK); 5 LateUpdates; 6 end of frame:
// end-of-frame routines, due destructions, a pending scene load.
//
// Threads: a world and everything in it belong to the thread that made it. The current world
// is per thread, so on any other thread Current() is null, every Ref reads empty and a platform
// call stops the program with a message saying so; work done elsewhere hands its result back
// to the main thread to be applied there.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/HandleTable.h"
#include "engine/InputState.h"
#include "engine/MenuFocus.h"
#include "engine/Routines.h"
#include "engine/Scheduler.h"
#include "platform/Behaviour.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Rendering.h"

class ContentLibrary;
class NavigationWorld;
class PhysicsWorld;
class Physics2DWorld;
class PrefStore;
class Services;

struct LogLine {
    LogLevel level;
    std::string text;
};

struct WorldOptions {
    std::string contentDir;            // empty: no content (objects are built in code)
    std::shared_ptr<PrefStore> prefs;  // null: a fresh store in memory
    double frameStep = 1.0 / 60.0;
    std::function<void(const LogLine&)> echo;  // also prints each log line
    // Called with the scene's name just before a load is carried out, so a window can show
    // that it is loading.
    std::function<void(const std::string&)> beforeLoad;
};

// A path step or a keyed name with its pick: "Item[2]" is "Item" and 2, "Item" is "Item" and 0.
// False when what stands in the brackets is not a small index.
bool SplitIndex(std::string_view key, std::string_view& name, int& index);

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // This thread's world, or nullptr on a thread that has none.
    static World* Current() { return current_; }
    // This thread's world; stops the program, naming `what`, on a thread without one.
    static World& Require(const char* what);
    HandleTable& handles() { return handles_; }

    // --- objects -------------------------------------------------------------------------
    // A new object, not yet live: it gets Awake/OnEnable when FinishCreation runs on its root.
    // `components` and `children`: how many a builder is about to add (beside the Transform),
    // so that their lists are made at that size at once.
    GameObject* CreateObject(std::string name, GameObject* parent, bool activeSelf = true,
                             size_t components = 0, size_t children = 0);
    // Brings a tree built with CreateObject to life, in document order.
    void FinishCreation(GameObject& root);
    // A component added without hooks, for objects still being built.
    Component* AddComponentRaw(GameObject& object, const TypeInfo& type);
    const std::vector<GameObject*>& roots() const { return roots_; }
    // The one walk of an object path, for the loader, the runner and the game: the object at a
    // "/"-path below `from` (among its children; among the roots when null), a leading '/'
    // optional, "[i]" on a step picking the i-th (0-based) of same-named siblings, inactive
    // objects included, those being destroyed skipped. nullptr when it names nothing; then
    // `why`, when given, says which step failed, calling the place the walk began `fromName`.
    GameObject* WalkPath(const GameObject* from, std::string_view path, std::string* why = nullptr,
                         std::string_view fromName = "the scene root") const;
    // WalkPath from the scene root.
    GameObject* FindByPath(std::string_view path, std::string* why = nullptr) const {
        return WalkPath(nullptr, path, why);
    }
    // The first active object with that name, in document order.
    GameObject* FindByName(std::string_view name) const;
    // The `pick`-th (0-based) child of `parent` (a root when null) named `name`, in child order,
    // destroyed ones skipped; nullptr when there is none. Through an index for long lists.
    GameObject* FindChild(const GameObject* parent, std::string_view name, int pick = 0) const;

    // Components of `type` or a class derived from it on objects active in the hierarchy,
    // enabled or not, in document order. Kept up to date as objects and components come, go,
    // activate and deactivate, so reading it costs what it returns.
    const std::vector<Component*>& ComponentsOfType(const TypeInfo& type);

    // World position, rotation and scale of a transform. Cached: a read checks the local values
    // up the parent chain against those the cache was made from, so writes to a transform's
    // public fields need no call to be seen.
    struct Pose {
        Vector3 position{0, 0, 0};
        Quaternion rotation{1, 0, 0, 0};
        Vector3 scale{1, 1, 1};
    };
    const Pose& PoseOf(const Transform& t) const;
    // The same, with the pose's stamp: a new one each time the pose is worked out afresh, so a
    // stamp seen again means neither the transform nor any of its parents has changed since.
    const Pose& PoseOf(const Transform& t, uint64_t& stamp) const;
    // While one lives, no transform is written (the engine's own passes that only read, such as
    // the physics world catching up with its colliders): a pose checked once in it is not
    // checked again, so a chain shared by many objects is walked once.
    class PoseReadingPass {
    public:
        explicit PoseReadingPass(const World& world) : world_(world) {
            ++world_.readingPass_;
            world_.inReadingPass_ = true;
        }
        ~PoseReadingPass() { world_.inReadingPass_ = false; }
        PoseReadingPass(const PoseReadingPass&) = delete;
        PoseReadingPass& operator=(const PoseReadingPass&) = delete;

    private:
        const World& world_;
    };
    // OnEnable has run without a matching OnDisable.
    bool IsLive(const Component& c) const { return Has(c, kLive); }

    void SetActive(GameObject& object, bool value);
    void SetEnabled(Component& component, bool value);
    void SetParent(GameObject& child, GameObject* parent);
    // Bumped whenever an object moves to another parent.
    uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    void MarkSurvivesLoad(GameObject& object);

    void Destroy(Object& target, double delay);
    // Destroys at once, as the end of the frame would.
    void DestroyNow(Object& target);

    // --- frame loop ----------------------------------------------------------------------
    void Step();  // one frame of the configured step
    void Step(double unscaledDelta);
    void RunFrames(int count);
    void RunSeconds(double seconds);

    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    float deltaTime() const { return inFixedStep_ ? kFixedStep : float(delta_); }
    float unscaledDeltaTime() const { return float(unscaledDelta_); }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale);
    long frameCount() const { return frame_; }
    // Inside Step: what happens now comes of the frame's own input and the game's state.
    bool stepping() const { return stepping_; }
    double frameStep() const { return options_.frameStep; }
    void SetFrameStep(double step) { options_.frameStep = step; }
    int targetFrameRate = -1;
    // The light of the scene (RenderSettings); back to daylight on every load.
    Color skyColor = RenderSettings::kDaySky;
    Color sunColor = RenderSettings::kDaySun;
    int sleepTimeout = -2;  // the system's own setting until a behaviour sets one
    bool quitRequested = false;
    static constexpr float kFixedStep = 0.02f;
    static constexpr int kMaxPhysicsStepsPerFrame = 8;

    // --- scheduled calls and routines ------------------------------------------------------
    bool Invoke(Behaviour& owner, std::string_view method, double delay, double rate);
    Scheduler& scheduler() { return scheduler_; }
    Routines& routines() { return routines_; }

    // --- scenes --------------------------------------------------------------------------
    // Queues a load for the end of the frame; false (and an error logged) if unknown.
    bool RequestLoad(std::string_view name);
    bool RequestLoad(int buildIndex);
    const std::string& activeScene() const { return activeScene_; }
    // Whether the last scene load carried out found faults (and so built nothing).
    bool lastLoadFailed() const { return lastLoadFailed_; }
    int activeSceneIndex() const;
    ContentLibrary& content() { return *content_; }

    // --- services ------------------------------------------------------------------------
    PhysicsWorld& physics() { return *physics_; }
    NavigationWorld& navigation() { return *navigation_; }
    Physics2DWorld& physics2d() { return *physics2d_; }
    bool hasPhysics() const { return physics_ != nullptr; }  // false only while the world ends
    PrefStore& prefs() { return *prefs_; }
    InputState& input() { return input_; }
    // Keyboard and gamepad focus through the screen canvases, moved at the start of each frame.
    MenuFocus& menuFocus() { return menuFocus_; }
    const MenuFocus& menuFocus() const { return menuFocus_; }
    // The screen the canvases lay out on, for the menu focus; the window sets its own size each
    // frame, headless runs keep the reference resolution (1280×720) unless told.
    void SetScreenSize(Vector2 size) { screenSize_ = size; }
    Vector2 screenSize() const { return screenSize_; }
    // Ads, analytics, messaging, share, review, links and device (engine/simulated/Services.h).
    Services& services() { return *services_; }
    const Services& services() const { return *services_; }

    // --- log -----------------------------------------------------------------------------
    void Log(LogLevel level, std::string_view text);
    const std::vector<LogLine>& log() const { return log_; }

    // Behaviours in document order (rebuilt lazily after changes).
    const std::vector<Behaviour*>& behaviours();

private:
    friend class GameObject;
    friend class Component;

    // --- engine tables, by handle index --------------------------------------------------
    static constexpr uint32_t kUnlisted = UINT32_MAX;
    struct TypeList {
        std::vector<Component*> items;
        bool sorted = true;
    };
    struct CachedPose {
        Vector3 localPosition{0, 0, 0};
        Quaternion localRotation{1, 0, 0, 0};
        Vector3 localScale{1, 1, 1};
        Pose world;
        const Transform* parent = nullptr;
        uint64_t parentStamp = 0;
        uint64_t stamp = 0;  // 0: not computed
        uint64_t checkedInPass = 0;
    };
    // Whether the cached poses of `t` and all above it are good as they stand.
    bool PoseUnchanged(const Transform& t) const;
    // Checks the poses from the root down to `t`, working out afresh those that changed.
    const CachedPose& RefreshPose(const Transform& t) const;
    void SizePoses() const;  // one cached pose for every handle slot
    const CachedPose& PoseAt(const Transform& t) const;
    // The children of a parent with many, by name: one open-addressed table of slots, probed
    // in order from the name's hash, so a lookup reads a slot or two and the child it finds.
    // Children are entered in child order and never into a freed slot, so same-named siblings
    // lie along their probe sequence in child order; a child taken away leaves its slot freed
    // until the table is made again.
    struct ChildSlot {
        GameObject* object = nullptr;  // nullptr: empty, or freed
        uint32_t hash = 0;
        bool freed = false;
    };
    struct ChildIndex {
        std::vector<ChildSlot> slots;  // a power of two in size, at most half in use
        size_t used = 0;               // slots holding a child or freed
        bool valid = false;
    };
    void IndexChildren(const GameObject* parent, ChildIndex& index) const;
    static void EnterChild(ChildIndex& index, GameObject& child);
    static constexpr size_t kIndexedChildren = 32;
    // Per handle: the component's place in its type's list; the object's place in document
    // order (valid while the order is not dirty); and, in flags_, where it is in its life (the
    // flags below; an object uses only kDestroyed).
    enum : uint8_t {
        kAwoken = 1,       // Awake has run
        kLive = 2,         // OnEnable has run without a matching OnDisable
        kDestroyed = 4,    // destruction carried out or under way
        kStarted = 8,      // Start has run
        kStartQueued = 16  // Start is due at the start of the next frame
    };
    struct HandleRecord {
        uint32_t typeSlot = kUnlisted;
        uint32_t documentIndex = 0;
    };
    // Without a handle, an object is gone: destroyed, and nothing else.
    bool Has(const Object& o, uint8_t flag) const {
        return o.handle_.index == 0 ? flag == kDestroyed : (flags_[o.handle_.index] & flag);
    }
    bool Destroyed(const Object& o) const { return Has(o, kDestroyed); }
    void Set(const Object& o, uint8_t flag, bool on) {
        if (o.handle_.index == 0) return;
        uint8_t& flags = flags_[o.handle_.index];
        flags = on ? flags | flag : flags & uint8_t(~flag);
    }
    HandleRecord& Record(HandleValue h);
    void List(Component& c);
    void Unlist(Component& c);
    void ListAll(GameObject& o);
    void UnlistAll(GameObject& o);
    const std::vector<GameObject*>& ChildrenOf(const GameObject* parent) const;
    void ChildAdded(GameObject* parent, GameObject& child);
    void ChildRemoved(GameObject* parent, GameObject& child);
    void ChildrenChanged(const GameObject* parent);
    void Rename(GameObject& object, std::string name);
    const std::vector<uint32_t>& TypesDerivedFrom(const TypeInfo& type);

    std::vector<HandleRecord> records_ = std::vector<HandleRecord>(1);  // 0: no handle
    // Apart from the records, so that a frame's passes over the behaviours read little.
    std::vector<uint8_t> flags_ = std::vector<uint8_t>(1);
    std::vector<TypeList> byType_;
    std::vector<std::vector<uint32_t>> derived_;  // by type index, for registry size derivedFor_
    size_t derivedFor_ = 0;
    std::vector<Component*> mergedScratch_;
    mutable std::vector<CachedPose> poses_;
    static thread_local std::vector<CachedPose> sparePoses_;  // emptied, from an ended world
    mutable uint64_t nextStamp_ = 1;
    mutable uint64_t readingPass_ = 0;
    mutable bool inReadingPass_ = false;
    mutable std::unordered_map<const GameObject*, ChildIndex> childIndex_;  // null: the roots

    void AllocateHandle(Object& o);
    void FreeHandle(Object& o);
    void Activate(GameObject& root);
    void Deactivate(GameObject& root);
    void ActivateComponent(Component& c);
    void QueueStart(Behaviour& b);
    void RebuildOrder();
    // The order and the started lists, brought up to date before a pass.
    void RefreshOrder();
    // Each object's place in document order, into its record.
    void NumberDocument(const std::vector<GameObject*>& all);
    void CallHook(const std::vector<Behaviour*>& list, void (Behaviour::*hook)());
    void RunStarts();
    void RunPhysics();
    void CarryOutDestructions();
    void CarryOutLoad();
    void Collect(GameObject& root, std::vector<GameObject*>& out) const;
    void DestroyTree(GameObject& root);
    void DeleteTree(const std::vector<GameObject*>& all);
    void DestroyRoots(std::vector<GameObject*> doomed);
    void DestroyComponent(Component& c);
    void Detach(GameObject& object);
    void FlushRoutineErrors();
    void RunAnimatorIK();

    static thread_local World* current_;
    WorldOptions options_;
    HandleTable handles_;
    World* previous_ = nullptr;
    std::vector<GameObject*> roots_;  // owned: each tree is deleted when destroyed
    // Document order: every behaviour, then those whose class overrides each per-frame hook.
    std::vector<Behaviour*> order_, updateOrder_, fixedUpdateOrder_, lateUpdateOrder_, ikOrder_;
    // The per-frame lists cut down to the behaviours that have started, which the passes walk.
    std::vector<Behaviour*> startedUpdate_, startedFixedUpdate_, startedLateUpdate_;
    bool orderDirty_ = true;
    bool startedDirty_ = true;   // a Start has run, or the order was rebuilt, since they were cut
    bool documentDirty_ = true;  // objects made, moved or destroyed since they were numbered
    uint64_t hierarchyVersion_ = 1;
    std::vector<Ref<Behaviour>> pendingStarts_;
    std::vector<GameObject*>* bulkRoots_ = nullptr;  // roots DestroyRoots deletes at its end

    struct PendingDestroy {
        Ref<Object> target;
        double due;
    };
    std::vector<PendingDestroy> destroys_;
    std::optional<std::string> pendingLoad_;
    std::string activeScene_;
    bool lastLoadFailed_ = false;

    double time_ = 0, unscaledTime_ = 0, delta_ = 0, unscaledDelta_ = 0, physicsDebt_ = 0;
    float timeScale_ = 1;
    long frame_ = 0;
    bool inFixedStep_ = false;
    bool stepping_ = false;

    Scheduler scheduler_;
    Routines routines_;
    std::unique_ptr<ContentLibrary> content_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<NavigationWorld> navigation_;
    std::unique_ptr<Physics2DWorld> physics2d_;
    std::unique_ptr<Services> services_;
    std::shared_ptr<PrefStore> prefs_;
    std::vector<LogLine> log_;
    InputState input_;
    MenuFocus menuFocus_;
    Vector2 screenSize_{1280, 720};
};
