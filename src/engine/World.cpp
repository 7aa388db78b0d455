/*
 * Keeps the objects of one game world and drives them frame by frame. A new object or component
 * gets a handle, and the handle's index is its place in the side tables of flags, type lists and
 * cached poses. Creating, parenting and destroying things only mark the document and hook orders
 * dirty; these are rebuilt between hook passes or when a lookup needs them. Step fixes the
 * sequence of a frame: starts, physics steps, Update, scheduled calls and routines, animator IK,
 * LateUpdate, then queued destructions and a requested scene load. DestroyNow acts at once, while
 * Destroy and RequestLoad wait for that end of the frame.
 */
#include "engine/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/Content.h"
#include "engine/PrefStore.h"
#include "engine/UiLayout.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/Physics2DWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/simulated/Services.h"
#include "platform/Animation.h"
#include "platform/Registry.h"

// The world in use on this thread. Worlds nest: each one remembers its predecessor in previous_
// and puts it back when it ends, so they must end in the reverse order of their making.
thread_local World* World::current_ = nullptr;
// The pose table of an ended world on this thread, kept for its capacity alone; SizePoses hands it
// to the next world that needs a table.
thread_local std::vector<World::CachedPose> World::sparePoses_;

Object* ResolveHandle(HandleValue h) {
    World* w = World::Current();
    return w ? w->handles().Resolve(h) : nullptr;
}

// For callers that cannot go on without a world: it reports what was called and aborts, where
// ResolveHandle answers null instead.
World& World::Require(const char* what) {
    if (current_ == nullptr) {
        std::fprintf(stderr,
                     "%s: called on a thread with no world; the game's objects live on the main "
                     "thread, so hand the result back to it and apply it there\n",
                     what);
        std::abort();
    }
    return *current_;
}

World::World(WorldOptions options) : options_(std::move(options)) {
    previous_ = current_;
    // Current before the parts below are built, so that what they run already finds this world.
    // The content library comes before the services, which are built from its settings.
    current_ = this;
    Registry::Get().ResetStatics();
    prefs_ = options_.prefs ? options_.prefs : PrefStore::OpenInMemory();
    content_ = std::make_unique<ContentLibrary>(options_.contentDir);
    physics_ = std::make_unique<PhysicsWorld>(*this);
    navigation_ = std::make_unique<NavigationWorld>(*this);
    physics2d_ = std::make_unique<Physics2DWorld>(*this);
    services_ = std::make_unique<Services>(
        content_->settings(),
        [this](LogLevel level, const std::string& line) { Log(level, line); });
    for (const ContentError& e : content_->setupErrors()) Log(LogLevel::Error, e.ToString());
}

World::~World() {
    // The hooks run by DestroyRoots must find this world, even if another one was made or stepped
    // since. The objects go first, while navigation, physics and services still exist for their
    // OnDisable and OnDestroy to use.
    current_ = this;
    DestroyRoots(roots_);
    navigation_.reset();
    physics_.reset();
    physics2d_.reset();
    services_.reset();
    // The larger of the two tables is kept. It is emptied first, so a later resize builds its
    // entries anew and no pose of this world shows up in the next.
    if (poses_.capacity() > sparePoses_.capacity()) {
        poses_.clear();
        sparePoses_.swap(poses_);
    }
    current_ = previous_;
}

// --- handles -------------------------------------------------------------------------------

void World::AllocateHandle(Object& o) {
    o.handle_ = handles_.Allocate(o);
    if (o.handle_.index >= records_.size()) {
        // Grown by half again at a time: a scene load makes its handles one by one.
        const size_t size = std::max(handles_.capacity(), records_.size() + records_.size() / 2);
        records_.resize(size);
        flags_.resize(size);
    }
    // A slot can have served an object that is gone, so its record and flags start afresh.
    // Otherwise a new component could pass for awoken, started or destroyed.
    records_[o.handle_.index] = {};
    flags_[o.handle_.index] = 0;
}

void World::FreeHandle(Object& o) {
    // Index 0 means "no handle", which makes a second call harmless. Zeroing the handle afterwards
    // is also how other methods, such as Invoke, recognise a destroyed object.
    if (o.handle_.index == 0) return;
    handles_.Free(o.handle_);
    o.handle_ = {};
}

// --- objects -------------------------------------------------------------------------------

GameObject* World::CreateObject(std::string name, GameObject* parent, bool activeSelf,
                                size_t components, size_t children) {
    // Builds the object and its Transform but runs none of the lifecycle hooks: FinishCreation
    // does that, once the caller has added the components and children that Awake may look for.
    // The reservation counts one more than `components`, for the Transform.
    auto* o = new GameObject();
    o->components_.reserve(1 + components);
    if (children > 0) o->children_.reserve(children);
    o->world_ = this;
    o->name_ = std::move(name);
    o->activeSelf_ = activeSelf;
    AllocateHandle(*o);
    o->parent_ = parent;
    if (parent)
        parent->children_.push_back(o);
    else
        roots_.push_back(o);
    // Comes after the name is set and the object stands in its parent's list: the index hashes the
    // name, and a table that must grow is made again from that list.
    ChildAdded(parent, *o);
    // Registered types stay for the process, so the lookup is made once.
    static const TypeInfo& transformType = TypeOf(typeid(Transform));
    AddComponentRaw(*o, transformType);
    // The list was empty until now, so the Transform is the front component; the pose code reaches
    // it through this pointer without a search.
    o->transform_ = static_cast<Transform*>(o->components_.front().get());
    orderDirty_ = documentDirty_ = true;
    return o;
}

