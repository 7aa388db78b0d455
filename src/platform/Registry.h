#pragma once
// The reflection registry: every component type, plain record and enumeration the content can
// name, with its fields and its methods callable by name. Each class registers itself once in a
// small table at the bottom of its .cpp:
//
//   void Timer::Register(Registry& r) {
//       r.Enum<Timer::TimerType>("Timer.TimerType", {{"TimeCountDown", TimeCountDown}, ...});
//       r.Class<Timer>("Timer").Base<Behaviour>()
//           .Field("timerType", &Timer::timerType)
//           .Field("TargetTime", &Timer::TargetTime)
//           .Method("ResetTime", &Timer::ResetTime);
//       r.Static(Timer::Instance);
//   }
//
// The registry serves the scene loader, scheduled calls and routines by name, event lists,
// the runner's set/call/print and check-content.

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/Assets.h"
#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Value.h"

class TypeInfo;

// What reads content into fields: scene paths, assets and a place to report faults. The loader,
// the runner and the cloner implement it (platform/detail/ContentReading.h); a registration
// only passes it on.
class ReadContext;

// How values of one field type read from content and write back to a Value. The reading is
// done out of line, so registering a field needs nothing of the content reader.
struct FieldCodec {
    const char* expect;  // what the content must give, for messages
    bool (*read)(void* field, const Value& v, ReadContext& ctx);
    Value (*write)(const void* field);
};

// The codec of a field type (defined below): booleans, numbers, strings, vectors, colours and
// event lists have their own; registered enumerations read by name, registered records as
// objects, references as scene paths, assets by name and vectors of any of these as arrays.
template <class T>
const FieldCodec& CodecOf();

// A field value as queries and messages show it ("Level1" for an enumeration value).
template <class T>
Value WriteValue(const T& value) {
    return CodecOf<T>().write(&value);
}

struct FieldInfo {
    std::string name;
    bool required = false;
    std::string_view expect;  // what the content must give, for messages
    std::function<bool(void* self, const Value&, ReadContext&)> read;
    std::function<Value(const void* self)> write;
};

// Sets a field of `self` from a value made at run time (a number, a handle): no scene path or
// asset is looked up. False, with the reason in `why` when given, when the value does not fit.
bool SetField(const FieldInfo& field, void* self, const Value& v, std::string* why = nullptr);

enum class ArgKind { None, Int, Float, Bool, String, Object };

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;  // the first argument's kind
    // Every argument of a method that takes several, in order; such a method is called with
    // an array of their values. Empty for methods of none or one argument.
    std::vector<ArgKind> args;
    const TypeInfo* owner = nullptr;
    bool isRoutine = false;
    std::function<void(Object* self, const Value& arg)> call;
    std::function<Routine(Object* self, const Value& arg)> routine;
};

class TypeInfo {
public:
    std::string name;
    std::type_index cpp = typeid(void);
    uint32_t index = 0;  // place in the registry, in registration order
    const TypeInfo* base = nullptr;
    bool isComponent = false;
    // Which per-frame hooks the class overrides; the frame calls only those.
    bool hasUpdate = false, hasFixedUpdate = false, hasLateUpdate = false, hasAnimatorIK = false;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract and records
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    bool IsA(const TypeInfo& other) const;
    const FieldInfo* FindField(std::string_view field) const;     // own, then the bases'
    const MethodInfo* FindMethod(std::string_view method) const;  // own, then the bases'
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
    std::string Expect() const;
};

class Registry {
public:
    static Registry& Get();

    template <class T>
    class Builder;

    template <class T>
    Builder<T> Class(std::string name);
    template <class T>
    Builder<T> Record(std::string name);
    template <class E>
    void Enum(std::string name, std::vector<std::pair<std::string, E>> values);
    // A process-wide value reset to what it holds now whenever a new world begins.
    template <class T>
    void Static(T& variable);

    const TypeInfo* FindType(std::string_view name) const;
    const TypeInfo* FindType(std::type_index type) const;
    const EnumInfo* FindEnum(std::type_index type) const;
    const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }

    void ResetStatics() const;

private:
    TypeInfo& Add(std::string name, std::type_index cpp, bool isComponent);
    std::vector<std::unique_ptr<TypeInfo>> types_;
    // Looked up for every component a scene names, so hashed.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, TypeInfo*, NameHash, std::equal_to<>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::map<std::type_index, EnumInfo> enums_;
    std::vector<std::function<void()>> statics_;
};

