/*
 * Copies a live object tree in two passes. The first creates the objects and components bare and
 * maps each original to its copy; the second writes each field to a Value, swaps the handles in it
 * for tokens and reads it back into the copy through a context that looks the tokens up. The map
 * is complete before the first field is read, so a reference may point forward or back in the
 * tree. The new root is finished last, once its fields are in place.
 */
#include "engine/content/ObjectCloner.h"

#include <charconv>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/World.h"
#include "engine/content/AssetStore.h"
#include "engine/content/FileContext.h"
#include "platform/Registry.h"
#include "platform/detail/ContentReading.h"

namespace {

// Field values are written with live handles in them; reading them back goes through paths,
// so each handle becomes a token naming its target (the copy when the target was copied).
constexpr char kToken = '\x01';

// The world, the assets and the map are held by reference, so they have to outlive the context.
// One context serves the whole clone: targets_ only grows, and a token's number keeps its meaning
// from one field to the next.
class CloneContext final : public ReadContext {
public:
    CloneContext(World& world, AssetStore& assets,
                 const std::unordered_map<const Object*, Object*>& copies)
        : world_(world), assets_(assets), copies_(copies) {}

    // Rewrites v in place, going down through arrays and objects. The number in a token is an
    // index into targets_: the third handle met in the clone becomes the marker followed by "2". A
    // handle whose target is gone becomes a default Value.
    void Tokenize(Value& v) {
        if (v.IsHandle()) {
            Object* target = ResolveHandle(v.AsHandle());
            if (!target) {
                v = Value();
                return;
            }
            auto it = copies_.find(target);
            targets_.push_back(it == copies_.end() ? target : it->second);
            v = std::string(1, kToken) + std::to_string(targets_.size() - 1);
        } else if (v.IsArray()) {
            for (Value& e : v.AsArray()) Tokenize(e);
        } else if (v.IsObject()) {
            for (auto& member : v.AsObject()) Tokenize(member.second);
        }
    }

    // Has to come before each read, since Error follows all three pointers. Clearing the steps
    // makes the place in a message start at this field.
    void SetField(const GameObject& original, const TypeInfo& type, const FieldInfo& field) {
        original_ = &original;
        type_ = &type;
        field_ = &field;
        steps_.Clear();
    }

    // A token for a component stands for the object that carries it.
    GameObject* ResolveObject(std::string_view path) override {
        Object* target = Target(path);
        if (auto* c = dynamic_cast<Component*>(target)) return &c->gameObject();
        return dynamic_cast<GameObject*>(target);
    }

    // The token's own component is tried first, so a reference to the second of two components of
    // one type stays with the second. Only when the token names an object, or a component of
    // another type, is the type looked up on that object.
    Component* ResolveComponent(std::string_view path, const TypeInfo& type) override {
        Object* target = Target(path);
        if (auto* c = dynamic_cast<Component*>(target); c && c->type().IsA(type)) return c;
        GameObject* object = ResolveObject(path);
        Component* c = object ? object->GetComponent(type) : nullptr;
        if (object && !c) Error("'" + object->name() + "' has no " + type.name + " component");
        return c;
    }

    std::shared_ptr<const void> ResolveAsset(AssetKind kind, const Value& v) override {
        std::vector<ContentError> fileFaults;
        auto asset = assets_.Resolve(kind, v, *this, fileFaults, {});
        for (const ContentError& f : fileFaults) Error(f.ToString());
        return asset;
    }

    // Only logs, so the copy goes on with the next field.
    void Error(const std::string& message) override {
        std::string place = steps_.After({});
        world_.Log(LogLevel::Error, "Instantiate: copying " + type_->name + "." + field_->name +
                                        (place.empty() ? "" : "." + place) + " of '" +
                                        original_->Path() + "': " + message);
    }
    void Enter(const std::string& step) override { steps_.Enter(step); }
    void Leave() override { steps_.Leave(); }

private:
    Object* Target(std::string_view token) {
        if (token.size() < 2 || token.front() != kToken) {
            Error("expected a reference, found \"" + std::string(token) + "\"");
            return nullptr;
        }
        size_t index = 0;
        // The digits have to run to the end of the token: "12x" after the marker stops at the x
        // and gives null, as does an index past targets_.
        auto [end, ec] = std::from_chars(token.data() + 1, token.data() + token.size(), index);
        if (ec != std::errc() || end != token.data() + token.size() || index >= targets_.size())
            return nullptr;
        return targets_[index];
    }

