#pragma once
// Builds object trees from content documents in three passes, so that a reference may name any
// object of the document, before or after it, and any object that survived an earlier load:
//   1 create every object (name, tag, activation, transform) and add its components in order;
//   2 read every component's fields through the registry, in document order;
//   3 bring each new root to life in document order (Awake/OnEnable as they come), or, after
//     any fault, destroy everything the build created and hand back every fault.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Content.h"
#include "engine/content/AssetStore.h"
#include "engine/content/FileContext.h"
#include "engine/content/JsonReader.h"
#include "platform/Registry.h"
#include "platform/detail/ContentReading.h"

class World;

constexpr int kMaxObjectDepth = 64;

// templates/NAME.json, each looked up once for the library (parsed documents are shared
// through the document cache).
class TemplateCache {
public:
    explicit TemplateCache(std::string folder) : folder_(std::move(folder)) {}
    // nullptr when there is no such file.
    const ContentDocument* Find(std::string_view name);

private:
    std::string folder_;
    std::map<std::string, std::shared_ptr<const ContentDocument>, std::less<>> docs_;
};

class SceneBuilder final : public ReadContext {
public:
    static constexpr size_t kPlacementKeyCount = 5;

    SceneBuilder(World& world, AssetStore& assets, TemplateCache& templates)
        : world_(world), assets_(assets), templates_(templates) {}

    // Pass 1 for a scene document; `expectedName`, when given, must be its "scene".
    void AddScene(const ContentDocument& doc, std::string_view expectedName);
    // Pass 1 for the template `name` with its root under `parent`; the root, or nullptr when
    // nothing could be created.
    GameObject* AddTemplate(std::string_view name, GameObject* parent);
    void AddFaults(const std::vector<ContentError>& faults);
    // Passes 2 and 3. Every fault of the build, each once, in the order found.
    std::vector<ContentError> Finish();

    // Paths name objects from the scene root ("/Canvas/Panel", "[i]" picks among same-named
    // siblings). Inside a template they are tried from the template's root first ("/" is the
    // root itself), then from the scene root.
    GameObject* ResolveObject(std::string_view path) override;
    // "PATH" or "PATH#Type", the explicit type a subtype of `type`.
    Component* ResolveComponent(std::string_view path, const TypeInfo& type) override;
    std::shared_ptr<const void> ResolveAsset(AssetKind kind, const Value& v) override;
    void Error(const std::string& message) override;
    void Enter(const std::string& step) override { steps_.Enter(step); }
    void Leave() override { steps_.Leave(); }

private:
    // One step of a place in a document: ".key", "[index]" or ".key[index]".
    struct Node {
        int parent;
        std::string_view key;
        int index;
    };
    // The root of a template instance, for paths inside it.
    struct Scope {
        GameObject* root;
        int outer;
    };
    // A component whose fields are read in pass 2.
    struct Pending {
        Component* component;
        const Value* fields;
        const std::string* file;
        int node;
        int scope;
        bool isOverride;  // an override lists fields only; required ones were checked before
    };
    // What a template entry decides about its instance's root before it is created.
    struct RootChoice {
        const Value* name = nullptr;
        const Value* active = nullptr;
    };

    GameObject* BuildObject(const Value& entry, GameObject* parent, int node, int depth, int scope,
                            RootChoice choice);
    GameObject* BuildInstance(const Value& entry, GameObject* parent, int node, int depth,
                              RootChoice choice);
    void AddComponent(const Value& entry, GameObject& object, int node);
    void ApplyOverrides(const Value& overrides, GameObject& root, int node, int scope);
    // An override's "children" or "components": built onto `target` after its own.
    void AddToInstance(std::string_view key, const Value& list, GameObject& target, int node,
                       int scope);
    // tag, position, rotation, scale and survivesLoad of an object or a template entry: asked
    // for while its keys are read, applied once the object exists.
    struct Placement {
        const Value* values[kPlacementKeyCount] = {};
    };
    static Placement AskPlacement(MemberReader& r);
    // The keys of an object entry, each its first occurrence.
    struct ObjectKeys {
        const Value* name = nullptr;
        Placement placement;
        const Value* active = nullptr;
        const Value* components = nullptr;
        const Value* children = nullptr;
    };
    // Takes the keys of `entry` in one pass when each is one an object has; false when one is
    // not, so that a member reader reports it.
    static bool TakeObjectKeys(const Value& entry, ObjectKeys& keys);
    void ReadPlacement(const Placement& p, GameObject& object);
    // `key` indexes the placement keys (tag, position, rotation, scale, survivesLoad).
    bool ReadPlacementKey(size_t key, const Value& v, GameObject& object);
    // A valid object name at `key` of the current place, or nullptr after reporting why.
    const Value* CheckName(const Value* name);
    const TypeInfo* ComponentType(const Value& v);

    // Pass 2's last step: every widget event of the build that reaches itself is a fault.
    void CheckEventLoops();
    // A scene with navigation agents must have ground a mesh can be built for (templates
    // instantiated later join whatever ground there is, and idle without one).
    void CheckGround();
    int AddNode(int parent, std::string_view key, int index);
    void At(int node);
    std::string Place() const;

    World& world_;
    AssetStore& assets_;
    TemplateCache& templates_;
    std::vector<ContentError> faults_;
    std::vector<Node> nodes_;
    std::vector<Scope> scopes_;
    std::vector<Pending> pending_;
    std::vector<Ref<GameObject>> roots_;
    std::vector<std::string_view> templateStack_;  // templates being built, outermost first
    std::vector<const Value*> given_;  // in Finish, the value given for each field of a type

    const std::string* file_ = nullptr;
    int node_ = -1;
    int scope_ = -1;
    bool buildsScene_ = false;  // a scene document, not a template instance alone
    PlaceSteps steps_;
};
