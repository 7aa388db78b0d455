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

#include <cmath>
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

// What a reader of content offers a field: paths, assets and a place to report faults.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    // The object at a scene path; nullptr after reporting why not.
    virtual GameObject* ResolveObject(std::string_view path) = 0;
    // The component of `type` at "PATH" or "PATH#Type"; nullptr after reporting why not.
    virtual Component* ResolveComponent(std::string_view path, const TypeInfo& type) = 0;
    virtual std::shared_ptr<const void> ResolveAsset(AssetKind kind, const Value& v) = 0;
    // Reports a fault at the current place.
    virtual void Error(const std::string& message) = 0;
    // The place in the document, one step at a time (a key or an array index).
    virtual void Enter(const std::string& step) = 0;
    virtual void Leave() = 0;
};

// Enters one step of the place in the document (a key, or "[i]") and leaves it when it goes out
// of scope, so a fault reported in between names where it is.
class PlaceScope {
public:
    PlaceScope(ReadContext& ctx, const std::string& step) : ctx_(ctx) { ctx_.Enter(step); }
    ~PlaceScope() { ctx_.Leave(); }
    PlaceScope(const PlaceScope&) = delete;
    PlaceScope& operator=(const PlaceScope&) = delete;

private:
    ReadContext& ctx_;
};

// Reads the members of one JSON object: each key is asked for by name, as required or optional,
// and when the reader closes every member nobody asked for is reported, with the list of the
// keys that were asked for, so the list in the message is the code's own. A value that is not
// an object is reported at once and every ask then finds nothing.
//
//   MemberReader r(v, "a sprite", ctx);
//   const Value* name = r.Required("name", "the sprite's name");
//   const Value* size = r.Optional("size");
//   r.Close();   // "unknown key of a sprite (expected name, size)" for each other key
class MemberReader {
public:
    // `what` and every key asked for must outlive the reader (literals and registered names).
    MemberReader(const Value& v, std::string_view what, ReadContext& ctx);
    // Closes a reader that was not closed.
    ~MemberReader();
    MemberReader(const MemberReader&) = delete;
    MemberReader& operator=(const MemberReader&) = delete;

    bool isObject() const { return isObject_; }
    // The member `key`; nullptr after reporting "missing required key 'KEY' (EXPECTATION)" at
    // the object's place.
    const Value* Required(std::string_view key, std::string_view expectation);
    // The member `key`; nullptr when there is none.
    const Value* Optional(std::string_view key);
    // The optional member `key` read through its codec at its own place; false only when it is
    // there and wrong.
    template <class T>
    bool Read(std::string_view key, T& out);
    // Reports each member nobody asked for, at its place, and says whether there was none.
    // `unknown` replaces the message ("unknown field of Text"); by default it is "unknown key
    // of WHAT (expected ...)". Only the first call reports.
    bool Close(std::string_view unknown = {});
    // Whether every member has been asked for, so that a message for Close need not be made.
    bool AllRead() const;

private:
    bool IsRead(size_t member) const;
    void MarkRead(size_t member);

    std::span<const Value::Member> members_;
    bool isObject_ = false;
    std::string_view what_;
    ReadContext& ctx_;
    // The keys asked for, in order and repeats included: the first few without allocating,
    // since a reader lives for one object of the document.
    static constexpr size_t kInlineKeys = 32;
    struct AskedKey {  // left uninitialised until asked: nothing to clear per reader
        const char* data;
        size_t size;
    };
    AskedKey askedInline_[kInlineKeys];
    size_t askedCount_ = 0;
    std::vector<std::string_view> askedMore_;
    // The members asked for: a bit each for the first 64, the rest in `readMore_`.
    uint64_t readBits_ = 0;
    std::vector<bool> readMore_;
    size_t unread_ = 0;
    bool closed_ = false;
};

// Reads into a member, or reports what was expected.
template <class T, class Enable = void>
struct Codec;

struct FieldInfo {
    std::string name;
    bool required = false;
    std::string expect;  // what the content must give, for messages
    std::function<bool(void* self, const Value&, ReadContext&)> read;
    std::function<Value(const void* self)> write;
};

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
// Codecs: how each field type reads from and writes to a Value.

namespace codec_detail {
bool ReadNumber(const Value& v, double& out, ReadContext& ctx);
bool ReadInt(const Value& v, int64_t& out, ReadContext& ctx);
// Reports a number outside the range of its field ("expected EXPECTED, found 4294967298").
void OutOfRange(const Value& v, const std::string& expected, ReadContext& ctx);
bool ReadFloats(const Value& v, float* out, int count, ReadContext& ctx);
Value WriteFloats(const float* in, int count);
bool ReadRecord(const TypeInfo& type, void* self, const Value& v, ReadContext& ctx);
Value WriteRecord(const TypeInfo& type, const void* self);
bool ReadEnum(const EnumInfo& info, const Value& v, int& out, ReadContext& ctx);
Value WriteEnum(const EnumInfo& info, int value);
bool ReadEventList(const Value& v, EventList& out, ReadContext& ctx);
Value WriteEventList(const EventList& list);
const TypeInfo& RecordOf(std::type_index type);
const EnumInfo& EnumOf(std::type_index type);

// Types with a codec of their own, never read as records.
template <class T>
struct HasOwnCodec : std::false_type {};
template <class T>
struct HasOwnCodec<std::vector<T>> : std::true_type {};
template <class T>
struct HasOwnCodec<Ref<T>> : std::true_type {};
template <class T>
struct HasOwnCodec<std::shared_ptr<T>> : std::true_type {};
}  // namespace codec_detail