// Returns null for a type that cannot be created. Awake is not called here, but on an active
// object the component is listed at once, so lookups by type can find it before it wakes. The list
// may move its storage as it grows; the component itself stays where it is, so pointers to it
// hold.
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
    if (object.activeInHierarchy_ && !Destroyed(object)) List(*raw);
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

// Wakes a subtree in two passes: the first marks and lists its objects, the second runs their
// hooks. An object switched off itself ends the descent there, so what lies below it stays asleep
// until it is switched on.
void World::Activate(GameObject& root) {
    // Mark the whole subtree first, so hooks see a consistent hierarchy.
    std::vector<GameObject*> woken;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeSelf_ || o->activeInHierarchy_ || Destroyed(*o)) continue;
        o->activeInHierarchy_ = true;
        ListAll(*o);
        woken.push_back(o);
        // Pushed last to first, so the first child is popped first. With children A and B, A and
        // its whole subtree come before B, which is document order.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    for (GameObject* o : woken) {
        // Walked by index and measured afresh each time, because an Awake may add components to
        // this object; they are then woken in the same loop. A hook that switches the object off
        // ends its turn.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            if (!o->activeInHierarchy_) break;
            ActivateComponent(*o->components_[i]);
        }
    }
}

// Awake runs once in a component's life, even when it is disabled; OnEnable runs each time it
// becomes live. The flags are set before the calls, so a hook that leads back here does not run
// the same hook twice. Enabled and active are tested again after Awake, which may have changed
// either.
void World::ActivateComponent(Component& c) {
    if (Destroyed(c) || !c.gameObject_->activeInHierarchy_) return;
    if (!Has(c, kAwoken)) {
        Set(c, kAwoken, true);
        c.Awake();
    }
    if (c.enabled_ && !Has(c, kLive) && c.gameObject_->activeInHierarchy_ && !Destroyed(c)) {
        Set(c, kLive, true);
        c.OnEnable();
        if (c.isBehaviour_) QueueStart(static_cast<Behaviour&>(c));
    }
}

// Start runs once, so one that has started or already waits is not queued again. Switching a
// behaviour off and on before its first frame thus leaves a single entry.
void World::QueueStart(Behaviour& b) {
    if (Has(b, kStarted) || Has(b, kStartQueued)) return;
    Set(b, kStartQueued, true);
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
        UnlistAll(*o);
        sleeping.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    for (GameObject* o : sleeping) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            // Routines stop when the object goes inactive, whether or not the behaviour was
            // enabled. SetEnabled(false) does not stop them.
            if (c.isBehaviour_) routines_.Stop(static_cast<Behaviour&>(c), {});
            // An OnDisable earlier in this loop may have switched the object on again; then its
            // components keep their live state.
            if (Has(c, kLive) && !o->activeInHierarchy_) {
                Set(c, kLive, false);
                c.OnDisable();
            }
        }
    }
}

void World::SetActive(GameObject& o, bool value) {
    if (Destroyed(o) || o.activeSelf_ == value) return;
    o.activeSelf_ = value;
    // Under an inactive parent only the object's own flag changes and no hook runs; it wakes with
    // the parent, when Activate comes down to it.
    bool parentActive = o.parent_ == nullptr || o.parent_->activeInHierarchy_;
    if (value && parentActive && o.handle_.index != 0)
        Activate(o);
    else if (!value && o.activeInHierarchy_)
        Deactivate(o);
}

void World::SetEnabled(Component& c, bool value) {
    if (Destroyed(c) || c.enabled_ == value) return;
    c.enabled_ = value;
    if (value) {
        if (c.gameObject_->activeInHierarchy_) ActivateComponent(c);
    } else if (Has(c, kLive)) {
        Set(c, kLive, false);
        c.OnDisable();
    }
}

void World::SetParent(GameObject& child, GameObject* parent) {
    // Starts at the new parent itself, so making an object its own parent is refused too. A cycle
    // would keep the walks up and down the tree from ending.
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
    ChildAdded(parent, child);
    orderDirty_ = documentDirty_ = true;
    ++hierarchyVersion_;
    // Hooks run only when the move changes whether the object is active; between two active
    // parents none do. The local position, rotation and scale are left alone, so the object's
    // world pose follows the new parent.
    bool parentActive = parent == nullptr || parent->activeInHierarchy_;
    if (child.activeInHierarchy_ && !parentActive)
        Deactivate(child);
    else if (!child.activeInHierarchy_ && parentActive && child.activeSelf_)
        Activate(child);
}

void World::Detach(GameObject& o) {
    auto& list = o.parent_ ? o.parent_->children_ : roots_;
    list.erase(std::remove(list.begin(), list.end(), &o), list.end());
    // Needs the old parent and the name the child was entered under, so it runs before parent_ is
    // cleared.
    ChildRemoved(o.parent_, o);
    o.parent_ = nullptr;
}

