#include "engine/World.h"

#include <algorithm>
#include <cmath>

#include "engine/Content.h"
#include "engine/PrefStore.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/Animation.h"
#include "platform/Registry.h"

World* World::current_ = nullptr;
HandleTable* HandleTable::current = nullptr;

namespace {
uint32_t nextSerial = 1;  // process-wide: a stale reference never matches a newer object
}

World::World(WorldOptions options) : options_(std::move(options)) {
    previous_ = current_;
    previousHandles_ = HandleTable::current;
    current_ = this;
    HandleTable::current = &handles_;
    Registry::Get().ResetStatics();
    prefs_ = options_.prefs ? options_.prefs : PrefStore::OpenInMemory();
    content_ = std::make_unique<ContentLibrary>(options_.contentDir);
    physics_ = std::make_unique<PhysicsWorld>(*this);
    navigation_ = std::make_unique<NavigationWorld>(*this);
    for (const ContentError& e : content_->setupErrors()) Log(LogLevel::Error, e.ToString());
}

World::~World() {
    current_ = this;
    HandleTable::current = &handles_;
    DestroyRoots(roots_);
    navigation_.reset();
    physics_.reset();
    current_ = previous_;
    HandleTable::current = previousHandles_;
}

// --- handles -------------------------------------------------------------------------------

void World::AllocateHandle(Object& o) {
    uint32_t index = uint32_t(handles_.slots.size());
    handles_.slots.push_back({&o, nextSerial++});
    o.handle_ = {index, handles_.slots[index].serial};
}

void World::FreeHandle(Object& o) {
    if (o.handle_.index == 0) return;
    handles_.slots[o.handle_.index].target = nullptr;
    handles_.slots[o.handle_.index].serial = 0;
    o.handle_ = {};
}

// --- objects -------------------------------------------------------------------------------

GameObject* World::CreateObject(std::string name, GameObject* parent, bool activeSelf) {
    auto* o = new GameObject();
    o->world_ = this;
    o->name_ = std::move(name);
    o->activeSelf_ = activeSelf;
    AllocateHandle(*o);
    o->parent_ = parent;
    if (parent)
        parent->children_.push_back(o);
    else
        roots_.push_back(o);
    AddComponentRaw(*o, TypeOf(typeid(Transform)));
    o->transform_ = static_cast<Transform*>(o->components_.front().get());
    orderDirty_ = true;
    return o;
}

Component* World::AddComponentRaw(GameObject& object, const TypeInfo& type) {
    std::unique_ptr<Component> c = type.create ? type.create() : nullptr;
    if (!c) return nullptr;
    c->gameObject_ = &object;
    c->type_ = &type;
    c->typeIndex_ = type.index;
    AllocateHandle(*c);
    Component* raw = c.get();
    object.components_.push_back(std::move(c));
    if (raw->isBehaviour_) orderDirty_ = true;
    return raw;
}

void World::FinishCreation(GameObject& root) {
    bool parentActive = root.parent_ == nullptr || root.parent_->activeInHierarchy_;
    if (root.activeSelf_ && parentActive) Activate(root);
}

void World::Collect(GameObject& root, std::vector<GameObject*>& out) const {
    out.push_back(&root);
    for (GameObject* child : root.children_) Collect(*child, out);
}

void World::Activate(GameObject& root) {
    // Mark the whole subtree first, so hooks see a consistent hierarchy.
    std::vector<GameObject*> woken;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeSelf_ || o->activeInHierarchy_ || o->destroyed_) continue;
        o->activeInHierarchy_ = true;
        woken.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    for (GameObject* o : woken) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            if (!o->activeInHierarchy_) break;
            ActivateComponent(*o->components_[i]);
        }
    }
}

void World::ActivateComponent(Component& c) {
    if (c.destroyed_ || !c.gameObject_->activeInHierarchy_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    if (c.enabled_ && !c.live_ && c.gameObject_->activeInHierarchy_ && !c.destroyed_) {
        c.live_ = true;
        c.OnEnable();
        if (c.isBehaviour_) QueueStart(static_cast<Behaviour&>(c));
    }
}

void World::QueueStart(Behaviour& b) {
    if (b.started_ || b.startQueued_) return;
    b.startQueued_ = true;
    pendingStarts_.push_back(Ref<Behaviour>(&b));
}

void World::Deactivate(GameObject& root) {
    std::vector<GameObject*> sleeping;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy_) continue;
        o->activeInHierarchy_ = false;
        sleeping.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    for (GameObject* o : sleeping) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.isBehaviour_) routines_.Stop(static_cast<Behaviour&>(c), {});
            if (c.live_ && !o->activeInHierarchy_) {
                c.live_ = false;
                c.OnDisable();
            }
        }
    }
}