template <>
struct Codec<bool> {
    static constexpr const char* expect = "true or false";
    static bool Read(const Value& v, bool& out, ReadContext& ctx) {
        if (!v.IsBool()) {
            ctx.Error(std::string("expected true or false, found ") + v.KindName());
            return false;
        }
        out = v.AsBool();
        return true;
    }
    static Value Write(bool b) { return b; }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr const char* expect = "an integer";
    static bool Read(const Value& v, T& out, ReadContext& ctx) {
        int64_t i = 0;
        if (!codec_detail::ReadInt(v, i, ctx)) return false;
        // Compared as the wider of the two, so a huge unsigned field still takes its range.
        using Wide = std::conditional_t<std::is_signed_v<T>, int64_t, uint64_t>;
        constexpr int64_t lo = int64_t(std::numeric_limits<T>::min());
        constexpr Wide hi = Wide(std::numeric_limits<T>::max());
        if (i < lo || (i >= 0 && Wide(i) > hi)) {
            codec_detail::OutOfRange(
                v, "an integer from " + std::to_string(lo) + " to " + std::to_string(hi), ctx);
            return false;
        }
        out = static_cast<T>(i);
        return true;
    }
    static Value Write(T i) { return int64_t(i); }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr const char* expect = "a number";
    static bool Read(const Value& v, T& out, ReadContext& ctx) {
        double d = 0;
        if (!codec_detail::ReadNumber(v, d, ctx)) return false;
        if (std::abs(d) > double(std::numeric_limits<T>::max())) {
            codec_detail::OutOfRange(v, "a number a float can hold (within 3.4e38)", ctx);
            return false;
        }
        out = static_cast<T>(d);
        return true;
    }
    static Value Write(T d) {
        if constexpr (std::is_same_v<T, float>)
            return Value::FromFloat(d);
        else
            return double(d);
    }
};

template <>
struct Codec<std::string> {
    static constexpr const char* expect = "a string";
    static bool Read(const Value& v, std::string& out, ReadContext& ctx) {
        if (!v.IsString()) {
            ctx.Error(std::string("expected a string, found ") + v.KindName());
            return false;
        }
        out = v.AsString();
        return true;
    }
    static Value Write(const std::string& s) { return s; }
};

template <int N>
struct FloatsCodec {
    template <class V>
    static bool Read(const Value& v, V& out, ReadContext& ctx) {
        float f[N];
        if (!codec_detail::ReadFloats(v, f, N, ctx)) return false;
        for (int i = 0; i < N; ++i) out[i] = f[i];
        return true;
    }
    template <class V>
    static Value Write(const V& in) {
        float f[N];
        for (int i = 0; i < N; ++i) f[i] = in[i];
        return codec_detail::WriteFloats(f, N);
    }
};

template <>
struct Codec<Vector2> : FloatsCodec<2> {
    static constexpr const char* expect = "[x, y]";
};
template <>
struct Codec<Vector3> : FloatsCodec<3> {
    static constexpr const char* expect = "[x, y, z]";
};
template <>
struct Codec<Vector4> : FloatsCodec<4> {
    static constexpr const char* expect = "[x, y, z, w]";
};

template <>
struct Codec<Quaternion> {
    static constexpr const char* expect = "[x, y, z, w]";
    static bool Read(const Value& v, Quaternion& out, ReadContext& ctx) {
        float f[4];
        if (!codec_detail::ReadFloats(v, f, 4, ctx)) return false;
        out = Quaternion(f[3], f[0], f[1], f[2]);
        return true;
    }
    static Value Write(const Quaternion& q) {
        float f[4] = {q.x, q.y, q.z, q.w};
        return codec_detail::WriteFloats(f, 4);
    }
};

template <>
struct Codec<Color> {
    static constexpr const char* expect = "[r, g, b, a]";
    static bool Read(const Value& v, Color& out, ReadContext& ctx);
    static Value Write(const Color& c) {
        float f[4] = {c.r, c.g, c.b, c.a};
        return codec_detail::WriteFloats(f, 4);
    }
};

