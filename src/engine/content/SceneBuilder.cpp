/*
 * Turns parsed scenes and templates into live objects in two passes. The first creates the tree
 * with its names, placement and bare components, expands template entries and their overrides on
 * the way, and queues the components' fields in pending_. Finish is the second: it reads the
 * queued fields once the objects their paths may name exist. Faults gather in faults_ under the
 * file and place held by file_, node_ and steps_, so these are set before anything is reported.
 * With a single fault Finish destroys the roots that were built; with none it brings them to life.
 * The queue points into the documents, which therefore have to live until Finish is done.
 */
#include "engine/content/SceneBuilder.h"

#include <algorithm>
#include <iterator>
#include <set>

#include "engine/World.h"
#include "engine/content/DocumentCache.h"
#include "engine/content/EventLoops.h"
#include "engine/navigation/NavigationWorld.h"
#include "platform/Navigation.h"

namespace {

// The keys that place an object, on an object and on a template entry alike.
constexpr std::string_view kPlacementKeys[] = {"tag", "position", "rotation", "scale",
                                               "survivesLoad"};
static_assert(std::size(kPlacementKeys) == SceneBuilder::kPlacementKeyCount);
// Positions in kPlacementKeys and in Placement::values alike, so a new key needs the same place in
// the table and here.
enum : size_t { kTag, kPosition, kRotation, kScale, kSurvivesLoad };

// Where `key` stands in kPlacementKeys, or kPlacementKeyCount when it is none of them.
size_t PlacementKey(std::string_view key) {
    // A failed search ends at the table's end, which is the count: "tag" gives 0, "survivesLoad" 4
    // and "name" 5.
    return size_t(std::find(std::begin(kPlacementKeys), std::end(kPlacementKeys), key) -
                  std::begin(kPlacementKeys));
}

// The fields of `type` and its bases, base fields after the type's own, minus those a
// subclass shadows. A registered type and its fields stay as they are for the process, so each
// list is made once per type (and thread).
const std::vector<const FieldInfo*>& FieldsOf(const TypeInfo& type) {
    struct FieldList {
        bool made = false;
        std::vector<const FieldInfo*> fields;
    };
    // A type with a higher index than any before grows this vector and may move the lists in it,
    // so a returned reference is not to be kept across a call for another type.
    thread_local std::vector<FieldList> byType;
    if (type.index >= byType.size()) byType.resize(type.index + 1);
    FieldList& list = byType[type.index];
    if (!list.made) {
        for (const TypeInfo* t = &type; t; t = t->base)
            for (const FieldInfo& field : t->fields)
                if (type.FindField(field.name) == &field)  // not shadowed by a subclass's
                    list.fields.push_back(&field);
        list.made = true;
    }
    return list.fields;
}

}  // namespace

// --- templates -----------------------------------------------------------------------------

const ContentDocument* TemplateCache::Find(std::string_view name) {
    // A failed lookup is cached as null too, so a template that was not found is not looked for on
    // disk again.
    if (auto it = docs_.find(name); it != docs_.end()) return it->second.get();
    std::shared_ptr<const ContentDocument> doc;
    // The name becomes part of a file path, so one that could lead out of the templates folder is
    // refused before any file is opened. A slash inside is fine: "props/crate" reads
    // templates/props/crate.json.
    bool safe = !name.empty() && name.front() != '/' && name.find("..") == std::string_view::npos &&
                name.find('\\') == std::string_view::npos;
    if (safe && !folder_.empty()) {
        doc = LoadDocument(folder_, "templates/" + std::string(name) + ".json");
        // A file that exists but did not parse is kept, as its faults are for the caller to
        // report.
        if (!doc->exists) doc.reset();
    }
    return docs_.emplace(std::string(name), std::move(doc)).first->second.get();
}

// --- places --------------------------------------------------------------------------------