void World::SetActive(GameObject& o, bool value) {
    if (o.destroyed_ || o.activeSelf_ == value) return;
    o.activeSelf_ = value;
    bool parentActive = o.parent_ == nullptr || o.parent_->activeInHierarchy_;
    if (value && parentActive && o.handle_.index != 0)
        Activate(o);
    else if (!value && o.activeInHierarchy_)
        Deactivate(o);
}

void World::SetEnabled(Component& c, bool value) {
    if (c.destroyed_ || c.enabled_ == value) return;
    c.enabled_ = value;
    if (value) {
        if (c.gameObject_->activeInHierarchy_) ActivateComponent(c);
    } else if (c.live_) {
        c.live_ = false;
        c.OnDisable();
    }
}

void World::SetParent(GameObject& child, GameObject* parent) {
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == &child) {
            Log(LogLevel::Error, "cannot parent '" + child.name_ + "' under its own descendant");
            return;
        }
    Detach(child);
    child.parent_ = parent;
    if (parent)
        parent->children_.push_back(&child);
    else
        roots_.push_back(&child);
    orderDirty_ = true;
    bool parentActive = parent == nullptr || parent->activeInHierarchy_;
    if (child.activeInHierarchy_ && !parentActive)
        Deactivate(child);
    else if (!child.activeInHierarchy_ && parentActive && child.activeSelf_)
        Activate(child);
}

void World::Detach(GameObject& o) {
    auto& list = o.parent_ ? o.parent_->children_ : roots_;
    list.erase(std::remove(list.begin(), list.end(), &o), list.end());
    o.parent_ = nullptr;
}

void World::MarkSurvivesLoad(GameObject& o) {
    GameObject* root = &o;
    while (root->parent_) root = root->parent_;
    root->survivesLoad_ = true;
}

GameObject* World::FindByPath(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const std::vector<GameObject*>* level = &roots_;
    GameObject* found = nullptr;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        int pick = 0;
        if (!step.empty() && step.back() == ']') {
            size_t open = step.rfind('[');
            if (open == std::string_view::npos) return nullptr;
            std::string_view digits = step.substr(open + 1, step.size() - open - 2);
            if (digits.empty() || digits.size() > 6 ||
                digits.find_first_not_of("0123456789") != std::string_view::npos)
                return nullptr;
            pick = std::stoi(std::string(digits));
            step = step.substr(0, open);
        }
        found = nullptr;
        for (GameObject* o : *level) {
            if (o->destroyed_ || o->name_ != step) continue;
            if (pick-- == 0) {
                found = o;
                break;
            }
        }
        if (!found) return nullptr;
        level = &found->children_;
    }
    return found;
}

GameObject* World::FindByName(std::string_view name) const {
    std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy_) continue;
        if (o->name_ == name) return o;
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}

const std::vector<Behaviour*>& World::behaviours() {
    if (orderDirty_) RebuildOrder();
    return order_;
}

void World::RebuildOrder() {
    order_.clear();
    updateOrder_.clear();
    fixedUpdateOrder_.clear();
    lateUpdateOrder_.clear();
    ikOrder_.clear();
    std::vector<GameObject*> all;
    for (GameObject* root : roots_) Collect(*root, all);
    for (GameObject* o : all)
        for (auto& c : o->components_) {
            if (!c->isBehaviour_ || c->destroyed_) continue;
            auto* b = static_cast<Behaviour*>(c.get());
            order_.push_back(b);
            const TypeInfo& t = b->type();
            if (t.hasUpdate) updateOrder_.push_back(b);
            if (t.hasFixedUpdate) fixedUpdateOrder_.push_back(b);
            if (t.hasLateUpdate) lateUpdateOrder_.push_back(b);
            if (t.hasAnimatorIK) ikOrder_.push_back(b);
        }
    orderDirty_ = false;
}

// --- destruction ---------------------------------------------------------------------------

void World::Destroy(Object& target, double delay) {
    if (dynamic_cast<Transform*>(&target)) {
        Log(LogLevel::Error, "a Transform cannot be destroyed; destroy its object instead");
        return;
    }
    destroys_.push_back({Ref<Object>(&target), time_ + std::max(0.0, delay)});
}

void World::DestroyNow(Object& target) {
    if (auto* o = dynamic_cast<GameObject*>(&target)) {
        if (!o->destroyed_) DestroyTree(*o);
    } else if (auto* c = dynamic_cast<Component*>(&target)) {
        if (!c->destroyed_ && !dynamic_cast<Transform*>(c)) {
            DestroyComponent(*c);
            auto& list = c->gameObject_->components_;
            list.erase(std::find_if(list.begin(), list.end(),
                                    [c](const auto& p) { return p.get() == c; }));
        }
    }
}