template <class T>
struct Codec<Ref<T>> {
    static constexpr const char* expect = "a scene path or null";
    static bool Read(const Value& v, Ref<T>& out, ReadContext& ctx) {
        if (v.IsNull()) {
            out.Reset();
            return true;
        }
        if (v.IsHandle()) {  // set at run time
            out = Ref<T>::FromHandle(v.AsHandle());
            return true;
        }
        if (!v.IsString()) {
            ctx.Error(std::string("expected a scene path or null, found ") + v.KindName());
            return false;
        }
        if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>) {
            GameObject* o = ctx.ResolveObject(v.AsString());
            out = Ref<T>(o);
            return o != nullptr;
        } else if constexpr (std::is_same_v<T, Transform>) {
            GameObject* o = ctx.ResolveObject(v.AsString());
            out = o ? Ref<T>(&o->transform()) : Ref<T>();
            return o != nullptr;
        } else {
            Component* c = ctx.ResolveComponent(v.AsString(), TypeOf(typeid(T)));
            out = Ref<T>(static_cast<T*>(c));
            return c != nullptr;
        }
    }
    static Value Write(const Ref<T>& r) {
        if (!r) return nullptr;
        return r.handle();
    }
};

template <class A>
struct Codec<std::shared_ptr<const A>> {
    static constexpr const char* expect = "an asset name, an inline asset or null";
    static constexpr AssetKind Kind() {
        if constexpr (std::is_same_v<A, AudioClip>) return AssetKind::AudioClip;
        if constexpr (std::is_same_v<A, Sprite>) return AssetKind::Sprite;
        if constexpr (std::is_same_v<A, Mesh>) return AssetKind::Mesh;
        if constexpr (std::is_same_v<A, TimelineAsset>) return AssetKind::Timeline;
        return AssetKind::Template;
    }
    static bool Read(const Value& v, std::shared_ptr<const A>& out, ReadContext& ctx) {
        if (v.IsNull()) {
            out.reset();
            return true;
        }
        auto asset = ctx.ResolveAsset(Kind(), v);
        out = std::static_pointer_cast<const A>(asset);
        return asset != nullptr;
    }
    static Value Write(const std::shared_ptr<const A>& a) {
        if (!a) return nullptr;
        return a->name;
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static constexpr const char* expect = "an array";
    static bool Read(const Value& v, std::vector<T>& out, ReadContext& ctx) {
        if (!v.IsArray()) {
            ctx.Error(std::string("expected an array, found ") + v.KindName());
            return false;
        }
        std::vector<T> items(v.AsArray().size());
        bool ok = true;
        for (size_t i = 0; i < items.size(); ++i) {
            PlaceScope at(ctx, "[" + std::to_string(i) + "]");
            ok = Codec<T>::Read(v.AsArray()[i], items[i], ctx) && ok;
        }
        out = std::move(items);
        return ok;
    }
    static Value Write(const std::vector<T>& in) {
        Value::Array a;
        a.reserve(in.size());
        for (const T& item : in) a.push_back(Codec<T>::Write(item));
        return a;
    }
};

template <>
struct Codec<EventList> {
    static constexpr const char* expect = "an event list";
    static bool Read(const Value& v, EventList& out, ReadContext& ctx) {
        return codec_detail::ReadEventList(v, out, ctx);
    }
    static Value Write(const EventList& l) { return codec_detail::WriteEventList(l); }
};

// Registered enumerations, by name.
template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr const char* expect = "an enumeration value";
    static bool Read(const Value& v, E& out, ReadContext& ctx) {
        int i = 0;
        if (!codec_detail::ReadEnum(codec_detail::EnumOf(typeid(E)), v, i, ctx)) return false;
        out = static_cast<E>(i);
        return true;
    }
    static Value Write(E e) {
        return codec_detail::WriteEnum(codec_detail::EnumOf(typeid(E)), int(e));
    }
};

// Registered plain records (aggregates of fields), as JSON objects.
template <class R>
struct Codec<
    R, std::enable_if_t<std::is_class_v<R> && std::is_default_constructible_v<R> &&
                        !std::is_base_of_v<Object, R> && !codec_detail::HasOwnCodec<R>::value>> {
    static constexpr const char* expect = "an object";
    static bool Read(const Value& v, R& out, ReadContext& ctx) {
        return codec_detail::ReadRecord(codec_detail::RecordOf(typeid(R)), &out, v, ctx);
    }
    static Value Write(const R& r) {
        return codec_detail::WriteRecord(codec_detail::RecordOf(typeid(R)), &r);
    }
};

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
        f.expect = Codec<F>::expect;
        f.read = [member](void* self, const Value& v, ReadContext& ctx) {
            return Codec<F>::Read(v, Self(self)->*member, ctx);
        };
        f.write = [member](const void* self) {
            return Codec<F>::Write(Self(const_cast<void*>(self))->*member);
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
        f.expect = Codec<F>::expect;
        f.read = [setter](void* self, const Value& v, ReadContext& ctx) {
            F value{};
            if (!Codec<F>::Read(v, value, ctx)) return false;
            (Self(self)->*setter)(value);
            return true;
        };
        f.write = [getter](const void* self) {
            return Codec<F>::Write((Self(const_cast<void*>(self))->*getter)());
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
            ctx.Error("this value is read-only");
            return false;
        };
        f.write = [getter](const void* self) {
            return Codec<F>::Write((Self(const_cast<void*>(self))->*getter)());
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

template <class T>
bool MemberReader::Read(std::string_view key, T& out) {
    const Value* v = Optional(key);
    if (!v) return true;
    PlaceScope at(ctx_, std::string(key));
    return Codec<T>::Read(*v, out, ctx_);
}