// A registered method called from content: a button's click, a timeline signal.
struct EventCall {
    Ref<Object> target;
    const MethodInfo* method = nullptr;
    Value arg;
};

// Set while an event list runs. Copying or assigning a list (a `set` of it from inside its own
// call) leaves the flag of the list being assigned as it was.
class RunningFlag {
public:
    RunningFlag() = default;
    RunningFlag(const RunningFlag&) {}
    RunningFlag& operator=(const RunningFlag&) { return *this; }
    bool on = false;

    // Raises the flag for as long as it lives.
    class Hold {
    public:
        explicit Hold(RunningFlag& flag) : flag_(flag) { flag_.on = true; }
        ~Hold() { flag_.on = false; }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        RunningFlag& flag_;
    };
};

class EventList {
public:
    std::vector<EventCall> calls;
    // Calls each bound method whose target still exists, in order. A list already running is
    // not run again from inside one of its own calls: that repeat is skipped with a warning, so
    // a list that reaches itself (a click that clicks itself) ends instead of recursing.
    void Invoke() const;
    // "PATH Type.Method" of the first call, for messages; "no calls" when there is none.
    std::string FirstCall() const;

private:
    mutable RunningFlag running_;
};

// ---------------------------------------------------------------------------------------------
// Codecs: each category's reading is a call out of line; only the conversions are here.

template <>
const FieldCodec& CodecOf<bool>();
template <>
const FieldCodec& CodecOf<std::string>();
template <>
const FieldCodec& CodecOf<Vector2>();
template <>
const FieldCodec& CodecOf<Vector3>();
template <>
const FieldCodec& CodecOf<Vector4>();
template <>
const FieldCodec& CodecOf<Quaternion>();
template <>
const FieldCodec& CodecOf<Color>();
template <>
const FieldCodec& CodecOf<EventList>();

namespace codec_detail {
// An integer within lo..hi; out of range is reported with the range.
bool ReadInteger(const Value& v, int64_t lo, uint64_t hi, int64_t& out, ReadContext& ctx);
// A number within -max..max.
bool ReadReal(const Value& v, double max, double& out, ReadContext& ctx);
bool ReadEnum(std::type_index type, const Value& v, int& out, ReadContext& ctx);
Value WriteEnum(std::type_index type, int value);
bool ReadRecord(std::type_index type, void* self, const Value& v, ReadContext& ctx);
Value WriteRecord(std::type_index type, const void* self);

// Reports "this value is read-only" and fails.
bool RefuseRead(ReadContext& ctx);

// What a reference names: an object, an object's transform, or a component of a type.
enum class RefTarget { Object, Transform, Component };
// Null, a handle set at run time, or a scene path; `out` is left as it was when the value is
// none of these.
bool ReadRef(const Value& v, RefTarget target, std::type_index type, HandleValue& out,
             ReadContext& ctx);
// Null, an asset name or an inline asset.
bool ReadAsset(AssetKind kind, const Value& v, std::shared_ptr<const void>& out, ReadContext& ctx);
// An array: `reset(list, count)` makes its items and `read` reads each at its own place;
// `list` is left as it was when the value is not an array.
bool ReadList(const Value& v, void* list, void (*reset)(void* list, size_t count),
              bool (*read)(void* list, size_t i, const Value& item, ReadContext& ctx),
              ReadContext& ctx);

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<std::vector<T>> : std::true_type {
    using Item = T;
};
template <class T>
struct IsAsset : std::false_type {};
template <class A>
struct IsAsset<std::shared_ptr<const A>> : std::true_type {
    using Asset = A;
};

template <class A>
constexpr AssetKind KindOf() {
    if constexpr (std::is_same_v<A, AudioClip>) return AssetKind::AudioClip;
    if constexpr (std::is_same_v<A, Sprite>) return AssetKind::Sprite;
    if constexpr (std::is_same_v<A, Mesh>) return AssetKind::Mesh;
    if constexpr (std::is_same_v<A, TimelineAsset>) return AssetKind::Timeline;
    return AssetKind::Template;
}

template <class T>
constexpr FieldCodec IntegerCodec() {
    return {"an integer",
            [](void* field, const Value& v, ReadContext& ctx) {
                int64_t i = 0;
                if (!ReadInteger(v, int64_t(std::numeric_limits<T>::min()),
                                 uint64_t(std::numeric_limits<T>::max()), i, ctx))
                    return false;
                *static_cast<T*>(field) = static_cast<T>(i);
                return true;
            },
            [](const void* field) { return Value(int64_t(*static_cast<const T*>(field))); }};
}

template <class T>
constexpr FieldCodec RealCodec() {
    return {"a number",
            [](void* field, const Value& v, ReadContext& ctx) {
                double d = 0;
                if (!ReadReal(v, double(std::numeric_limits<T>::max()), d, ctx)) return false;
                *static_cast<T*>(field) = static_cast<T>(d);
                return true;
            },
            [](const void* field) {
                const T d = *static_cast<const T*>(field);
                if constexpr (std::is_same_v<T, float>)
                    return Value::FromFloat(d);
                else
                    return Value(double(d));
            }};
}

template <class E>
constexpr FieldCodec EnumCodec() {
    return {
        "an enumeration value",
        [](void* field, const Value& v, ReadContext& ctx) {
            int i = 0;
            if (!ReadEnum(typeid(E), v, i, ctx)) return false;
            *static_cast<E*>(field) = static_cast<E>(i);
            return true;
        },
        [](const void* field) { return WriteEnum(typeid(E), int(*static_cast<const E*>(field))); }};
}

template <class T>
constexpr RefTarget RefTargetOf() {
    if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>)
        return RefTarget::Object;
    else if constexpr (std::is_same_v<T, Transform>)
        return RefTarget::Transform;
    else
        return RefTarget::Component;
}