int SceneBuilder::AddNode(int parent, std::string_view key, int index) {
    // Nodes are named by index because the vector may move as it grows. The key is stored as a
    // view, so its text has to last as long as the node is used.
    nodes_.push_back({parent, key, index});
    return int(nodes_.size()) - 1;
}

// Drops the steps entered so far, so it is called where no PlaceScope is open.
void SceneBuilder::At(int node) {
    node_ = node;
    steps_.Clear();
}

// The chain is gathered from the node up to the top and then read backwards. A node with key
// "objects" and index 2 adds objects[2]; an index of -1 adds the key alone. The text is made only
// when a place is asked for, so content without faults seldom pays for it.
std::string SceneBuilder::Place() const {
    std::vector<int> chain;
    for (int n = node_; n >= 0; n = nodes_[size_t(n)].parent) chain.push_back(n);
    std::string base;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Node& node = nodes_[size_t(*it)];
        // Tests for a null view rather than an empty one: a top node has no key at all, while an
        // empty key given in a document is still a step.
        if (node.key.data()) AppendStep(base, node.key);
        if (node.index >= 0) base += "[" + std::to_string(node.index) + "]";
    }
    return steps_.After(std::move(base));
}

void SceneBuilder::Error(const std::string& message) {
    faults_.push_back({file_ ? *file_ : std::string(), Place(), message});
}

void SceneBuilder::AddFaults(const std::vector<ContentError>& faults) {
    faults_.insert(faults_.end(), faults.begin(), faults.end());
}

// --- pass 1 --------------------------------------------------------------------------------

void SceneBuilder::AddScene(const ContentDocument& doc, std::string_view expectedName) {
    // Kept as a pointer here and in each queued component, so the document's name must stay where
    // it is.
    file_ = &doc.file;
    buildsScene_ = true;
    const int top = AddNode(-1, {}, -1);
    At(top);
    MemberReader r(doc.root, "a scene", *this);
    const Value* scene = r.Required("scene", "the scene's name");
    const Value* objects = r.Required("objects", "an array of objects");
    r.Close();
    if (scene) {
        PlaceScope at(*this, "scene");
        if (!scene->IsString())
            Error(std::string("expected the scene's name, found ") + scene->KindName());
        else if (!expectedName.empty() && scene->AsString() != expectedName)
            Error("expected \"" + std::string(expectedName) +
                  "\" (a scene file is named after its scene), found \"" +
                  std::string(scene->AsString()) + "\"");
    }
    if (!objects) return;
    if (!objects->IsArray()) {
        PlaceScope at(*this, "objects");
        Error(std::string("expected an array of objects, found ") + objects->KindName());
        return;
    }
    const std::span<const Value> list = objects->AsArray();
    for (size_t i = 0; i < list.size(); ++i) {
        // An entry that yields no object does not end the loop, so one load reports the faults of
        // the other entries too.
        GameObject* o = BuildObject(list[i], nullptr, AddNode(top, "objects", int(i)), 0, -1, {});
        if (o) roots_.emplace_back(o);
    }
}

GameObject* SceneBuilder::AddTemplate(std::string_view name, GameObject* parent) {
    const ContentDocument* doc = templates_.Find(name);
    if (!doc) {
        // Added directly rather than through Error, because file_ and the current place do not
        // belong to the template that was asked for.
        faults_.push_back({"templates/" + std::string(name) + ".json",
                           {},
                           "no template '" + std::string(name) + "'"});
        return nullptr;
    }
    AddFaults(doc->faults);
    if (!doc->usable) return nullptr;
    file_ = &doc->file;
    // The outer scope is -1: a path in this template is tried from its root first, and then in the
    // whole world.
    scopes_.push_back({nullptr, -1});
    scope_ = int(scopes_.size()) - 1;
    templateStack_.push_back(name);
    GameObject* root = BuildObject(doc->root, parent, AddNode(-1, {}, -1), 0, scope_, {});
    templateStack_.pop_back();
    if (!root) return nullptr;
    // BuildObject fills this slot, except when the template's root is itself a template entry.
    // That entry opens a scope of its own, and this one then shares its root.
    if (!scopes_[size_t(scope_)].root) scopes_[size_t(scope_)].root = root;
    roots_.emplace_back(root);
    return root;
}

