#pragma once
// The world: every object of the running game, the frame loop and the services behind the
// platform API. One world is current at a time; tests and every runner script make a new one.
//
// Frame order: 1 pending Starts; 2 physics steps (FixedUpdates, the navigation crowd, then the
// physics world and its trigger hooks); 3 Updates; 4 due scheduled calls, then routines due to
// resume; 4b the animators' inverse-kinematics pass (OnAnimatorIK); 5 LateUpdates; 6 end of frame:
// end-of-frame routines, due destructions, a pending scene load.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/InputState.h"
#include "engine/Routines.h"
#include "engine/Scheduler.h"
#include "platform/Behaviour.h"
#include "platform/Log.h"
#include "platform/Object.h"

class ContentLibrary;
class NavigationWorld;
class PhysicsWorld;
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
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current() { return current_; }

    // --- objects -------------------------------------------------------------------------
    // A new object, not yet live: it gets Awake/OnEnable when FinishCreation runs on its root.
    GameObject* CreateObject(std::string name, GameObject* parent, bool activeSelf = true);
    // Brings a tree built with CreateObject to life, in document order.
    void FinishCreation(GameObject& root);
    // A component added without hooks, for objects still being built.
    Component* AddComponentRaw(GameObject& object, const TypeInfo& type);
    const std::vector<GameObject*>& roots() const { return roots_; }
    // A "/"-path from the root (with "[i]" to pick among same-named siblings), inactive
    // objects included; nullptr when it names nothing.
    GameObject* FindByPath(std::string_view path) const;
    // The first active object with that name, in document order.
    GameObject* FindByName(std::string_view name) const;

    void SetActive(GameObject& object, bool value);
    void SetEnabled(Component& component, bool value);
    void SetParent(GameObject& child, GameObject* parent);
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
    double frameStep() const { return options_.frameStep; }
    void SetFrameStep(double step) { options_.frameStep = step; }
    int targetFrameRate = -1;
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
    PrefStore& prefs() { return *prefs_; }
    InputState& input() { return input_; }

    // --- log -----------------------------------------------------------------------------
    void Log(LogLevel level, std::string_view text);
    const std::vector<LogLine>& log() const { return log_; }

    // Behaviours in document order (rebuilt lazily after changes).
    const std::vector<Behaviour*>& behaviours();

private:
    friend class GameObject;
    friend class Component;

    void AllocateHandle(Object& o);
    void FreeHandle(Object& o);
    void Activate(GameObject& root);
    void Deactivate(GameObject& root);
    void ActivateComponent(Component& c);
    void QueueStart(Behaviour& b);
    void RebuildOrder();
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

    static World* current_;
    WorldOptions options_;
    HandleTable handles_;
    HandleTable* previousHandles_ = nullptr;
    World* previous_ = nullptr;
    std::vector<GameObject*> roots_;  // owned: each tree is deleted when destroyed
    // Document order: every behaviour, then those whose class overrides each per-frame hook.
    std::vector<Behaviour*> order_, updateOrder_, fixedUpdateOrder_, lateUpdateOrder_, ikOrder_;
    bool orderDirty_ = true;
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

    Scheduler scheduler_;
    Routines routines_;
    std::unique_ptr<ContentLibrary> content_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<NavigationWorld> navigation_;
    std::shared_ptr<PrefStore> prefs_;
    std::vector<LogLine> log_;
    InputState input_;
};