template <class T>
constexpr FieldCodec RefCodec() {
    return {"a scene path or null",
            [](void* field, const Value& v, ReadContext& ctx) {
                auto& ref = *static_cast<Ref<T>*>(field);
                HandleValue h = ref.handle();
                const bool ok = ReadRef(v, RefTargetOf<T>(), typeid(T), h, ctx);
                ref = Ref<T>::FromHandle(h);
                return ok;
            },
            [](const void* field) {
                const auto& ref = *static_cast<const Ref<T>*>(field);
                return ref ? Value(ref.handle()) : Value();
            }};
}

template <class A>
constexpr FieldCodec AssetCodec() {
    return {"an asset name, an inline asset or null",
            [](void* field, const Value& v, ReadContext& ctx) {
                std::shared_ptr<const void> asset;
                const bool ok = ReadAsset(KindOf<A>(), v, asset, ctx);
                *static_cast<std::shared_ptr<const A>*>(field) =
                    std::static_pointer_cast<const A>(asset);
                return ok;
            },
            [](const void* field) {
                const auto& asset = *static_cast<const std::shared_ptr<const A>*>(field);
                return asset ? Value(asset->name) : Value();
            }};
}

template <class T>
constexpr FieldCodec ListCodec() {
    return {"an array",
            [](void* field, const Value& v, ReadContext& ctx) {
                auto reset = [](void* list, size_t count) {
                    *static_cast<std::vector<T>*>(list) = std::vector<T>(count);
                };
                // Each item is read into a value of its own: packed flags have no addresses.
                auto read = [](void* list, size_t i, const Value& item, ReadContext& c) {
                    T value{};
                    const bool ok = CodecOf<T>().read(&value, item, c);
                    (*static_cast<std::vector<T>*>(list))[i] = std::move(value);
                    return ok;
                };
                return ReadList(v, field, reset, read, ctx);
            },
            [](const void* field) {
                const auto& items = *static_cast<const std::vector<T>*>(field);
                Value::Array a;
                a.reserve(items.size());
                for (const T& item : items) a.push_back(WriteValue<T>(item));
                return Value(std::move(a));
            }};
}

// Registered plain records (aggregates of fields), as JSON objects.
template <class R>
constexpr FieldCodec RecordCodec() {
    return {"an object",
            [](void* field, const Value& v, ReadContext& ctx) {
                return ReadRecord(typeid(R), field, v, ctx);
            },
            [](const void* field) { return WriteRecord(typeid(R), field); }};
}
}  // namespace codec_detail