// Gives null both for a name not given and for a bad one; only the bad one is reported.
const Value* SceneBuilder::CheckName(const Value* name) {
    if (!name) return nullptr;
    PlaceScope at(*this, "name");
    bool ok = false;
    if (!name->IsString())
        Error(std::string("expected the object's name, found ") + name->KindName());
    else if (name->AsString().empty())
        Error("expected the object's name, found an empty string");
    else if (name->AsString().find('/') != std::string::npos)
        Error("a name cannot contain '/' (it separates the steps of a path)");
    else
        ok = true;
    return ok ? name : nullptr;
}

// Creates one object, queues its components and goes on into its children. A bad name, component
// or child is reported without stopping the rest, and the object still comes back, for Finish to
// destroy. A scope of 0 or more marks the root of a template, and choice carries the name and
// active state taken from the entries that led to it.
GameObject* SceneBuilder::BuildObject(const Value& entry, GameObject* parent, int node, int depth,
                                      int scope, RootChoice choice) {
    At(node);
    if (!entry.IsObject()) {
        Error(std::string("expected an object ({\"name\": ...} or {\"template\": ...}), found ") +
              entry.KindName());
        return nullptr;
    }
    if (entry.Find("template")) return BuildInstance(entry, parent, node, depth, choice);
    // Most entries are well formed: their keys are taken in one pass, and only an entry with a
    // key of no object, or without the name it needs, goes through a reader that reports it.
    ObjectKeys keys;
    if (!TakeObjectKeys(entry, keys) || (!choice.name && !keys.name)) {
        // The quick pass may have filled some keys before it met one it does not know, so the
        // reader starts from none.
        keys = {};
        MemberReader r(entry, "an object", *this);
        // A template's root takes the name its entry chose; its own is only a default.
        keys.name = choice.name ? r.Optional("name") : r.Required("name", "the object's name");
        keys.placement = AskPlacement(r);
        keys.active = r.Optional("active");
        keys.components = r.Optional("components");
        keys.children = r.Optional("children");
        r.Close();
    }
    const Value* name = keys.name;
    const Placement& placement = keys.placement;
    const Value* active = keys.active;
    const Value* components = keys.components;
    const Value* children = keys.children;
    if (!choice.name)
        name = CheckName(name);
    else
        name = choice.name;
    bool activeSelf = true;
    if (choice.active) {
        // Read without a check, since BuildInstance lets only a true or false into choice.
        activeSelf = choice.active->AsBool();
    } else if (active) {
        PlaceScope at(*this, "active");
        ReadValue(*active, activeSelf, *this);
    }
    auto count = [](const Value* list) {
        return list && list->IsArray() ? list->AsArray().size() : 0;
    };
    GameObject* object =
        world_.CreateObject(name ? std::string(name->AsString()) : std::string(), parent,
                            activeSelf, count(components), count(children));
    if (scope >= 0) scopes_[size_t(scope)].root = object;
    ReadPlacement(placement, *object);

    if (components) {
        if (!components->IsArray()) {
            PlaceScope at(*this, "components");
            Error(std::string("expected an array of components, found ") + components->KindName());
        } else {
            const std::span<const Value> list = components->AsArray();
            for (size_t i = 0; i < list.size(); ++i)
                AddComponent(list[i], *object, AddNode(node, "components", int(i)));
        }
    }
    if (children) {
        // Adding components moved the place to the last of them; a fault about the children list
        // belongs to this object.
        At(node);
        if (!children->IsArray()) {
            PlaceScope at(*this, "children");
            Error(std::string("expected an array of objects, found ") + children->KindName());
        } else {
            const std::span<const Value> list = children->AsArray();
            for (size_t i = 0; i < list.size(); ++i) {
                int child = AddNode(node, "children", int(i));
                // Checked before the recursion, which bounds the stack. The loop ends here because
                // the siblings stand at the same depth and would repeat the fault.
                if (depth + 1 >= kMaxObjectDepth) {
                    At(child);
                    Error("objects nested deeper than " + std::to_string(kMaxObjectDepth) +
                          " levels");
                    break;
                }
                BuildObject(list[i], object, child, depth + 1, -1, {});
            }
        }
    }
    return object;
}