void World::DestroyComponent(Component& c) {
    c.destroyed_ = true;
    if (c.live_) {
        c.live_ = false;
        c.OnDisable();
    }
    if (c.awoken_) c.OnDestroy();
    if (c.isBehaviour_) {
        auto& b = static_cast<Behaviour&>(c);
        routines_.Stop(b, {});
        scheduler_.Cancel(b, {});
        orderDirty_ = true;
    }
    FreeHandle(c);
}

void World::DestroyTree(GameObject& root) {
    std::vector<GameObject*> all;
    Collect(root, all);
    for (GameObject* o : all) o->destroyed_ = true;
    for (GameObject* o : all)
        for (auto& c : o->components_)
            if (c->live_) {
                c->live_ = false;
                c->OnDisable();
            }
    for (GameObject* o : all) {
        for (auto& c : o->components_) {
            c->destroyed_ = true;
            if (c->awoken_) c->OnDestroy();
            if (c->isBehaviour_) {
                auto& b = static_cast<Behaviour&>(*c);
                routines_.Stop(b, {});
                scheduler_.Cancel(b, {});
            }
        }
        o->activeInHierarchy_ = false;
    }
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        GameObject* o = *it;
        for (auto& c : o->components_) FreeHandle(*c);
        FreeHandle(*o);
    }
    orderDirty_ = true;
    if (bulkRoots_ && !root.parent_) {
        bulkRoots_->push_back(&root);  // detached and deleted with the others
        return;
    }
    Detach(root);
    DeleteTree(all);
}

void World::DeleteTree(const std::vector<GameObject*>& all) {
    // Children are deleted through their parents' lists being dropped with them.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        (*it)->children_.clear();
        delete *it;
    }
}

void World::DestroyRoots(std::vector<GameObject*> doomed) {
    // In document order, as one by one; but the root list is compacted once at the end rather
    // than once per root, and the trees stay allocated (destroyed, inactive, without handles)
    // until then, so hooks that look through the roots meanwhile find nothing stale.
    std::vector<GameObject*> done;
    bulkRoots_ = &done;
    for (GameObject* root : doomed)
        if (!root->destroyed_) DestroyTree(*root);
    bulkRoots_ = nullptr;
    std::erase_if(roots_, [](GameObject* o) { return o->destroyed_; });
    for (GameObject* root : done) {
        std::vector<GameObject*> all;
        Collect(*root, all);
        root->parent_ = nullptr;
        DeleteTree(all);
    }
}

void World::CarryOutDestructions() {
    if (destroys_.empty()) return;
    std::vector<PendingDestroy> due, later;
    for (PendingDestroy& d : destroys_) (d.due <= time_ + 1e-6 ? due : later).push_back(d);
    destroys_ = std::move(later);
    for (PendingDestroy& d : due)
        if (Object* target = d.target.Get()) DestroyNow(*target);
}

// --- frame loop ----------------------------------------------------------------------------

void World::SetTimeScale(float scale) {
    timeScale_ = std::max(0.0f, scale);
}

void World::Step() {
    Step(options_.frameStep);
}

void World::RunFrames(int count) {
    for (int i = 0; i < count && !quitRequested; ++i) Step();
}

void World::RunSeconds(double seconds) {
    // Whole frames of the configured step; a remainder under a microsecond is rounding.
    long frames = long(std::floor(seconds / options_.frameStep + 1e-6));
    for (long i = 0; i < frames && !quitRequested; ++i) Step();
}

void World::CallHook(const std::vector<Behaviour*>& list, void (Behaviour::*hook)()) {
    // Read by index: a hook that adds behaviours only marks the order for rebuilding. The
    // objects lie all over the heap, so the one a few places ahead is fetched early.
    constexpr size_t kAhead = 8;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i + kAhead < list.size()) __builtin_prefetch(list[i + kAhead]);
        Behaviour* b = list[i];
        if (b->live_ && b->started_) (b->*hook)();
    }
}

void World::RunStarts() {
    if (pendingStarts_.empty()) return;
    std::vector<Ref<Behaviour>> due;
    std::swap(due, pendingStarts_);
    for (const Ref<Behaviour>& r : due) {
        Behaviour* b = r.Get();
        if (!b) continue;
        b->startQueued_ = false;
        if (b->started_ || !b->live_) continue;  // disabled before starting: waits for OnEnable
        b->started_ = true;
        b->Start();
    }
}