void World::MarkSurvivesLoad(GameObject& o) {
    // The mark goes on the topmost object because a scene load keeps or destroys whole root trees.
    // Marking a child therefore keeps its root and everything under it.
    GameObject* root = &o;
    while (root->parent_) root = root->parent_;
    root->survivesLoad_ = true;
}

// Splits NAME[i]: "Row[12]" gives "Row" and 12, plain "Row" gives index 0. "Row]", "Row[]" and
// "Row[x]" fail. "[3]" passes with an empty name, which WalkPath turns down. Six digits at most
// keep the index to 999,999, so the sum below cannot overflow an int.
bool SplitIndex(std::string_view key, std::string_view& name, int& index) {
    name = key;
    index = 0;
    if (key.empty() || key.back() != ']') return true;
    size_t open = key.rfind('[');
    if (open == std::string_view::npos) return false;
    std::string_view digits = key.substr(open + 1, key.size() - open - 2);
    if (digits.empty() || digits.size() > 6 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    for (char c : digits) index = index * 10 + (c - '0');
    name = key.substr(0, open);
    return true;
}

GameObject* World::WalkPath(const GameObject* from, std::string_view path, std::string* why,
                            std::string_view fromName) const {
    // One leading slash is dropped and a trailing one adds no step, so "/A/B/" walks like "A/B".
    // An empty step in the middle, as in "A//B", is an error. A null `from` starts at the roots.
    std::string_view rest = path;
    if (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
    if (rest.empty()) {
        if (why) *why = "a path names at least one object";
        return nullptr;
    }
    const GameObject* level = from;
    GameObject* found = nullptr;
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view step = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        std::string_view name;
        int pick = 0;
        if (!SplitIndex(step, name, pick) || name.empty()) {
            if (why) *why = "'" + std::string(step) + "' is not a path step (NAME or NAME[i])";
            return nullptr;
        }
        found = FindChild(level, name, pick);
        if (!found) {
            if (why) {
                // The path up to the failed step, as written.
                std::string_view done = path.substr(0, size_t(step.data() - path.data()));
                if (!done.empty() && done.back() == '/') done.remove_suffix(1);
                std::string where =
                    done.empty() ? std::string(fromName) : "'" + std::string(done) + "'";
                // Counts how many children do bear the name, to tell a wrong name from an index
                // too high. With two children "Item", the step "Item[5]" reports 2 children and so
                // no 'Item[5]'.
                int seen = 0;
                while (seen < pick && FindChild(level, name, seen)) ++seen;
                if (seen == 0)
                    *why = where + " has no child '" + std::string(name) + "'";
                else
                    *why = where + " has " + std::to_string(seen) +
                           (seen == 1 ? " child" : " children") + " named '" + std::string(name) +
                           "', so no '" + std::string(step) + "'";
            }
            return nullptr;
        }
        level = found;
    }
    return found;
}

// Depth first in document order, so the first match in the scene wins. An inactive object hides
// its subtree from this search, while FindChild and WalkPath find inactive objects as well.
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

void World::NumberDocument(const std::vector<GameObject*>& all) {
    // Objects whose handle is already freed are skipped: during a bulk destruction they are still
    // in the root list, and would all write to record 0. Each type list is sorted by these
    // numbers, so new numbers make them all due for sorting.
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i]->handle_.index != 0) Record(all[i]->handle_).documentIndex = uint32_t(i);
    for (TypeList& list : byType_) list.sorted = false;
    documentDirty_ = false;
}

// Sorts behaviours into one list per hook, keeping those whose class has that hook. Disabled and
// inactive ones are included, since the passes test the flags as they call; switching a behaviour
// on or off thus costs no rebuild. It must not run while a pass walks one of these lists.
void World::RebuildOrder() {
    order_.clear();
    updateOrder_.clear();
    fixedUpdateOrder_.clear();
    lateUpdateOrder_.clear();
    ikOrder_.clear();
    std::vector<GameObject*> all;
    for (GameObject* root : roots_) Collect(*root, all);
    NumberDocument(all);
    for (GameObject* o : all)
        for (auto& c : o->components_) {
            if (!c->isBehaviour_ || Destroyed(*c)) continue;
            auto* b = static_cast<Behaviour*>(c.get());
            order_.push_back(b);
            const TypeInfo& t = b->type();
            if (t.hasUpdate) updateOrder_.push_back(b);
            if (t.hasFixedUpdate) fixedUpdateOrder_.push_back(b);
            if (t.hasLateUpdate) lateUpdateOrder_.push_back(b);
            if (t.hasAnimatorIK) ikOrder_.push_back(b);
        }
    orderDirty_ = false;
    startedDirty_ = true;
}

void World::RefreshOrder() {
    if (orderDirty_) RebuildOrder();
    if (!startedDirty_) return;
    // Only a behaviour that has started can take a per-frame hook, and one that has started
    // stays started, so the passes walk these shorter lists.
    auto keepStarted = [this](const std::vector<Behaviour*>& from, std::vector<Behaviour*>& to) {
        to.clear();
        for (Behaviour* b : from)
            if (Has(*b, kStarted)) to.push_back(b);
    };
    keepStarted(updateOrder_, startedUpdate_);
    keepStarted(fixedUpdateOrder_, startedFixedUpdate_);
    keepStarted(lateUpdateOrder_, startedLateUpdate_);
    startedDirty_ = false;
}