// Builds the named template in place of the entry, then lays the entry's placement and overrides
// over it. The template's root takes the entry's own depth, as no level is added between them.
GameObject* SceneBuilder::BuildInstance(const Value& entry, GameObject* parent, int node, int depth,
                                        RootChoice choice) {
    MemberReader r(entry, "a template entry", *this);
    // BuildObject comes here only after finding this key, so the pointer is not null.
    const Value& which = *r.Optional("template");
    const Value* givenName = r.Optional("name");
    const Placement placement = AskPlacement(r);
    const Value* active = r.Optional("active");
    const Value* overrides = r.Optional("overrides");
    r.Close();
    const ContentDocument* doc = nullptr;
    {
        PlaceScope at(*this, "template");
        if (!which.IsString()) {
            Error(std::string("expected a template name, found ") + which.KindName());
            return nullptr;
        }
        const std::string name(which.AsString());
        doc = templates_.Find(name);
        if (!doc) {
            Error("no template '" + name + "' (no file templates/" + name + ".json)");
            return nullptr;
        }
        // A template that leads back to itself at its root never gets deeper, so the depth limit
        // would not end it. With a > b open, an entry naming a is reported as a > b > a.
        for (std::string_view open : templateStack_)
            if (open == name) {
                std::string chain;
                for (std::string_view t : templateStack_) chain += std::string(t) + " > ";
                Error("the template '" + name + "' contains itself (" + chain + name + ")");
                return nullptr;
            }
    }
    // Taken from the document and not from the string above, which ends with its block, because
    // templateStack_ keeps views.
    const std::string_view name = which.AsString();

    // The outermost entry decides: a scene's entry over the template it names.
    if (const Value* given = CheckName(givenName); given && !choice.name) choice.name = given;
    // Checked even when an outer entry has already decided, so a wrong value here is still
    // reported.
    if (active) {
        PlaceScope at(*this, "active");
        if (!active->IsBool())
            Error(std::string("expected true or false, found ") + active->KindName());
        else if (!choice.active)
            choice.active = active;
    }
    // Each use of the template adds its faults again; Finish drops the repeats.
    AddFaults(doc->faults);
    if (!doc->usable) return nullptr;

    // Linked to the scope the entry stands in, so a path not found in this template is tried in
    // the one around it, and so on outwards.
    scopes_.push_back({nullptr, scope_});
    const int scope = int(scopes_.size()) - 1;
    // The template's contents are reported under its own file and resolved in its own scope. What
    // follows the build belongs to the entry again, so both are put back even when no root was
    // made.
    const std::string* entryFile = file_;
    const int entryScope = scope_;
    file_ = &doc->file;
    scope_ = scope;
    templateStack_.push_back(name);
    GameObject* root = BuildObject(doc->root, parent, AddNode(-1, {}, -1), depth, scope, choice);
    templateStack_.pop_back();
    file_ = entryFile;
    scope_ = entryScope;
    At(node);
    if (!root) return nullptr;
    if (!scopes_[size_t(scope)].root) scopes_[size_t(scope)].root = root;

    // Runs after the template's own placement was read, so a position on the entry replaces the
    // template's, and a key the entry leaves out keeps the template's value.
    ReadPlacement(placement, *root);
    if (overrides) ApplyOverrides(*overrides, *root, AddNode(node, "overrides", -1), scope);
    return root;
}