template <class T>
const FieldCodec& CodecOf() {
    using namespace codec_detail;
    if constexpr (std::is_integral_v<T>) {
        static constexpr FieldCodec codec = IntegerCodec<T>();
        return codec;
    } else if constexpr (std::is_floating_point_v<T>) {
        static constexpr FieldCodec codec = RealCodec<T>();
        return codec;
    } else if constexpr (std::is_enum_v<T>) {
        static constexpr FieldCodec codec = EnumCodec<T>();
        return codec;
    } else if constexpr (IsRef<T>::value) {
        static constexpr FieldCodec codec = RefCodec<typename IsRef<T>::Target>();
        return codec;
    } else if constexpr (IsAsset<T>::value) {
        static constexpr FieldCodec codec = AssetCodec<typename IsAsset<T>::Asset>();
        return codec;
    } else if constexpr (IsList<T>::value) {
        static constexpr FieldCodec codec = ListCodec<typename IsList<T>::Item>();
        return codec;
    } else {
        static_assert(std::is_class_v<T> && std::is_default_constructible_v<T> &&
                          !std::is_base_of_v<Object, T>,
                      "a field type with no codec: register it as a record or enumeration");
        static constexpr FieldCodec codec = RecordCodec<T>();
        return codec;
    }
}

// ---------------------------------------------------------------------------------------------

enum FieldFlag { Optional = 0, Required = 1 };

template <class T>
class Registry::Builder {
public:
    explicit Builder(TypeInfo& type) : type_(type) {}

    template <class B>
    Builder& Base() {
        type_.base = &TypeOf(typeid(B));
        return *this;
    }

    template <class F>
    Builder& Field(std::string name, F T::*member, FieldFlag flag = Optional) {
        FieldInfo f;
        f.name = std::move(name);
        f.required = flag == Required;
        f.expect = CodecOf<F>().expect;
        f.read = [member](void* self, const Value& v, ReadContext& ctx) {
            return CodecOf<F>().read(&(Self(self)->*member), v, ctx);
        };
        f.write = [member](const void* self) {
            return CodecOf<F>().write(&(Self(const_cast<void*>(self))->*member));
        };
        type_.fields.push_back(std::move(f));
        return *this;
    }

    // A field behind a getter and a setter (clamping, side effects).
    template <class G, class S>
    Builder& Property(std::string name, G (T::*getter)() const, void (T::*setter)(S)) {
        using F = std::decay_t<G>;
        FieldInfo f;
        f.name = std::move(name);
        f.expect = CodecOf<F>().expect;
        f.read = [setter](void* self, const Value& v, ReadContext& ctx) {
            F value{};
            if (!CodecOf<F>().read(&value, v, ctx)) return false;
            (Self(self)->*setter)(value);
            return true;
        };
        f.write = [getter](const void* self) {
            return WriteValue<F>((Self(const_cast<void*>(self))->*getter)());
        };
        type_.fields.push_back(std::move(f));
        return *this;
    }
    // A read-only value for queries; content cannot set it.
    template <class G>
    Builder& ReadOnly(std::string name, G (T::*getter)() const) {
        using F = std::decay_t<G>;
        FieldInfo f;
        f.name = std::move(name);
        f.expect = "nothing (read-only)";
        f.read = [](void*, const Value&, ReadContext& ctx) {
            return codec_detail::RefuseRead(ctx);
        };
        f.write = [getter](const void* self) {
            return WriteValue<F>((Self(const_cast<void*>(self))->*getter)());
        };
        type_.fields.push_back(std::move(f));
        return *this;
    }

