#pragma once
// Scene objects, their transforms and their components.
//
//   Object      anything with a handle: a GameObject or a Component
//   GameObject  name, tag, activation, hierarchy, components
//   Transform   every object's first component: local position/rotation/scale, world values
//   Component   enabled flag and the lifecycle hooks the runtime calls (see Behaviour.h for
//               per-frame hooks, scheduled calls and routines)

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"

class Component;
class GameObject;
class Transform;
class TypeInfo;
struct Template;
class World;

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    HandleValue handle() const { return handle_; }

    // Destroy at the end of the frame in which `delay` seconds of scaled time have passed.
    static void Destroy(Object* target, float delay = 0);
    static void Destroy(Object& target, float delay = 0) { Destroy(&target, delay); }
    // The root of `target` survives scene loads from now on.
    static void DontDestroyOnLoad(GameObject& target);
    // A new object tree from a template under content/templates/ (or a copy of a live object),
    // created active and parented to `parent` when given.
    static GameObject* Instantiate(const Template& source, GameObject* parent = nullptr);
    static GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
    static GameObject* Instantiate(const GameObject& original, const Vector3& position,
                                   const Quaternion& rotation, GameObject* parent = nullptr);

    // Components on active objects, in document order.
    template <class T>
    static T* FindObjectOfType();
    template <class T>
    static std::vector<T*> FindObjectsOfType();

private:
    friend class World;
    HandleValue handle_;
};

class Component : public Object {
public:
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const TypeInfo& type() const { return *type_; }
    // The class's place in the registry, the same for every component of that class.
    uint32_t typeIndex() const { return typeIndex_; }
    const std::string& name() const;

    // Every component can be switched off; what that means is up to the component.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Lifecycle hooks, in the order the runtime calls them (see the design notes).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class World;
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    const TypeInfo* type_ = nullptr;
    uint32_t typeIndex_ = 0;
    bool enabled_ = true;

protected:
    bool isBehaviour_ = false;
};

// World values are derived through the parents and kept by the runtime between reads; the local
// fields may be written directly, and the next read anywhere below sees the change.
class Transform : public Component {
public:
    Vector3 localPosition{0, 0, 0};
    Quaternion localRotation{1, 0, 0, 0};
    Vector3 localScale{1, 1, 1};

    Transform* parent() const;
    int childCount() const;
    Transform* GetChild(int index) const;
    Transform* Find(std::string_view path) const;  // relative path of child names

    Vector3 position() const;
    void SetPosition(const Vector3& world);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& world);
    Vector3 eulerAngles() const { return Math::EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Math::Euler(degrees)); }
    Vector3 localEulerAngles() const { return Math::EulerAngles(localRotation); }
    void SetLocalEulerAngles(const Vector3& degrees) { localRotation = Math::Euler(degrees); }
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3{0, 0, 1}; }
    Vector3 right() const { return rotation() * Vector3{1, 0, 0}; }
    Vector3 up() const { return rotation() * Vector3{0, 1, 0}; }

    enum class Space { Self, World };
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    void Translate(const Vector3& delta, Space space = Space::Self);
    void LookAt(const Vector3& worldPoint, const Vector3& up = {0, 1, 0});
    void LookAt(const Transform& target, const Vector3& up = {0, 1, 0}) {
        LookAt(target.position(), up);
    }

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }

    void SetParent(Transform* parent, bool worldPositionStays = true);
};

class GameObject : public Object {
public:
    const std::string& name() const { return name_; }
    void SetName(std::string name);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    Transform& transform() const { return *transform_; }
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // "/Root/Child/Leaf", with "[i]" on a step shared by several siblings.
    std::string Path() const;
    bool survivesLoad() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* AddComponent();
    Component* GetComponent(const TypeInfo& type) const;
    Component* AddComponent(const TypeInfo& type);

    // Active objects only. A name, or a "/"-path from the scene root.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    // A "/"-path from the scene root ("[i]" picks among same-named siblings), inactive objects
    // included; nullptr when it names nothing.
    static GameObject* FindByPath(std::string_view path);
    // A new, active, empty object at the scene root.
    static GameObject* Create(std::string name);

private:
    friend class World;
    friend class Transform;
    friend class Object;
    template <class T>
    void CollectComponents(std::vector<T*>& out, bool includeInactive) const;

    World* world_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool survivesLoad_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
};

// Activates or deactivates the referenced object; an empty reference is left alone.
inline void SetActive(const Ref<GameObject>& object, bool value) {
    if (GameObject* o = object.Get()) o->SetActive(value);
}

template <class T>
Ref<T>::Ref(T* target) {
    if (target != nullptr) handle_ = static_cast<const Object*>(target)->handle();
}

// `c` as a T, or nullptr. Every component of one class gives the same answer, so the
// dynamic_cast runs once per class met and the answer is kept by the class's registry index.
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) {
        static std::vector<signed char> known;  // -1 not asked yet, else 0 or 1
        const size_t i = c->typeIndex();
        if (i >= known.size()) known.resize(i + 1, -1);
        if (known[i] < 0) known[i] = dynamic_cast<T*>(c) != nullptr;
        return known[i] ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (T* t = ComponentAs<T>(c.get())) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (GameObject* child : children_)
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <class T>
void GameObject::CollectComponents(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
        if (T* t = ComponentAs<T>(c.get())) out.push_back(t);
    for (GameObject* child : children_) child->CollectComponents(out, includeInactive);
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectComponents(out, includeInactive);
    return out;
}

// The registered type of a C++ class; a clear error when it was never registered.
const TypeInfo& TypeOf(std::type_index type);

template <class T>
T* GameObject::AddComponent() {
    return static_cast<T*>(AddComponent(TypeOf(typeid(T))));
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

// Implemented by the runtime: every root in document order.
const std::vector<GameObject*>& SceneRoots();
// Implemented by the runtime: the components of a registered class or any class derived from
// it on active objects, in document order; good until the next call. Kept by the runtime as
// components come and go, so it costs what it returns.
const std::vector<Component*>& ComponentsOfType(const TypeInfo& type);
// The registered type of a C++ class, or nullptr when it was never registered.
const TypeInfo* FindTypeOf(std::type_index type);

// The registered type of T, looked up once it has been registered.
template <class T>
const TypeInfo* RegisteredTypeOf() {
    static const TypeInfo* known = nullptr;
    if (!known) known = FindTypeOf(typeid(T));
    return known;
}

template <class T>
std::vector<T*> Object::FindObjectsOfType() {
    std::vector<T*> out;
    if constexpr (std::is_base_of_v<Component, T>) {
        if (const TypeInfo* type = RegisteredTypeOf<T>()) {
            const std::vector<Component*>& found = ComponentsOfType(*type);
            out.reserve(found.size());
            for (Component* c : found) out.push_back(static_cast<T*>(c));
            return out;
        }
    }
    for (GameObject* root : SceneRoots()) root->CollectComponents(out, false);
    return out;
}

template <class T>
T* Object::FindObjectOfType() {
    if constexpr (std::is_base_of_v<Component, T>) {
        if (const TypeInfo* type = RegisteredTypeOf<T>()) {
            const std::vector<Component*>& found = ComponentsOfType(*type);
            return found.empty() ? nullptr : static_cast<T*>(found.front());
        }
    }
    for (GameObject* root : SceneRoots())
        if (T* t = root->GetComponentInChildren<T>(false)) return t;
    return nullptr;
}