// Stops with false at the first key it does not know, leaving keys partly filled.
bool SceneBuilder::TakeObjectKeys(const Value& entry, ObjectKeys& keys) {
    for (const auto& [key, value] : entry.AsObject()) {
        const Value** slot = nullptr;
        if (const size_t placement = PlacementKey(key); placement < kPlacementKeyCount)
            slot = &keys.placement.values[placement];
        else if (key == "name")
            slot = &keys.name;
        else if (key == "active")
            slot = &keys.active;
        else if (key == "components")
            slot = &keys.components;
        else if (key == "children")
            slot = &keys.children;
        else
            return false;
        // Of a key given twice the first one counts.
        if (!*slot) *slot = &value;
    }
    return true;
}

SceneBuilder::Placement SceneBuilder::AskPlacement(MemberReader& r) {
    Placement p;
    for (size_t i = 0; i < std::size(kPlacementKeys); ++i)
        p.values[i] = r.Optional(kPlacementKeys[i]);
    return p;
}

void SceneBuilder::ReadPlacement(const Placement& p, GameObject& object) {
    for (size_t i = 0; i < std::size(kPlacementKeys); ++i)
        if (p.values[i]) ReadPlacementKey(i, *p.values[i], object);
}

// Enter and Leave have to pair, so a failed read only clears ok and runs on to the end.
bool SceneBuilder::ReadPlacementKey(size_t key, const Value& v, GameObject& object) {
    steps_.Enter(kPlacementKeys[key]);
    bool ok = true;
    Transform& t = object.transform();
    if (key == kTag) {
        // Read into a local first, so a failed read leaves the object's tag as it was. The
        // rotation below does the same and is turned from angles in degrees into the stored form.
        std::string tag;
        if ((ok = ReadValue(v, tag, *this))) object.SetTag(std::move(tag));
    } else if (key == kPosition) {
        ok = ReadValue(v, t.localPosition, *this);
    } else if (key == kRotation) {
        Vector3 degrees{0, 0, 0};
        if ((ok = ReadValue(v, degrees, *this))) t.localRotation = Math::Euler(degrees);
    } else if (key == kScale) {
        ok = ReadValue(v, t.localScale, *this);
    } else if (key == kSurvivesLoad) {
        bool survives = false;
        ok = ReadValue(v, survives, *this);
        // False is accepted on any object; only true on an object with a parent is a fault.
        if (ok && survives) {
            if (object.parent()) {
                Error("only a root object can survive scene loads");
                ok = false;
            } else {
                world_.MarkSurvivesLoad(object);
            }
        }
    }
    steps_.Leave();
    return ok;
}

// Each check relies on the ones before it, and the Transform is singled out ahead of the abstract
// types to tell the reader where its values go.
const TypeInfo* SceneBuilder::ComponentType(const Value& v) {
    if (!v.IsString()) {
        Error(std::string("expected a component type name, found ") + v.KindName());
        return nullptr;
    }
    const std::string_view name = v.AsString();
    const TypeInfo* type = Registry::Get().FindType(name);
    if (!type)
        Error("unknown component type '" + std::string(name) + "'");
    else if (!type->isComponent)
        Error("'" + std::string(name) + "' is a record type, not a component");
    else if (type->cpp == typeid(Transform))
        Error(
            "every object has its Transform already: give position, rotation and scale on "
            "the object");
    else if (!type->create)
        Error("'" + std::string(name) + "' cannot be added: it is an abstract type");
    else
        return type;
    return nullptr;
}

// The component is created now and its fields wait in pending_, because they may refer to objects
// that come later in the document.
void SceneBuilder::AddComponent(const Value& entry, GameObject& object, int node) {
    At(node);
    if (!entry.IsObject()) {
        Error(std::string("expected a component ({\"type\": ..., fields}), found ") +
              entry.KindName());
        return;
    }
    const Value* type = entry.Find("type");
    if (!type) {
        Error("missing required key 'type' (a component type name)");
        return;
    }
    const TypeInfo* info = nullptr;
    {
        PlaceScope at(*this, "type");
        info = ComponentType(*type);
    }
    if (!info) return;
    // The entry, the file, the node and the current scope are stored together, so that Finish can
    // return to this exact place.
    Component* c = world_.AddComponentRaw(object, *info);
    if (c) pending_.push_back({c, &entry, file_, node, scope_, false});
}