// --- engine tables --------------------------------------------------------------------------

World::HandleRecord& World::Record(HandleValue h) {
    // The reference holds until AllocateHandle grows the table, so it must not be kept across the
    // making of an object or component.
    return records_[h.index];
}

void World::List(Component& c) {
    HandleRecord& r = Record(c.handle_);
    // typeSlot is the component's position in its type's list, with kUnlisted for none. The test
    // keeps a component from being entered twice and leaves out one without a handle.
    if (r.typeSlot != kUnlisted || c.handle_.index == 0) return;
    if (c.typeIndex_ >= byType_.size()) byType_.resize(c.typeIndex_ + 1);
    TypeList& list = byType_[c.typeIndex_];
    r.typeSlot = uint32_t(list.items.size());
    list.items.push_back(&c);
    list.sorted = false;
}

// Removes in constant time by moving the last entry into the gap: A B C D without B becomes A D C.
// Only that move breaks the order, so taking the last entry leaves a sorted list sorted. typeSlot
// is cleared at the end because `last` may be the component itself, whose slot was just written.
void World::Unlist(Component& c) {
    if (c.handle_.index == 0) return;
    HandleRecord& r = Record(c.handle_);
    if (r.typeSlot == kUnlisted) return;
    TypeList& list = byType_[c.typeIndex_];
    Component* last = list.items.back();
    list.items[r.typeSlot] = last;
    Record(last->handle_).typeSlot = r.typeSlot;
    list.items.pop_back();
    if (last != &c) list.sorted = false;
    r.typeSlot = kUnlisted;
}

void World::ListAll(GameObject& o) {
    for (auto& c : o.components_)
        if (!Destroyed(*c)) List(*c);
}

void World::UnlistAll(GameObject& o) {
    for (auto& c : o.components_) Unlist(*c);
}

// Lists a type along with everything derived from it, by entering each type under itself and all
// its bases. The table is made again when the number of registered types has changed, which ends
// references handed out before.
const std::vector<uint32_t>& World::TypesDerivedFrom(const TypeInfo& type) {
    const auto& types = Registry::Get().types();
    if (derivedFor_ != types.size()) {
        derived_.assign(types.size(), {});
        for (const auto& t : types)
            for (const TypeInfo* up = t.get(); up; up = up->base)
                derived_[up->index].push_back(t->index);
        derivedFor_ = types.size();
    }
    return derived_[type.index];
}

// The result is a list the world goes on using, not a copy: adding, destroying, activating or
// deactivating components can change it, and a further call can reorder or overwrite it. Callers
// that run hooks while walking it need a copy of their own.
const std::vector<Component*>& World::ComponentsOfType(const TypeInfo& type) {
    // Only the objects are numbered here: the frame's hook lists are rebuilt between passes,
    // never under a pass that is running.
    if (documentDirty_) {
        std::vector<GameObject*> all;
        for (GameObject* root : roots_) Collect(*root, all);
        NumberDocument(all);
    }
    // Document order: the object's place, then the component's place on it.
    auto sortList = [this](std::vector<Component*>& items) {
        std::vector<std::pair<uint64_t, Component*>> keyed;
        keyed.reserve(items.size());
        for (Component* c : items) {
            const auto& list = c->gameObject_->components_;
            const size_t place = size_t(std::find_if(list.begin(), list.end(),
                                                     [c](const auto& p) { return p.get() == c; }) -
                                        list.begin());
            // The object's number sits above the low 24 bits and the component's place within
            // them, so one comparison orders by both. Object 5, place 2 gives 5 * 16,777,216 + 2 =
            // 83,886,082, after every component of object 4.
            keyed.push_back(
                {uint64_t(Record(c->gameObject_->handle_).documentIndex) << 24 | place, c});
        }
        std::sort(keyed.begin(), keyed.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < keyed.size(); ++i) items[i] = keyed[i].second;
    };
    const std::vector<uint32_t>& kinds = TypesDerivedFrom(type);
    // A type is among its own kinds, so a single kind means nothing derives from it. Its list is
    // then sorted in place and returned without merging.
    if (kinds.size() == 1) {
        if (kinds[0] >= byType_.size()) byType_.resize(kinds[0] + 1);
        TypeList& list = byType_[kinds[0]];
        if (!list.sorted) {
            sortList(list.items);
            // Sorting moved the entries, so their recorded slots are written again; with old ones
            // Unlist would take out the wrong component.
            for (size_t i = 0; i < list.items.size(); ++i)
                Record(list.items[i]->handle_).typeSlot = uint32_t(i);
            list.sorted = true;
        }
        return list.items;
    }
    // Types with derived ones share this buffer, so the next such call overwrites the result of
    // this one.
    mergedScratch_.clear();
    for (uint32_t k : kinds)
        if (k < byType_.size())
            mergedScratch_.insert(mergedScratch_.end(), byType_[k].items.begin(),
                                  byType_[k].items.end());
    sortList(mergedScratch_);
    return mergedScratch_;
}

void World::SizePoses() const {
    // The table an ended world left behind is in memory already touched; a fresh one of this
    // size would be mapped afresh and fault in page by page.
    if (poses_.capacity() == 0) poses_.swap(sparePoses_);
    poses_.resize(handles_.capacity());
}