    World& world_;
    AssetStore& assets_;
    const std::unordered_map<const Object*, Object*>& copies_;
    std::vector<Object*> targets_;
    const GameObject* original_ = nullptr;
    const TypeInfo* type_ = nullptr;
    const FieldInfo* field_ = nullptr;
    PlaceSteps steps_;
};

struct CopyPair {
    const Component* from;
    Component* to;
};

// The original tree in document order, taken before any copy exists: a copy placed inside its
// own original must not be copied again.
void Snapshot(const GameObject& object, int parent,
              std::vector<std::pair<const GameObject*, int>>& out) {
    // A parent is listed before its children, by its index. A with children B and C, and D under
    // B, gives A -1, B 0, D 1, C 0.
    out.emplace_back(&object, parent);
    const int self = int(out.size()) - 1;
    for (const GameObject* child : object.children()) Snapshot(*child, self, out);
}

GameObject* CopyTree(World& world, const GameObject& original, GameObject* parent,
                     std::unordered_map<const Object*, Object*>& copies,
                     std::vector<CopyPair>& pairs) {
    std::vector<std::pair<const GameObject*, int>> tree;
    Snapshot(original, -1, tree);
    std::vector<GameObject*> made;
    made.reserve(tree.size());
    for (const auto& [object, up] : tree) {
        // made runs parallel to tree, and a parent's index is lower than its child's, so made[up]
        // is already filled. Only the root has -1 and goes under the given parent.
        GameObject* copy = world.CreateObject(object->name(), up < 0 ? parent : made[size_t(up)],
                                              object->activeSelf());
        made.push_back(copy);
        copy->SetTag(object->tag());
        const Transform& from = object->transform();
        Transform& to = copy->transform();
        to.localPosition = from.localPosition;
        to.localRotation = from.localRotation;
        to.localScale = from.localScale;
        copies[object] = copy;
        // The transform is entered by hand because the loop below skips it: the copy has one
        // already, with its local values set above.
        copies[&from] = &to;
        for (const auto& component : object->components()) {
            if (component.get() == &from) continue;
            Component* c = world.AddComponentRaw(*copy, component->type());
            if (!c) continue;
            copies[component.get()] = c;
            pairs.push_back({component.get(), c});
        }
    }
    return made.front();
}

// A value content can give; read-only values are there for queries.
bool IsWritable(const FieldInfo& field) {
    return field.expect != "nothing (read-only)";
}

}  // namespace

GameObject* CloneTree(World& world, const GameObject& original, GameObject* parent,
                      AssetStore& assets) {
    std::unordered_map<const Object*, Object*> copies;
    std::vector<CopyPair> pairs;
    GameObject* root = CopyTree(world, original, parent, copies, pairs);
    CloneContext ctx(world, assets, copies);
    for (const CopyPair& pair : pairs) {
        const TypeInfo& type = pair.from->type();
        // A void pointer forgets its type, so both sides are turned into Object pointers first;
        // the field functions then get the address of the same base for original and copy.
        const void* from = static_cast<const Object*>(pair.from);
        void* to = static_cast<Object*>(pair.to);
        for (const TypeInfo* t = &type; t; t = t->base)
            for (const FieldInfo& field : t->fields) {
                if (!IsWritable(field)) continue;
                Value v = field.write(from);
                // Handles have to be tokens before the read, or the copy would not be led to its
                // own tree.
                ctx.Tokenize(v);
                ctx.SetField(pair.from->gameObject(), type, field);
                field.read(to, v, ctx);
            }
    }
    world.FinishCreation(*root);
    return root;
}