// The target of each path is looked up from the template's root, "." being the root itself.
// Placement, active state and additions take effect at once, component fields are queued, and a
// fault in one path does not stop the others.
void SceneBuilder::ApplyOverrides(const Value& overrides, GameObject& root, int node, int scope) {
    At(node);
    if (!overrides.IsObject()) {
        Error(std::string("expected an object of overrides keyed by child path, found ") +
              overrides.KindName());
        return;
    }
    // Names are changed after the loop, since the paths are walked by name. If "Door" is renamed
    // to "Gate", a later override for "Door/Handle" still finds its object.
    std::vector<std::pair<GameObject*, std::string_view>> renames;
    for (const auto& [path, changes] : overrides.AsObject()) {
        const int pathNode = AddNode(node, path, -1);
        At(pathNode);
        GameObject* target = &root;
        if (path != ".") {
            std::string why;
            target = world_.WalkPath(&root, path, &why, "the template's root");
            if (!target) {
                Error("no object '" + std::string(path) + "' in the template: " + why);
                continue;
            }
        }
        if (!changes.IsObject()) {
            Error(std::string("expected an object of changes, found ") + changes.KindName());
            continue;
        }
        for (const auto& [key, value] : changes.AsObject()) {
            // The key before may have moved the place, for instance to an added child.
            At(pathNode);
            const size_t placement = PlacementKey(key);
            const bool objectKey =
                key == "name" || key == "active" || placement < kPlacementKeyCount;
            // On "." the entry's own keys serve for these; children, components and component
            // fields are still accepted there.
            if (objectKey && target == &root) {
                PlaceScope at(*this, std::string(key));
                Error("set the instance root's " + std::string(key) +
                      " on the template entry itself");
            } else if (key == "name") {
                if (const Value* name = CheckName(&value))
                    renames.emplace_back(target, name->AsString());
            } else if (key == "active") {
                bool active = true;
                PlaceScope at(*this, "active");
                // The target's parent is still being built, so nothing wakes here.
                if (ReadValue(value, active, *this)) world_.SetActive(*target, active);
            } else if (objectKey) {
                ReadPlacementKey(placement, value, *target);
            } else if (key == "children" || key == "components") {
                AddToInstance(key, value, *target, pathNode, scope);
            } else {
                PlaceScope at(*this, std::string(key));
                std::string_view typeName;
                int pick = 0;
                const TypeInfo* type = nullptr;
                if (SplitIndex(key, typeName, pick)) type = Registry::Get().FindType(typeName);
                if (!type || !type->isComponent) {
                    Error(
                        "unknown key of an override (expected name, active, tag, position, "
                        "rotation, scale, children, components or a component type)");
                    continue;
                }
                Component* component = nullptr;
                // Counts only components of the wanted type, subclasses included: with pick 1 the
                // first match is passed over at seen 0 and the second is taken.
                int seen = 0;
                for (const auto& c : target->components())
                    if (c->type().IsA(*type) && seen++ == pick) {
                        component = c.get();
                        break;
                    }
                // A match is queued behind the component's own entry, which was queued while the
                // template was built. Finish reads in that order, so the override wins, and with
                // nested templates the outermost one has the last word.
                if (!component)
                    Error("'" + std::string(path) + "' has no " + std::string(key) + " component");
                else if (!value.IsObject())
                    Error("expected the fields of " + type->name + " (an object), found " +
                          value.KindName());
                else
                    pending_.push_back(
                        {component, &value, file_, AddNode(pathNode, key, -1), scope, true});
            }
        }
    }
    for (auto& [object, name] : renames) object->SetName(std::string(name));
}