const World::Pose& World::PoseOf(const Transform& t) const {
    // Sized to every slot first: the walk up the parents never grows the table, so the
    // references into it stay good.
    if (poses_.size() < handles_.capacity()) SizePoses();
    return PoseAt(t).world;
}

// The stamp is renewed whenever the pose is computed again, so a caller that keeps it can tell by
// comparing whether the pose may have changed since.
const World::Pose& World::PoseOf(const Transform& t, uint64_t& stamp) const {
    if (poses_.size() < handles_.capacity()) SizePoses();
    const CachedPose& c = PoseAt(t);
    stamp = c.stamp;
    return c.world;
}

bool World::PoseUnchanged(const Transform& t) const {
    // Up the chain without touching anything: when every pose still matches its locals and the
    // stamp of the one above, the walk down below would keep them all as they are.
    auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (const Transform* at = &t;;) {
        if (at->handle_.index == 0) return false;
        const CachedPose& c = poses_[at->handle_.index];
        // A reparented object fails the comparison with the stored parent even when its locals are
        // the same.
        const GameObject* up = at->gameObject_->parent_;
        const Transform* parent = up ? up->transform_ : nullptr;
        if (c.stamp == 0 || c.parent != parent || !same(c.localPosition, at->localPosition) ||
            !same(c.localRotation, at->localRotation) || !same(c.localScale, at->localScale))
            return false;
        if (!parent) return true;
        if (parent->handle_.index == 0 || c.parentStamp != poses_[parent->handle_.index].stamp)
            return false;
        at = parent;
    }
}

// Outside a reading pass the check that writes nothing comes first, and only a stale chain is
// refreshed. Within a pass RefreshPose does better, since it stops at the first ancestor already
// checked in that pass.
const World::CachedPose& World::PoseAt(const Transform& t) const {
    if (!inReadingPass_ && PoseUnchanged(t)) return poses_[t.handle_.index];
    return RefreshPose(t);
}

const World::CachedPose& World::RefreshPose(const Transform& t) const {
    CachedPose& c = poses_[t.handle_.index];
    // Each pass has a number of its own, so a mark left from an earlier one never matches.
    if (inReadingPass_) {
        // A pose checked once in a pass is taken as it is for the rest of it, so a local value
        // written later in the same pass shows up only after it. Transforms without a handle share
        // entry 0, so the mark is not relied on for them.
        if (c.checkedInPass == readingPass_ && c.stamp != 0 && t.handle_.index != 0) return c;
        c.checkedInPass = readingPass_;
    }
    const GameObject* up = t.gameObject_->parent_;
    const Transform* parent = up ? up->transform_ : nullptr;
    const CachedPose* p = parent ? &RefreshPose(*parent) : nullptr;
    // Compared as stored, so that writing the same value again (or the same NaN) is no change.
    auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    // Stamp 0 means the entry was never filled. The parent is refreshed first, so a change
    // anywhere above has given it a new stamp by now and this comparison fails all the way down
    // the chain.
    if (c.stamp != 0 && c.parent == parent && (!p || c.parentStamp == p->stamp) &&
        same(c.localPosition, t.localPosition) && same(c.localRotation, t.localRotation) &&
        same(c.localScale, t.localScale))
        return c;
    c.localPosition = t.localPosition;
    c.localRotation = t.localRotation;
    c.localScale = t.localScale;
    c.parent = parent;
    if (p) {
        c.parentStamp = p->stamp;
        // Scale first, then rotation, then offset. Under an unrotated parent at x = 10 with scale
        // 2, a child at local x = 1 stands at 10 + 2 * 1 = 12, and a local scale of 3 becomes 6.
        c.world.position =
            p->world.position + p->world.rotation * (p->world.scale * t.localPosition);
        c.world.rotation = p->world.rotation * t.localRotation;
        c.world.scale = p->world.scale * t.localScale;
    } else {
        c.parentStamp = 0;
        c.world = {t.localPosition, t.localRotation, t.localScale};
    }
    c.stamp = nextStamp_++;
    return c;
}

// --- children by name ------------------------------------------------------------------------

const std::vector<GameObject*>& World::ChildrenOf(const GameObject* parent) const {
    return parent ? parent->children_ : roots_;
}

namespace {
uint32_t NameHash(std::string_view name) {
    return uint32_t(std::hash<std::string_view>{}(name));
}
}  // namespace

// Finds the child number `pick`, from 0, among those of that name. Short lists are scanned; longer
// ones go through a hash table made on first use. `pick` counts down only on a full match, because
// it stands last in the conditions: for pick 1 the first match lowers it to 0 and the second is
// returned.
GameObject* World::FindChild(const GameObject* parent, std::string_view name, int pick) const {
    const std::vector<GameObject*>& children = ChildrenOf(parent);
    if (children.size() < kIndexedChildren) {
        for (GameObject* o : children)
            if (!Destroyed(*o) && o->name_ == name && pick-- == 0) return o;
        return nullptr;
    }
    ChildIndex& index = childIndex_[parent];
    if (!index.valid) IndexChildren(parent, index);
    const uint32_t hash = NameHash(name);
    const size_t mask = index.slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const ChildSlot& slot = index.slots[i];
        if (!slot.object) {
            // A freed slot does not end the search, since a child entered after a collision may
            // lie beyond it. A slot that was never used does, and there is one to reach because
            // tables are kept at most half used.
            if (!slot.freed) return nullptr;
            continue;
        }
        if (slot.hash == hash && slot.object->name_ == name && !Destroyed(*slot.object) &&
            pick-- == 0)
            return slot.object;
    }
}