    Builder& Method(std::string name, void (T::*fn)()) {
        return Add(std::move(name), ArgKind::None,
                   [fn](Object* self, const Value&) { (static_cast<T*>(self)->*fn)(); });
    }
    Builder& Method(std::string name, void (T::*fn)(int)) {
        return Add(std::move(name), ArgKind::Int, [fn](Object* self, const Value& a) {
            (static_cast<T*>(self)->*fn)(int(a.AsInt()));
        });
    }
    Builder& Method(std::string name, void (T::*fn)(float)) {
        return Add(std::move(name), ArgKind::Float, [fn](Object* self, const Value& a) {
            (static_cast<T*>(self)->*fn)(float(a.AsNumber()));
        });
    }
    Builder& Method(std::string name, void (T::*fn)(bool)) {
        return Add(std::move(name), ArgKind::Bool, [fn](Object* self, const Value& a) {
            (static_cast<T*>(self)->*fn)(a.AsBool());
        });
    }
    Builder& Method(std::string name, void (T::*fn)(const std::string&)) {
        return Add(std::move(name), ArgKind::String, [fn](Object* self, const Value& a) {
            (static_cast<T*>(self)->*fn)(std::string(a.AsString()));
        });
    }
    Builder& Method(std::string name, void (T::*fn)(GameObject*)) {
        return Add(std::move(name), ArgKind::Object, [fn](Object* self, const Value& a) {
            (static_cast<T*>(self)->*fn)(ArgObject(a));
        });
    }
    Builder& Method(std::string name, void (T::*fn)(float, float)) {
        Add(std::move(name), ArgKind::Float, [fn](Object* self, const Value& a) {
            const std::span<const Value> v = a.AsArray();
            (static_cast<T*>(self)->*fn)(float(v[0].AsNumber()), float(v[1].AsNumber()));
        });
        type_.methods.back().args = {ArgKind::Float, ArgKind::Float};
        return *this;
    }
    Builder& Method(std::string name, Routine (T::*fn)()) {
        MethodInfo& m = AddInfo(std::move(name), ArgKind::None);
        m.isRoutine = true;
        m.routine = [fn](Object* self, const Value&) { return (static_cast<T*>(self)->*fn)(); };
        return *this;
    }
    Builder& Method(std::string name, Routine (T::*fn)(float)) {
        MethodInfo& m = AddInfo(std::move(name), ArgKind::Float);
        m.isRoutine = true;
        m.routine = [fn](Object* self, const Value& a) {
            return (static_cast<T*>(self)->*fn)(float(a.AsNumber()));
        };
        return *this;
    }
    // The text is taken by value: a routine keeps its arguments for as long as it runs.
    Builder& Method(std::string name, Routine (T::*fn)(std::string)) {
        MethodInfo& m = AddInfo(std::move(name), ArgKind::String);
        m.isRoutine = true;
        m.routine = [fn](Object* self, const Value& a) {
            return (static_cast<T*>(self)->*fn)(std::string(a.AsString()));
        };
        return *this;
    }
    Builder& Method(std::string name, Routine (T::*fn)(GameObject*)) {
        MethodInfo& m = AddInfo(std::move(name), ArgKind::Object);
        m.isRoutine = true;
        m.routine = [fn](Object* self, const Value& a) {
            return (static_cast<T*>(self)->*fn)(ArgObject(a));
        };
        return *this;
    }

private:
    static T* Self(void* self) {
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<T*>(static_cast<Object*>(self));
        else
            return static_cast<T*>(self);
    }
    static GameObject* ArgObject(const Value& a) {
        if (!a.IsHandle()) return nullptr;
        return dynamic_cast<GameObject*>(ResolveHandle(a.AsHandle()));
    }
    MethodInfo& AddInfo(std::string name, ArgKind arg) {
        MethodInfo m;
        m.name = std::move(name);
        m.arg = arg;
        m.owner = &type_;
        type_.methods.push_back(std::move(m));
        return type_.methods.back();
    }
    Builder& Add(std::string name, ArgKind arg, std::function<void(Object*, const Value&)> fn) {
        AddInfo(std::move(name), arg).call = std::move(fn);
        return *this;
    }
    TypeInfo& type_;
};

template <class T>
Registry::Builder<T> Registry::Class(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "Class<T> registers components; use Record");
    TypeInfo& t = Add(std::move(name), typeid(T), true);
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        t.create = [] { return std::unique_ptr<Component>(new T()); };
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        // A class that declares no hook of its own names Behaviour's: the member pointer's
        // class tells the two apart at compile time.
        using Hook = void (Behaviour::*)();
        t.hasUpdate = !std::is_same_v<decltype(&T::Update), Hook>;
        t.hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), Hook>;
        t.hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), Hook>;
        t.hasAnimatorIK = !std::is_same_v<decltype(&T::OnAnimatorIK), void (Behaviour::*)(int)>;
    }
    return Builder<T>(t);
}

template <class T>
Registry::Builder<T> Registry::Record(std::string name) {
    return Builder<T>(Add(std::move(name), typeid(T), false));
}

template <class E>
void Registry::Enum(std::string name, std::vector<std::pair<std::string, E>> values) {
    EnumInfo info;
    info.name = std::move(name);
    for (auto& [n, v] : values) info.values.emplace_back(n, int(v));
    enums_[typeid(E)] = std::move(info);
}

template <class T>
void Registry::Static(T& variable) {
    statics_.push_back([&variable, initial = variable] { variable = initial; });
}