void SceneBuilder::AddToInstance(std::string_view key, const Value& list, GameObject& target,
                                 int node, int scope) {
    At(node);
    if (!list.IsArray()) {
        PlaceScope at(*this, std::string(key));
        Error(std::string(key == "children" ? "expected an array of objects, found "
                                            : "expected an array of components, found ") +
              list.KindName());
        return;
    }
    // The target may stand anywhere in the tree, so its depth is counted from its ancestors: with
    // two above it, a child added here is at depth 3.
    int depth = 0;
    for (const GameObject* up = target.parent(); up; up = up->parent()) ++depth;
    // Their paths are tried from the instance's root first, as the override's fields are.
    const int entryScope = scope_;
    // AddComponent and BuildObject take the scope from this member, so it is switched for the loop
    // and put back after it. The loop has no return for that reason, only a break.
    scope_ = scope;
    const std::span<const Value> entries = list.AsArray();
    for (size_t i = 0; i < entries.size(); ++i) {
        const int at = AddNode(node, key, int(i));
        if (key == "components") {
            AddComponent(entries[i], target, at);
        } else if (depth + 1 >= kMaxObjectDepth) {
            At(at);
            Error("objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
            break;
        } else {
            BuildObject(entries[i], &target, at, depth + 1, -1, {});
        }
    }
    scope_ = entryScope;
}

// --- pass 2: references and fields ---------------------------------------------------------

GameObject* SceneBuilder::ResolveObject(std::string_view path) {
    if (path.empty()) {
        Error("expected a scene path, found an empty string");
        return nullptr;
    }
    for (int s = scope_; s >= 0; s = scopes_[size_t(s)].outer) {
        // Null when the template of this scope gave no root; the search then moves on outwards.
        GameObject* root = scopes_[size_t(s)].root;
        if (!root) continue;
        if (path == "/") return root;
        if (GameObject* o = world_.WalkPath(root, path)) return o;
    }
    std::string why;
    if (GameObject* o = world_.FindByPath(path, &why)) return o;
    Error("no object at '" + std::string(path) + "': " + why +
          (scope_ >= 0 ? " (nor in the template)" : ""));
    return nullptr;
}

Component* SceneBuilder::ResolveComponent(std::string_view path, const TypeInfo& type) {
    return ResolveComponentPath(*this, path, type);
}

std::shared_ptr<const void> SceneBuilder::ResolveAsset(AssetKind kind, const Value& v) {
    // An unnamed inline timeline is known by where it was declared.
    std::string unnamed;
    // The place is part of the timeline's identity, so two unnamed ones in the same file stay
    // apart.
    if (kind == AssetKind::Timeline && v.IsObject() && !v.Find("name"))
        unnamed = (file_ ? *file_ : std::string()) + ":" + Place();
    return assets_.Resolve(kind, v, *this, faults_, unnamed);
}

void SceneBuilder::CheckEventLoops() {
    // Overrides are left out because they queue a component that has its own entry already and
    // would list it twice.
    std::vector<Component*> widgets;
    for (const Pending& p : pending_)
        if (!p.isOverride) widgets.push_back(p.component);
    for (const EventLoop& loop : FindEventLoops(widgets)) {
        // The result is used unchecked: it relies on the loop's owner being one of the widgets
        // passed in, each of which has such an entry. The fault is then placed at that entry.
        auto p = std::find_if(pending_.begin(), pending_.end(), [&loop](const Pending& q) {
            return q.component == loop.owner && !q.isOverride;
        });
        file_ = p->file;
        scope_ = p->scope;
        At(p->node);
        PlaceScope at(*this, loop.field);
        Error("the event reaches itself again through " + loop.route +
              "; it would run without end");
    }
}

// The ground is examined only when at least one navigation agent was built, and a fault is
// reported once, at the first of them.
void SceneBuilder::CheckGround() {
    auto agent = std::find_if(pending_.begin(), pending_.end(), [](const Pending& p) {
        return !p.isOverride && dynamic_cast<NavigationAgent*>(p.component) != nullptr;
    });
    if (agent == pending_.end()) return;
    const std::string fault = world_.navigation().GroundFault();
    if (fault.empty()) return;
    file_ = agent->file;
    scope_ = agent->scope;
    At(agent->node);
    Error("the navigation agent has no ground a mesh can be built for: " + fault);
}

// Reads the queued fields in the order they were queued, then either undoes the whole build and
// returns the faults, or finishes the roots and returns an empty list.
std::vector<ContentError> SceneBuilder::Finish() {
    for (const Pending& p : pending_) {
        // The place, file and scope of the first pass are brought back, since reading a field
        // resolves paths and reports faults through them.
        file_ = p.file;
        scope_ = p.scope;
        At(p.node);
        const TypeInfo& type = p.component->type();
        void* self = static_cast<Object*>(p.component);
        if (!p.fields->IsObject()) {
            Error(std::string("expected a component (an object), found ") + p.fields->KindName());
            continue;
        }
        const std::vector<const FieldInfo*>& fields = FieldsOf(type);
        // A component gives a few of its type's fields: each key is looked for among the
        // fields once, rather than each field among the keys. Of a key given twice the first
        // is read (the repeat is the JSON reader's fault to report).
        given_.assign(fields.size(), nullptr);
        auto fieldOf = [&fields](std::string_view key) {
            for (size_t i = 0; i < fields.size(); ++i)
                if (fields[i]->name == key) return int(i);
            return -1;
        };
        bool unknown = false;
        // "type" is expected in a component's own entry but counts as unknown in an override,
        // which cannot change the type.
        for (const auto& [key, value] : p.fields->AsObject()) {
            const int i = fieldOf(key);
            if (i >= 0 && !given_[size_t(i)])
                given_[size_t(i)] = &value;
            else if (i < 0 && (p.isOverride || key != "type"))
                unknown = true;
        }
        // Values are read in the order of the type's fields, whatever order the document gives
        // them in.
        for (size_t i = 0; i < fields.size(); ++i) {
            const FieldInfo& field = *fields[i];
            if (const Value* value = given_[i]) {
                PlaceScope at(*this, field.name);
                field.read(self, *value, *this);
            } else if (field.required && !p.isOverride) {
                // An override lists fields only; the required ones were checked before.
                Error("missing required field '" + field.name + "' (" + std::string(field.expect) +
                      ")");
            }
        }
        // The keys are walked a second time only when the first walk met an unknown one.
        if (!unknown) continue;
        for (const auto& [key, value] : p.fields->AsObject()) {
            if (fieldOf(key) >= 0 || (!p.isOverride && key == "type")) continue;
            PlaceScope at(*this, std::string(key));
            Error("unknown field of " + type.name);
        }
    }

    // Both checks look at the finished state, which a failed read would leave incomplete, so they
    // run only while there is no fault. The ground is checked for scenes alone.
    if (faults_.empty()) CheckEventLoops();
    if (faults_.empty() && buildsScene_) CheckGround();

    if (!faults_.empty()) {
        // The roots go in the reverse of the order they were added, and one whose reference gives
        // null is passed over.
        for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
            if (GameObject* root = it->Get()) world_.DestroyNow(*root);
        std::vector<ContentError> unique;
        // A template used in several places reports the same fault each time. Faults with equal
        // text are kept once, in the order they first came up.
        std::set<std::string> seen;
        for (ContentError& f : faults_)
            if (seen.insert(f.ToString()).second) unique.push_back(std::move(f));
        faults_.clear();
        return unique;
    }
    // Starts only when the fields of all the roots are set, so no root comes to life while another
    // still waits for its values.
    for (const Ref<GameObject>& r : roots_)
        if (GameObject* root = r.Get()) world_.FinishCreation(*root);
    return {};
}