void World::IndexChildren(const GameObject* parent, ChildIndex& index) const {
    const std::vector<GameObject*>& children = ChildrenOf(parent);
    // A power of two, so that the mask can stand in for a remainder, with room for twice the
    // children: 100 children need 202 slots and get 256.
    size_t size = 64;
    while (size < children.size() * 2 + 2) size *= 2;
    index.slots.assign(size, ChildSlot{});
    index.used = 0;
    for (GameObject* o : children) EnterChild(index, *o);
    index.valid = true;
}

// Freed slots are passed over, not filled again. Children of one name share a probe path, so a
// newcomer put in an earlier gap would be counted before its older namesakes, and NAME[i] would no
// longer follow document order. Freed slots stay counted in `used` until the table is made again.
void World::EnterChild(ChildIndex& index, GameObject& child) {
    const uint32_t hash = NameHash(child.name_);
    const size_t mask = index.slots.size() - 1;
    size_t i = hash & mask;
    while (index.slots[i].object || index.slots[i].freed) i = (i + 1) & mask;
    index.slots[i] = {&child, hash, false};
    ++index.used;
}

void World::ChildAdded(GameObject* parent, GameObject& child) {
    auto it = childIndex_.find(parent);
    if (it == childIndex_.end() || !it->second.valid) return;
    ChildIndex& index = it->second;
    // The child is in its parent's list already: a table made again enters it.
    if ((index.used + 1) * 2 > index.slots.size())
        IndexChildren(parent, index);
    else
        EnterChild(index, child);
}

void World::ChildRemoved(GameObject* parent, GameObject& child) {
    auto it = childIndex_.find(parent);
    if (it == childIndex_.end() || !it->second.valid) return;
    ChildIndex& index = it->second;
    const uint32_t hash = NameHash(child.name_);
    const size_t mask = index.slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        ChildSlot& slot = index.slots[i];
        if (!slot.object && !slot.freed) return;
        if (slot.object == &child) {
            // Marked freed rather than empty, or the search for a child further along the same
            // path would stop here.
            slot = {nullptr, 0, true};
            return;
        }
    }
}

void World::ChildrenChanged(const GameObject* parent) {
    auto it = childIndex_.find(parent);
    if (it != childIndex_.end()) it->second.valid = false;
}

void World::Rename(GameObject& object, std::string name) {
    object.name_ = std::move(name);
    // The slots are placed by the hash of the old name, so the parent's whole table is dropped and
    // made again at the next lookup.
    ChildrenChanged(object.parent_);
}

// --- destruction ---------------------------------------------------------------------------

void World::Destroy(Object& target, double delay) {
    if (dynamic_cast<Transform*>(&target)) {
        Log(LogLevel::Error, "a Transform cannot be destroyed; destroy its object instead");
        return;
    }
    // Only queued: the target lives on to the end of a frame, even with no delay. Due times are in
    // scaled game time, so asked at 10 s with a delay of 0.5 it goes in the first frame that
    // reaches 10.5. A negative delay counts as none.
    destroys_.push_back({Ref<Object>(&target), time_ + std::max(0.0, delay)});
}

void World::DestroyNow(Object& target) {
    if (auto* o = dynamic_cast<GameObject*>(&target)) {
        if (!Destroyed(*o)) DestroyTree(*o);
    } else if (auto* c = dynamic_cast<Component*>(&target)) {
        if (!Destroyed(*c) && !dynamic_cast<Transform*>(c)) {
            DestroyComponent(*c);
            // Looked up after the hooks have run, since they may have changed the list. Erasing
            // the entry deletes the component.
            auto& list = c->gameObject_->components_;
            list.erase(std::find_if(list.begin(), list.end(),
                                    [c](const auto& p) { return p.get() == c; }));
        }
    }
}

// The component is unlisted and marked before its hooks run, so lookups by type no longer give it
// and a DestroyNow from within does nothing. OnDisable runs only if it was live, OnDestroy only if
// it ever woke. The handle goes last, because Unlist and the flags depend on it.
void World::DestroyComponent(Component& c) {
    Unlist(c);
    Set(c, kDestroyed, true);
    if (Has(c, kLive)) {
        Set(c, kLive, false);
        c.OnDisable();
    }
    if (Has(c, kAwoken)) c.OnDestroy();
    if (c.isBehaviour_) {
        auto& b = static_cast<Behaviour&>(c);
        routines_.Stop(b, {});
        scheduler_.Cancel(b, {});
        orderDirty_ = true;
    }
    FreeHandle(c);
}