void World::RunPhysics() {
    physicsDebt_ += delta_;
    int steps = 0;
    while (physicsDebt_ + 1e-9 >= kFixedStep && steps < kMaxPhysicsStepsPerFrame) {
        physicsDebt_ -= kFixedStep;
        ++steps;
        inFixedStep_ = true;
        if (orderDirty_) RebuildOrder();
        CallHook(fixedUpdateOrder_, &Behaviour::FixedUpdate);
        navigation_->Step(kFixedStep);
        inFixedStep_ = false;
        physics_->Step(kFixedStep);
        routines_.ResumePhysicsStep();
    }
    if (steps == kMaxPhysicsStepsPerFrame)
        physicsDebt_ = std::min<double>(physicsDebt_, kFixedStep);
}

void World::Step(double unscaledDelta) {
    current_ = this;
    HandleTable::current = &handles_;
    ++frame_;
    unscaledDelta_ = std::clamp(unscaledDelta, 0.0, 1.0 / 3.0);
    delta_ = unscaledDelta_ * timeScale_;
    unscaledTime_ += unscaledDelta_;
    time_ += delta_;
    routines_.SetClock(time_, frame_);

    RunStarts();
    RunPhysics();
    if (orderDirty_) RebuildOrder();
    CallHook(updateOrder_, &Behaviour::Update);
    scheduler_.RunDue(time_);
    routines_.ResumeDue(time_, frame_);
    if (orderDirty_) RebuildOrder();
    RunAnimatorIK();
    if (orderDirty_) RebuildOrder();
    CallHook(lateUpdateOrder_, &Behaviour::LateUpdate);
    routines_.ResumeEndOfFrame();
    CarryOutDestructions();
    CarryOutLoad();
    FlushRoutineErrors();
}

void World::RunAnimatorIK() {
    for (size_t i = 0; i < ikOrder_.size(); ++i) {
        Behaviour* b = ikOrder_[i];
        if (!b->live_ || !b->started_) continue;
        Animator* animator = b->gameObject().GetComponent<Animator>();
        if (animator != nullptr && animator->enabled()) b->OnAnimatorIK(0);
    }
}

void World::FlushRoutineErrors() {
    for (std::string& e : routines_.TakeErrors()) Log(LogLevel::Error, e);
}

// --- scheduled calls -----------------------------------------------------------------------

bool World::Invoke(Behaviour& owner, std::string_view method, double delay, double rate) {
    const MethodInfo* m = owner.type().FindMethod(method);
    if (!m || m->isRoutine || m->arg != ArgKind::None) {
        Log(LogLevel::Error, "Invoke: " + owner.type().name + " has no method '" +
                                 std::string(method) + "' without arguments to call by name");
        return false;
    }
    scheduler_.Add(owner, *m, time_ + std::max(0.0, delay), rate);
    return true;
}

// --- scenes --------------------------------------------------------------------------------

bool World::RequestLoad(std::string_view name) {
    if (content_->BuildIndex(name) < 0) {
        Log(LogLevel::Error, "Scene '" + std::string(name) +
                                 "' couldn't be loaded because it is not in content/build.json");
        return false;
    }
    pendingLoad_ = std::string(name);
    return true;
}

bool World::RequestLoad(int buildIndex) {
    const auto& scenes = content_->buildScenes();
    if (buildIndex < 0 || buildIndex >= int(scenes.size())) {
        Log(LogLevel::Error, "Scene at build position " + std::to_string(buildIndex) +
                                 " couldn't be loaded: the build lists " +
                                 std::to_string(scenes.size()) + " scenes");
        return false;
    }
    pendingLoad_ = scenes[buildIndex];
    return true;
}

int World::activeSceneIndex() const {
    return content_->BuildIndex(activeScene_);
}

void World::CarryOutLoad() {
    if (!pendingLoad_) return;
    std::string name = std::move(*pendingLoad_);
    pendingLoad_.reset();
    std::vector<GameObject*> doomed;
    for (GameObject* root : roots_)
        if (!root->survivesLoad_) doomed.push_back(root);
    DestroyRoots(std::move(doomed));
    activeScene_ = name;
    std::vector<ContentError> faults = content_->LoadScene(*this, name);
    lastLoadFailed_ = !faults.empty();
    // The ground of the new scene, before any of its behaviours starts.
    if (!lastLoadFailed_) navigation_->Build();
    for (const ContentError& e : faults) Log(LogLevel::Error, e.ToString());
}

// --- log -----------------------------------------------------------------------------------

void World::Log(LogLevel level, std::string_view text) {
    log_.push_back({level, std::string(text)});
    if (options_.echo) options_.echo(log_.back());
}
