/*
 * Stores the registered types and looks them up by name or by C++ type, then runs event lists
 * through the method records those types hold. Field and method searches climb the base links from
 * the derived type. A base has to be registered before a type that names it, because Builder::Base
 * resolves it through TypeOf, which throws on an unknown type.
 */
#include "platform/Registry.h"

#include <stdexcept>

#include "platform/Log.h"

Registry& Registry::Get() {
    static Registry registry;
    return registry;
}

TypeInfo& Registry::Add(std::string name, std::type_index cpp, bool isComponent) {
    if (byName_.count(name)) throw std::logic_error("type registered twice: " + name);
    auto t = std::make_unique<TypeInfo>();
    t->name = std::move(name);
    t->cpp = cpp;
    t->isComponent = isComponent;
    t->index = uint32_t(types_.size());
    // Taken before the move, which leaves `t` null. The object itself stays put when types_ grows,
    // so the maps, base links and method owners can keep plain pointers to it.
    TypeInfo* raw = t.get();
    types_.push_back(std::move(t));
    byName_[raw->name] = raw;
    byType_[cpp] = raw;
    return *raw;
}

const TypeInfo* Registry::FindType(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::FindType(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const EnumInfo* Registry::FindEnum(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : &it->second;
}

// Each entry assigns back the value its variable held when Static was called, not a
// default-constructed one.
void Registry::ResetStatics() const {
    for (const auto& reset : statics_) reset();
}

const TypeInfo& TypeOf(std::type_index type) {
    const TypeInfo* t = Registry::Get().FindType(type);
    if (!t) throw std::logic_error(std::string("type not registered: ") + type.name());
    return *t;
}

// Compares addresses, as each registration has one TypeInfo; a type counts as its own kind.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

// The nearest declaration wins: a derived field hides a base field of the same name.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const MethodInfo& m : t->methods)
            if (m.name == method) return &m;
    return nullptr;
}

// Values A and B give "one of A, B": the first gets a space before it, later ones a comma.
std::string EnumInfo::Expect() const {
    std::string s = "one of";
    for (size_t i = 0; i < values.size(); ++i) s += (i ? ", " : " ") + values[i].first;
    return s;
}

// --- event lists ---------------------------------------------------------------------------

std::string EventList::FirstCall() const {
    // Every path through the body returns, so only the first call is described.
    for (const EventCall& c : calls) {
        Object* target = c.target.Get();
        std::string path = "(gone)", type;
        if (auto* g = dynamic_cast<GameObject*>(target)) {
            path = g->Path();
            type = "GameObject.";
        }
        if (auto* component = dynamic_cast<Component*>(target))
            path = component->gameObject().Path();
        if (c.method == nullptr) return path;
        if (c.method->owner != nullptr) type = c.method->owner->name + ".";
        return path + " " + type + c.method->name;
    }
    return "no calls";
}

void EventList::Invoke() const {
    if (running_.on) {
        Debug::LogWarning("an event list calling " + FirstCall() +
                          " reached itself while it was running; the repeat is skipped");
        return;
    }
    // Lowered by the destructor, so the list can run again even if a call throws.
    RunningFlag::Hold hold(running_);
    // A copy: a listener may rebind the list it was called from.
    std::vector<EventCall> now = calls;
    for (const EventCall& c : now) {
        // Resolved just before its own call, since an earlier listener may have destroyed this
        // target.
        Object* target = c.target.Get();
        if (target == nullptr || c.method == nullptr) continue;
        // Empty for routines: their registration fills `routine` instead, which leads to the
        // branch below.
        if (c.method->call) {
            c.method->call(target, c.arg);
        } else if (auto* behaviour = dynamic_cast<Behaviour*>(target)) {
            // A routine bound in the scene starts on its behaviour by name, and only while that
            // behaviour's object is active, as any routine does.
            if (behaviour->gameObject().activeInHierarchy())
                behaviour->StartRoutine(c.method->name, c.arg);
        }
    }
}