// Works through the tree in phases: mark and unlist everything, run every OnDisable, then every
// OnDestroy, then free the handles. An OnDestroy can thus still reach the other objects of the
// tree, all of them already disabled.
void World::DestroyTree(GameObject& root) {
    std::vector<GameObject*> all;
    Collect(root, all);
    for (GameObject* o : all) {
        Set(*o, kDestroyed, true);
        UnlistAll(*o);
    }
    for (GameObject* o : all)
        for (auto& c : o->components_)
            if (Has(*c, kLive)) {
                Set(*c, kLive, false);
                c->OnDisable();
            }
    for (GameObject* o : all) {
        for (auto& c : o->components_) {
            Set(*c, kDestroyed, true);
            if (Has(*c, kAwoken)) c->OnDestroy();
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
        // The index is keyed by address, so an entry left behind could be taken for that of a new
        // object made at the same place.
        childIndex_.erase(*it);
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
        if (!Destroyed(*root)) DestroyTree(*root);
    bulkRoots_ = nullptr;
    std::erase_if(roots_, [this](GameObject* o) { return Destroyed(*o); });
    // The roots were compacted without Detach, so the index of root names still points at the
    // destroyed ones and must be dropped before they are deleted.
    if (!done.empty()) ChildrenChanged(nullptr);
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
    // The small allowance lets a due time through that misses the clock by rounding alone. The
    // queue is replaced before anything is destroyed, so a Destroy called from an OnDestroy waits
    // for the next frame instead of changing the list being walked.
    for (PendingDestroy& d : destroys_) (d.due <= time_ + 1e-6 ? due : later).push_back(d);
    destroys_ = std::move(later);
    for (PendingDestroy& d : due)
        if (Object* target = d.target.Get()) DestroyNow(*target);
}

// --- frame loop ----------------------------------------------------------------------------

void World::SetTimeScale(float scale) {
    // At scale 0 game time stands still: Update and LateUpdate go on with a delta of 0, while
    // scheduled calls and delayed destructions wait. Negative scales count as 0, so time does not
    // run backwards.
    timeScale_ = std::max(0.0f, scale);
}

void World::Step() {
    Step(options_.frameStep);
}

void World::RunFrames(int count) {
    for (int i = 0; i < count && !quitRequested; ++i) Step();
}

// A part of a frame left over is dropped: 0.35 s at a step of 0.1 runs 3 frames. 0.3 / 0.1 comes
// out just under 3 in doubles, and the small addition brings it back to 3 frames rather than 2.
void World::RunSeconds(double seconds) {
    // Whole frames of the configured step; a remainder under a microsecond is rounding.
    long frames = long(std::floor(seconds / options_.frameStep + 1e-6));
    for (long i = 0; i < frames && !quitRequested; ++i) Step();
}

void World::CallHook(const std::vector<Behaviour*>& list, void (Behaviour::*hook)()) {
    // Read by index: a hook that adds behaviours only marks the order for rebuilding. The
    // behaviours lie all over the heap, so the one kAhead places on is asked for early: the line
    // with its virtual table and handle, and the next, where a class's own fields begin. The
    // flags are one dense table. Asking 8 ahead left a pass starting from memory 1.4 times a
    // bare loop of the calls; 32 ahead and both lines, about 0.85 times (Dispatch_* benches).
    constexpr size_t kAhead = 32;
    auto fetch = [&list](size_t i) {
        const char* at = reinterpret_cast<const char*>(list[i]);
        __builtin_prefetch(at);
        __builtin_prefetch(at + 63);
    };
    for (size_t i = 0; i < std::min(kAhead, list.size()); ++i) fetch(i);
    for (size_t i = 0; i < list.size(); ++i) {
        if (i + kAhead < list.size()) fetch(i + kAhead);
        Behaviour* b = list[i];
        const uint8_t flags = flags_[b->handle_.index];
        // The flags are read just before the call, so a behaviour that an earlier hook of this
        // pass disabled is skipped in the same pass.
        if ((flags & (kLive | kStarted)) == (kLive | kStarted)) (b->*hook)();
    }
}

void World::RunStarts() {
    if (pendingStarts_.empty()) return;
    std::vector<Ref<Behaviour>> due;
    // Taken out as a whole first: behaviours that a Start brings to life queue in the fresh list
    // and start in the next frame.
    std::swap(due, pendingStarts_);
    for (const Ref<Behaviour>& r : due) {
        Behaviour* b = r.Get();
        if (!b) continue;
        // Cleared even when the behaviour is not live now, so that enabling it later can queue it
        // again.
        Set(*b, kStartQueued, false);
        if (Has(*b, kStarted) || !Has(*b, kLive)) continue;  // disabled before starting: waits
        Set(*b, kStarted, true);
        startedDirty_ = true;
        b->Start();
    }
}

void World::RunPhysics() {
    physicsDebt_ += delta_;
    int steps = 0;
    // Frame time is saved up and spent in fixed steps: with 2.5 steps saved, two run and half a
    // step is left for the next frame. The tiny allowance keeps rounding from putting off a step
    // that is due.
    while (physicsDebt_ + 1e-9 >= kFixedStep && steps < kMaxPhysicsStepsPerFrame) {
        physicsDebt_ -= kFixedStep;
        ++steps;
        inFixedStep_ = true;
        // Repeated for each step, since the hooks, collisions and routines of the step before may
        // have added or started behaviours.
        RefreshOrder();
        CallHook(startedFixedUpdate_, &Behaviour::FixedUpdate);
        navigation_->Step(kFixedStep);
        inFixedStep_ = false;
        physics_->Step(kFixedStep);
        physics2d_->Step(kFixedStep);
        routines_.ResumePhysicsStep();
    }
    // After a frame that hit the limit, what is still owed is cut to one step, so a slow frame
    // does not load the following ones with ever more physics. That game time is never simulated.
    if (steps == kMaxPhysicsStepsPerFrame)
        physicsDebt_ = std::min<double>(physicsDebt_, kFixedStep);
}

void World::Step(double unscaledDelta) {
    current_ = this;
    stepping_ = true;
    // Clears the flag however the frame is left, by an exception too.
    struct Stepping {
        bool& flag;
        ~Stepping() { flag = false; }
    } stepping{stepping_};
    ++frame_;
    // A long stall counts as a third of a second at most, before the time scale: a frame of 1 s at
    // scale 2 moves game time by about 0.67 s.
    unscaledDelta_ = std::clamp(unscaledDelta, 0.0, 1.0 / 3.0);
    delta_ = unscaledDelta_ * timeScale_;
    unscaledTime_ += unscaledDelta_;
    time_ += delta_;
    routines_.SetClock(time_, frame_);

    services_->BeginFrame(unscaledTime_);
    menuFocus_.Update(*this, ScreenArea(*this, screenSize_));
    RunStarts();
    RunPhysics();
    RefreshOrder();
    CallHook(startedUpdate_, &Behaviour::Update);
    scheduler_.RunDue(time_);
    routines_.ResumeDue(time_, frame_);
    // The IK list is read directly and holds behaviours that have not started too, so only the
    // full order matters here; RunAnimatorIK tests the flags itself.
    if (orderDirty_) RebuildOrder();
    RunAnimatorIK();
    RefreshOrder();
    CallHook(startedLateUpdate_, &Behaviour::LateUpdate);
    routines_.ResumeEndOfFrame();
    // Destructions and the load come after the last hook pass, when no hook list is being walked
    // that deleted objects could still be in.
    CarryOutDestructions();
    CarryOutLoad();
    FlushRoutineErrors();
}

void World::RunAnimatorIK() {
    for (size_t i = 0; i < ikOrder_.size(); ++i) {
        Behaviour* b = ikOrder_[i];
        const uint8_t flags = flags_[b->handle_.index];
        if ((flags & (kLive | kStarted)) != (kLive | kStarted)) continue;
        Animator* animator = b->gameObject().GetComponent<Animator>();
        if (animator != nullptr && animator->enabled()) b->OnAnimatorIK(0);
    }
}

void World::FlushRoutineErrors() {
    for (std::string& e : routines_.TakeErrors()) Log(LogLevel::Error, e);
}

// --- scheduled calls -----------------------------------------------------------------------

bool World::Invoke(Behaviour& owner, std::string_view method, double delay, double rate) {
    // Tested first because a scheduled call is cancelled when its owner is destroyed; one added
    // after that would have nothing to cancel it.
    if (owner.handle_.index == 0) {  // destroyed: the call would outlive it
        Log(LogLevel::Error, "Invoke: this " + owner.type().name + " has been destroyed, so '" +
                                 std::string(method) + "' is not scheduled");
        return false;
    }
    const MethodInfo* m = owner.type().FindMethod(method);
    if (!m || m->isRoutine || m->arg != ArgKind::None) {
        Log(LogLevel::Error, "Invoke: " + owner.type().name + " has no method '" +
                                 std::string(method) + "' without arguments to call by name");
        return false;
    }
    // The due time is in scaled game time, so the call waits while the scale is 0. A negative
    // delay counts as none, which means the next time the scheduler runs.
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
    // Only the name is noted; the present scene runs on to the end of the frame. A later valid
    // request replaces this one, while a refused request leaves it standing.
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
    // Taken out before anything else runs, so a load requested by beforeLoad, by a dying object or
    // by the loading itself is kept for the next frame.
    std::string name = std::move(*pendingLoad_);
    pendingLoad_.reset();
    if (options_.beforeLoad) options_.beforeLoad(name);
    std::vector<GameObject*> doomed;
    for (GameObject* root : roots_)
        if (!root->survivesLoad_) doomed.push_back(root);
    DestroyRoots(std::move(doomed));
    // Back to the defaults before the new scene loads, so the colours of the last one do not carry
    // over and whatever the load sets stands.
    skyColor = RenderSettings::kDaySky;
    sunColor = RenderSettings::kDaySun;
    activeScene_ = name;
    std::vector<ContentError> faults = content_->LoadScene(*this, name);
    // One fault is enough to count as failed. The old scene is gone by then and activeScene_
    // already names the new one; navigation is not told of the scene.
    lastLoadFailed_ = !faults.empty();
    // The ground of the new scene, before any of its behaviours starts.
    if (!lastLoadFailed_) navigation_->SceneLoaded();
    for (const ContentError& e : faults) Log(LogLevel::Error, e.ToString());
}

// --- log -----------------------------------------------------------------------------------

void World::Log(LogLevel level, std::string_view text) {
    // Stored before it is echoed, so the callback gets the entry as kept in the log, with its own
    // copy of the text.
    log_.push_back({level, std::string(text)});
    if (options_.echo) options_.echo(log_.back());
}
