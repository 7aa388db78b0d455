/*
 * Lets the kit reach components by type and member name through the registry, without knowing
 * their classes. Find, FindAll and On locate a component; Call, Read and Write then act on one of
 * its members. A missing type or object comes back as null or an empty list, while a member that
 * cannot be used is also logged, once per key.
 */
#include "kit/GameCalls.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Registry.h"

namespace GameCalls {

namespace {

// Depth first, an object before its children; an inactive object hides its whole subtree. With all
// false, the search stops at the first match, and a non-empty list tells the callers up the
// recursion to stop too.
void CollectOfType(GameObject& o, const TypeInfo& type, std::vector<Component*>& out, bool all) {
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components())
        if (c->type().IsA(type)) {
            out.push_back(c.get());
            if (!all) return;
        }
    for (GameObject* child : o.children()) {
        if (!all && !out.empty()) return;
        CollectOfType(*child, type, out, all);
    }
}

std::vector<Component*> Collect(std::string_view typeName, bool all) {
    std::vector<Component*> out;
    const TypeInfo* type = Registry::Get().FindType(typeName);
    // A name that is unknown or not a component gives an empty list, with no warning.
    if (type == nullptr || !type->isComponent) return out;
    for (GameObject* root : SceneRoots()) {
        if (!all && !out.empty()) break;
        CollectOfType(*root, *type, out, all);
    }
    return out;
}

}  // namespace

Component* Find(std::string_view type) {
    std::vector<Component*> found = Collect(type, false);
    return found.empty() ? nullptr : found.front();
}

std::vector<Component*> FindAll(std::string_view type) {
    return Collect(type, true);
}

Component* On(const GameObject& object, std::string_view typeName) {
    const TypeInfo* type = Registry::Get().FindType(typeName);
    return type != nullptr && type->isComponent ? object.GetComponent(*type) : nullptr;
}

Object* Resolve(const Value& reference) {
    return reference.IsHandle() ? ResolveHandle(reference.AsHandle()) : nullptr;
}

bool Call(Component& target, std::string_view method, const Value& arg) {
    const MethodInfo* m = target.type().FindMethod(method);
    // Routines are refused like missing methods: a warning, and false to the caller.
    if (m == nullptr || m->isRoutine || !m->call) {
        WarnOnce(target.type().name + "." + std::string(method),
                 "shooter kit: " + target.type().name + " has no method '" + std::string(method) +
                     "' to call");
        return false;
    }
    m->call(&target, arg);
    return true;
}

Value Read(const Component& target, std::string_view field) {
    const FieldInfo* f = target.type().FindField(field);
    if (f == nullptr) {
        WarnOnce(target.type().name + "." + std::string(field),
                 "shooter kit: " + target.type().name + " has no field '" + std::string(field) +
                     "' to read");
        return {};
    }
    // FieldInfo::write turns the member into a Value; the opposite direction goes through
    // SetField.
    return f->write(&target);
}

bool Write(Component& target, std::string_view field, const Value& value) {
    const FieldInfo* f = target.type().FindField(field);
    std::string why;
    if (f == nullptr || !SetField(*f, &target, value, &why)) {
        WarnOnce(target.type().name + "." + std::string(field),
                 "shooter kit: cannot write " + target.type().name + "." + std::string(field) +
                     (why.empty() ? "" : ": " + why));
        return false;
    }
    return true;
}

std::vector<std::string>& Warned() {
    // Created on first use and shared by all callers, who get the list itself and not a copy.
    static std::vector<std::string> warned;
    return warned;
}

void WarnOnce(const std::string& key, const std::string& message) {
    std::vector<std::string>& warned = Warned();
    // The key decides, not the text: two enemies with different names but the same key log only
    // the first message.
    if (std::find(warned.begin(), warned.end(), key) != warned.end()) return;
    warned.push_back(key);
    Debug::LogWarning(message);
}

// Follows two references, from manager to level to objective. An empty reference, or one to
// something other than a Component, ends the chain with null.
Component* CurrentObjective() {
    Component* manager = Find(kCurrentLevel.type);
    if (manager == nullptr) return nullptr;
    auto* level = dynamic_cast<Component*>(Resolve(Read(*manager, kCurrentLevel.member)));
    if (level == nullptr) return nullptr;
    return dynamic_cast<Component*>(Resolve(Read(*level, kCurrentObjective.member)));
}

}  // namespace GameCalls
