/*
 * Turns parsed Values into C++ fields and back through one codec per field type, with faults going
 * to a ReadContext that tracks the place in the document. ReadFields walks a registered record and
 * hands each member to its field's codec, which may come back here for nested records, lists,
 * enumerations, references or event lists. Records, lists and event lists carry on past a bad
 * item, so one pass can report several faults. MemberReader remembers which members were asked
 * for, so that Close can report the rest. SetField runs the same codecs on values made at run
 * time.
 */
#include "platform/detail/ContentReading.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {
// GameObject.SetActive is callable from content like any registered method.
const MethodInfo& SetActiveMethod() {
    // A function-local static is built on the first call and keeps its address for the rest of the
    // program, which matters because each EventCall for SetActive stores a pointer to it.
    static const MethodInfo m = [] {
        MethodInfo info;
        info.name = "SetActive";
        info.arg = ArgKind::Bool;
        // The cast holds only if `self` really is a GameObject. ReadEventList keeps to that: it
        // pairs this method with a target from ResolveObject, never with a component.
        info.call = [](Object* self, const Value& a) {
            static_cast<GameObject*>(self)->SetActive(a.AsBool());
        };
        return info;
    }();
    return m;
}

// Checks the kind of an event's argument before any path in it is resolved, so an Object argument
// is still a string here, or null for no object. Int is stricter than ReadInt: it takes IsInt
// alone, with no fallback for a float that happens to be whole. A missing argument arrives as an
// empty Value and suits None.
bool ArgMatches(ArgKind kind, const Value& arg) {
    switch (kind) {
        case ArgKind::None:
            return arg.IsNull();
        case ArgKind::Int:
            return arg.IsInt();
        case ArgKind::Float:
            return arg.IsNumber();
        case ArgKind::Bool:
            return arg.IsBool();
        case ArgKind::String:
            return arg.IsString();
        case ArgKind::Object:
            return arg.IsString() || arg.IsNull();
    }
    return false;
}

// Each phrase completes the message "Type.Method takes ..., found ..." in ReadEventList, so it
// needs its own article.
const char* ArgName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "no argument";
        case ArgKind::Int:
            return "an integer argument";
        case ArgKind::Float:
            return "a number argument";
        case ArgKind::Bool:
            return "a true/false argument";
        case ArgKind::String:
            return "a string argument";
        case ArgKind::Object:
            return "a scene path argument";
    }
    return "";
}

bool ReadNumber(const Value& v, double& out, ReadContext& ctx) {
    if (!v.IsNumber()) {
        ctx.Error(std::string("expected a number, found ") + v.KindName());
        return false;
    }
    out = v.AsNumber();
    return true;
}

// Takes a float as well when it has no fractional part: 3.0 gives 3, while 3.5 is refused. `out`
// is left alone on failure.
bool ReadInt(const Value& v, int64_t& out, ReadContext& ctx) {
    if (v.IsInt()) {
        out = v.AsInt();
        return true;
    }
    // The 9e15 limit lies just under 2^53 (about 9.007e15), below which a double holds each whole
    // number exactly, and it keeps the cast inside int64_t. NaN fails the floor comparison because
    // it equals nothing, and infinity passes that but fails the limit.
    if (v.IsNumber() && std::floor(v.AsNumber()) == v.AsNumber() && std::abs(v.AsNumber()) < 9e15) {
        out = int64_t(v.AsNumber());
        return true;
    }
    ctx.Error(std::string("expected an integer, found ") + v.KindName());
    return false;
}

// Shows the value itself, where the other messages show its kind: here the kind was right and only
// the size was wrong.
void OutOfRange(const Value& v, const std::string& expected, ReadContext& ctx) {
    ctx.Error("expected " + expected + ", found " + v.ToText());
}

// Fills `out` from an array of exactly `count` numbers. It stops at the first bad element, by
// which time earlier ones are already written, so callers pass a local array and copy it to the
// field only on success.
bool ReadFloats(const Value& v, float* out, int count, ReadContext& ctx) {
    if (!v.IsArray() || int(v.AsArray().size()) != count) {
        ctx.Error("expected an array of " + std::to_string(count) + " numbers, found " +
                  (v.IsArray() ? "an array of " + std::to_string(v.AsArray().size())
                               : std::string(v.KindName())));
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const Value& e = v.AsArray()[i];
        // The size is compared as a double, before narrowing, because converting a double beyond
        // float's range is undefined. 1e39 is refused here, and so is NaN, for which the
        // comparison is false.
        const bool fits =
            e.IsNumber() && std::abs(e.AsNumber()) <= double(std::numeric_limits<float>::max());
        if (!fits) {
            PlaceScope at(ctx, "[" + std::to_string(i) + "]");
            if (e.IsNumber())
                OutOfRange(e, "a number a float can hold (within 3.4e38)", ctx);
            else
                ctx.Error(std::string("expected a number, found ") + e.KindName());
            return false;
        }
        out[i] = float(e.AsNumber());
    }
    return true;
}

Value WriteFloats(const float* in, int count) {
    Value::Array a;
    for (int i = 0; i < count; ++i) a.push_back(Value::FromFloat(in[i]));
    return a;
}

// An unregistered type throws instead of going to a ReadContext: the type comes from the C++ code,
// so no change to the content could cure it. EnumOf does the same for enumerations.
const TypeInfo& RecordOf(std::type_index type) {
    const TypeInfo* t = Registry::Get().FindType(type);
    if (!t) throw std::logic_error(std::string("record type not registered: ") + type.name());
    return *t;
}

const EnumInfo& EnumOf(std::type_index type) {
    const EnumInfo* e = Registry::Get().FindEnum(type);
    if (!e) throw std::logic_error(std::string("enumeration not registered: ") + type.name());
    return *e;
}

// Fills the record at `self` from an object, the type's own fields first and then those of each
// base. A missing optional field keeps the value it already had. Reading goes on after a fault, so
// the record may be partly filled when this returns false.
bool ReadFields(const TypeInfo& type, void* self, const Value& v, ReadContext& ctx) {
    if (!v.IsObject()) {
        ctx.Error("expected an object (" + type.name + "), found " + v.KindName());
        return false;
    }
    MemberReader r(v, type.name, ctx);
    bool ok = true;
    for (const TypeInfo* t = &type; t; t = t->base)
        for (const FieldInfo& f : t->fields) {
            // FindField gives the field that wins for this name. If a type and its base both
            // register "speed", the base's entry is a different FieldInfo and is skipped, so the
            // member is read once, into the subclass's field.
            if (type.FindField(f.name) != &f) continue;  // shadowed by a subclass's field
            const Value* member = r.Optional(f.name);
            if (!member) {
                if (f.required) {
                    ctx.Error("missing required field '" + f.name + "' (" + std::string(f.expect) +
                              ")");
                    ok = false;
                }
                continue;
            }
            PlaceScope at(ctx, f.name);
            // The read stands left of &&, so it runs even when an earlier field has failed. With
            // `ok && f.read(...)` the first fault would hide the later ones.
            ok = f.read(self, *member, ctx) && ok;
        }
    // AllRead saves building the message for the common object with no unknown members. The
    // reader's destructor still calls Close, which then finds nothing to report.
    if (!r.AllRead()) ok = r.Close("unknown field of " + type.name) && ok;
    return ok;
}

Value WriteFields(const TypeInfo& type, const void* self) {
    Value::Members m;
    for (const FieldInfo& f : type.fields) m.emplace_back(f.name, f.write(self));
    return m;
}

// Names must match exactly, case included. On a fault the message lists what was expected and
// `out` keeps its value.
bool ReadEnumName(const EnumInfo& info, const Value& v, int& out, ReadContext& ctx) {
    if (v.IsString())
        for (const auto& [name, value] : info.values)
            if (name == v.AsString()) {
                out = value;
                return true;
            }
    ctx.Error("expected " + info.Expect() + " (" + info.name + "), found " +
              (v.IsString() ? "\"" + std::string(v.AsString()) + "\"" : std::string(v.KindName())));
    return false;
}

// The first name registered for a value wins if several share it. A value without a name is
// written as its number, so it isn't lost.
Value WriteEnumName(const EnumInfo& info, int value) {
    for (const auto& [name, v] : info.values)
        if (v == value) return name;
    return int64_t(value);
}

// Builds the calls in a local vector and resolves targets, methods and object arguments as it
// goes. A value that is not an array leaves `out` untouched. Otherwise `out` is replaced by the
// entries that were good, even when the result is false because others were not.
bool ReadEventList(const Value& v, EventList& out, ReadContext& ctx) {
    if (!v.IsArray()) {
        ctx.Error(
            std::string("expected an event list ([{\"target\", \"call\", \"arg\"}]), found ") +
            v.KindName());
        return false;
    }
    std::vector<EventCall> calls;
    bool ok = true;
    for (size_t i = 0; i < v.AsArray().size(); ++i) {
        const Value& e = v.AsArray()[i];
        PlaceScope entry(ctx, "[" + std::to_string(i) + "]");
        if (!e.IsObject()) {
            ctx.Error(std::string("expected an object with target and call, found ") +
                      e.KindName());
            ok = false;
            continue;
        }
        MemberReader r(e, "an event", ctx);
        const Value* target = r.Optional("target");
        const Value* call = r.Optional("call");
        // Asking for "arg" twice is harmless: MarkRead counts a member once and Close lists a
        // repeated key once.
        Value arg = r.Optional("arg") ? *r.Optional("arg") : Value{};
        // Closed by hand here because the result decides whether the entry is good. Unknown keys
        // are reported before the checks on target and call, so one entry can show all of these
        // faults together.
        bool good = r.Close();
        if (!target || !target->IsString()) {
            ctx.Error("missing \"target\": a scene path");
            good = false;
        }
        if (!call || !call->IsString() || call->AsString().find('.') == std::string::npos) {
            ctx.Error("missing \"call\": \"Type.Method\"");
            good = false;
        }
        if (!good) {
            ok = false;
            continue;
        }
        // Splits at the first dot: "Door.Open" gives type "Door" and method "Open", while "A.B.C"
        // gives "A" and "B.C". The check above made sure that there is a dot, so the find can't
        // return npos here.
        const std::string text(call->AsString());
        std::string typeName = text.substr(0, text.find('.'));
        std::string methodName = text.substr(text.find('.') + 1);
        EventCall c;
        // GameObject is handled apart from the component types, with SetActive as its single
        // method. Its target is the object itself, where the other branch looks for a component on
        // the target.
        if (typeName == "GameObject") {
            c.method = &SetActiveMethod();
            if (methodName != "SetActive") {
                PlaceScope at(ctx, "call");
                ctx.Error("GameObject has no method '" + methodName + "' (only SetActive)");
                good = false;
            } else {
                PlaceScope at(ctx, "target");
                GameObject* o = ctx.ResolveObject(target->AsString());
                c.target = Ref<Object>(o);
                good = o != nullptr;
            }
        } else {
            const TypeInfo* type = Registry::Get().FindType(typeName);
            if (!type || !type->isComponent) {
                PlaceScope at(ctx, "call");
                ctx.Error("unknown component type '" + typeName + "'");
                // The assignment inside the condition is intended: it stores the method and tests
                // it for null in one go, and the isRoutine test after it relies on the pointer
                // being set. A routine is accepted only on a type that is a Behaviour, and is
                // otherwise reported as if it did not exist.
                good = false;
            } else if (!(c.method = type->FindMethod(methodName)) ||
                       (c.method->isRoutine && !type->IsA(TypeOf(typeid(Behaviour))))) {
                PlaceScope at(ctx, "call");
                ctx.Error(type->name + " has no method '" + methodName + "'");
                good = false;
            } else {
                PlaceScope at(ctx, "target");
                Component* comp = ctx.ResolveComponent(target->AsString(), *type);
                c.target = Ref<Object>(comp);
                good = comp != nullptr;
            }
        }
        // From here on each check runs only while `good` holds, which guarantees a method and a
        // resolved target. This one comes before ArgMatches, which compares a single argument and
        // could not describe a method that takes two.
        if (good && c.method->args.size() > 1) {
            PlaceScope at(ctx, "call");
            ctx.Error(text + " takes " + std::to_string(c.method->args.size()) +
                      " arguments; an event passes one at most");
            good = false;
        }
        if (good && !ArgMatches(c.method->arg, arg)) {
            PlaceScope at(ctx, "arg");
            ctx.Error(text + " takes " + ArgName(c.method->arg) + ", found " + arg.KindName());
            good = false;
        }
        // Swaps the scene path for the object's handle, so the stored call needs no path lookup
        // later. A null argument skips this and stays null.
        if (good && c.method->arg == ArgKind::Object && arg.IsString()) {
            PlaceScope at(ctx, "arg");
            GameObject* o = ctx.ResolveObject(arg.AsString());
            good = o != nullptr;
            arg = o ? Value(o->handle()) : Value{};
        }
        c.arg = std::move(arg);
        if (good) calls.push_back(std::move(c));
        ok = ok && good;
    }
    out.calls = std::move(calls);
    return ok;
}

Value WriteEventList(const EventList& list) {
    Value::Array a;
    for (const EventCall& c : list.calls) {
        Value::Members m;
        m.emplace_back("target", c.target ? Value(c.target.handle()) : Value{});
        // SetActiveMethod sets no owner, so a method without one is written under "GameObject",
        // the name ReadEventList looks for.
        std::string owner = c.method && c.method->owner ? c.method->owner->name : "GameObject";
        m.emplace_back("call", owner + "." + (c.method ? c.method->name : ""));
        if (!c.arg.IsNull()) m.emplace_back("arg", c.arg);
        a.push_back(std::move(m));
    }
    return a;
}

// Three numbers mean an opaque colour: [1, 0, 0] becomes {1, 0, 0, 1}. Any other length goes to
// the four-number read, whose message then asks for four.
bool ReadColor(const Value& v, Color& out, ReadContext& ctx) {
    if (v.IsArray() && v.AsArray().size() == 3) {
        float f[3];
        if (!ReadFloats(v, f, 3, ctx)) return false;
        out = {f[0], f[1], f[2], 1};
        return true;
    }
    float f[4];
    if (!ReadFloats(v, f, 4, ctx)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

// Reads a value made at run time: nothing to look up, and the last fault kept.
class RunTimeContext final : public ReadContext {
public:
    // With no scene to search, a path string finds nothing, so at run time ReadRef accepts a
    // reference only as null or as a handle.
    GameObject* ResolveObject(std::string_view) override { return nullptr; }
    Component* ResolveComponent(std::string_view, const TypeInfo&) override { return nullptr; }
    std::shared_ptr<const void> ResolveAsset(AssetKind, const Value&) override { return {}; }
    void Error(const std::string& message) override { error = message; }
    // Places are dropped, so the message SetField passes on holds the fault alone, without a key
    // or index.
    void Enter(const std::string&) override {}
    void Leave() override {}
    std::string error;
};

// Builds the codec for a type whose N components can be reached with operator[]. Reading goes
// through a local array, so a fault in the last component leaves the whole field as it was.
template <int N, class V>
constexpr FieldCodec FloatsCodec(const char* expect) {
    return {expect,
            [](void* field, const Value& v, ReadContext& ctx) {
                float f[N];
                if (!ReadFloats(v, f, N, ctx)) return false;
                V& out = *static_cast<V*>(field);
                for (int i = 0; i < N; ++i) out[i] = f[i];
                return true;
            },
            [](const void* field) {
                const V& in = *static_cast<const V*>(field);
                float f[N];
                for (int i = 0; i < N; ++i) f[i] = in[i];
                return WriteFloats(f, N);
            }};
}
}  // namespace

// For a value that is not an object, setting `closed_` keeps Close and the destructor from
// reporting again. With 70 members, the first 64 use `readBits_` and `readMore_` gets 6 entries.
MemberReader::MemberReader(const Value& v, std::string_view what, ReadContext& ctx)
    : what_(what), ctx_(ctx) {
    if (!v.IsObject()) {
        ctx_.Error("expected " + std::string(what_) + " (an object), found " + v.KindName());
        closed_ = true;
        return;
    }
    members_ = v.AsObject();
    isObject_ = true;
    unread_ = members_.size();
    if (unread_ > 64) readMore_.assign(unread_ - 64, false);
}

// Close enters member keys below the context's current place, so the reader must be destroyed, or
// closed earlier, while the context is still at this object.
MemberReader::~MemberReader() {
    Close();
}

bool MemberReader::IsRead(size_t member) const {
    return member < 64 ? (readBits_ >> member & 1) != 0 : bool(readMore_[member - 64]);
}

// `unread_` must drop once per member however often its key is asked for. Without the early return
// a repeated ask would bring it to zero too soon, and Close would miss unknown members.
void MemberReader::MarkRead(size_t member) {
    if (IsRead(member)) return;
    if (member < 64)
        readBits_ |= uint64_t{1} << member;
    else
        readMore_[member - 64] = true;
    --unread_;
}

// Records the key even if the member is absent, because Close lists the keys that were asked for,
// not those found. Only a view is stored, so the key's text must outlive the reader.
const Value* MemberReader::Optional(std::string_view key) {
    if (askedCount_ < kInlineKeys)
        askedInline_[askedCount_++] = {key.data(), key.size()};
    else
        askedMore_.push_back(key);
    if (!isObject_) return nullptr;
    const Value* found = nullptr;
    // A key given twice is the JSON reader's fault to report; both copies count as read.
    for (size_t i = 0; i < members_.size(); ++i) {
        const std::string_view name = members_[i].first;
        // Most keys differ in length or first letter; only the rest need a full compare.
        if (name.size() != key.size() || (!key.empty() && name[0] != key[0]) || name != key)
            continue;
        MarkRead(i);
        // The first copy gives the value, but the loop runs on to mark later ones: {"a": 1, "a":
        // 2} returns 1 and leaves neither for Close to report.
        if (!found) found = &members_[i].second;
    }
    return found;
}

const Value* MemberReader::Required(std::string_view key, std::string_view expectation) {
    const Value* v = Optional(key);
    // When the value was not an object the constructor has already said so, and a missing-key
    // message for each required key would only repeat it.
    if (!v && isObject_)
        ctx_.Error("missing required key '" + std::string(key) + "' (" + std::string(expectation) +
                   ")");
    return v;
}

// The result counts on the first call only: a later call returns true even if the first one found
// unknown members.
bool MemberReader::Close(std::string_view unknown) {
    if (closed_) return true;
    closed_ = true;
    if (unread_ == 0) return true;
    std::string message(unknown);
    if (message.empty()) {
        std::vector<std::string_view> asked;
        for (size_t i = 0; i < askedCount_; ++i)
            asked.emplace_back(askedInline_[i].data, askedInline_[i].size);
        asked.insert(asked.end(), askedMore_.begin(), askedMore_.end());
        std::string list;
        // Keeps a key only where it first occurs: asks for target, call, arg, arg give "target,
        // call, arg". The search covers just the part before i, and reaching its end means the key
        // is new.
        for (size_t i = 0; i < asked.size(); ++i)
            if (std::find(asked.begin(), asked.begin() + std::ptrdiff_t(i), asked[i]) ==
                asked.begin() + std::ptrdiff_t(i))
                list += (list.empty() ? "" : ", ") + std::string(asked[i]);
        message = "unknown key of " + std::string(what_) + " (expected " + list + ")";
    }
    for (size_t i = 0; i < members_.size(); ++i) {
        if (IsRead(i)) continue;
        PlaceScope at(ctx_, std::string(members_[i].first));
        ctx_.Error(message);
    }
    return false;
}

bool MemberReader::AllRead() const {
    return unread_ == 0;
}

// Sets one field outside any document. `why` may be null, and is written only on failure.
bool SetField(const FieldInfo& field, void* self, const Value& v, std::string* why) {
    RunTimeContext ctx;
    const bool ok = field.read(self, v, ctx);
    if (!ok && why != nullptr) *why = ctx.error;
    return ok;
}

namespace codec_detail {

// `hi` is unsigned so that the full range of uint64_t can be named. The `i >= 0` test must come
// before the cast: with limits -128 to 127, a valid -5 would otherwise turn into a huge unsigned
// number and be refused.
bool ReadInteger(const Value& v, int64_t lo, uint64_t hi, int64_t& out, ReadContext& ctx) {
    int64_t i = 0;
    if (!ReadInt(v, i, ctx)) return false;
    if (i < lo || (i >= 0 && uint64_t(i) > hi)) {
        OutOfRange(v, "an integer from " + std::to_string(lo) + " to " + std::to_string(hi), ctx);
        return false;
    }
    out = i;
    return true;
}

bool ReadReal(const Value& v, double max, double& out, ReadContext& ctx) {
    double d = 0;
    if (!ReadNumber(v, d, ctx)) return false;
    if (std::abs(d) > max) {
        OutOfRange(v, "a number a float can hold (within 3.4e38)", ctx);
        return false;
    }
    out = d;
    return true;
}

bool ReadEnum(std::type_index type, const Value& v, int& out, ReadContext& ctx) {
    return ReadEnumName(EnumOf(type), v, out, ctx);
}

Value WriteEnum(std::type_index type, int value) {
    return WriteEnumName(EnumOf(type), value);
}

bool ReadRecord(std::type_index type, void* self, const Value& v, ReadContext& ctx) {
    return ReadFields(RecordOf(type), self, v, ctx);
}

Value WriteRecord(std::type_index type, const void* self) {
    return WriteFields(RecordOf(type), self);
}

bool RefuseRead(ReadContext& ctx) {
    ctx.Error("this value is read-only");
    return false;
}

// Gives a handle for null, a handle or a scene path. `type` matters only for a Component target;
// for a Transform the object is found first and its transform taken. A path that finds nothing
// clears `out` and returns false.
bool ReadRef(const Value& v, RefTarget target, std::type_index type, HandleValue& out,
             ReadContext& ctx) {
    if (v.IsNull()) {
        out = {};
        return true;
    }
    if (v.IsHandle()) {  // set at run time
        out = v.AsHandle();
        return true;
    }
    if (!v.IsString()) {
        ctx.Error(std::string("expected a scene path or null, found ") + v.KindName());
        return false;
    }
    Object* found = nullptr;
    if (target == RefTarget::Component) {
        found = ctx.ResolveComponent(v.AsString(), TypeOf(type));
    } else if (GameObject* o = ctx.ResolveObject(v.AsString())) {
        found = target == RefTarget::Transform ? static_cast<Object*>(&o->transform()) : o;
    }
    out = found != nullptr ? found->handle() : HandleValue{};
    return found != nullptr;
}

// Null is a valid value that clears the asset. After a failed lookup `out` is empty too, not the
// asset it held before.
bool ReadAsset(AssetKind kind, const Value& v, std::shared_ptr<const void>& out, ReadContext& ctx) {
    if (v.IsNull()) {
        out.reset();
        return true;
    }
    out = ctx.ResolveAsset(kind, v);
    return out != nullptr;
}

// Works on any list type through two callbacks: `reset` gets the item count first, then `read` is
// called for indices 0 to count - 1, so `reset` has to make those indices usable. The old contents
// are gone even if an item then fails, and the remaining items are still read.
bool ReadList(const Value& v, void* list, void (*reset)(void* list, size_t count),
              bool (*read)(void* list, size_t i, const Value& item, ReadContext& ctx),
              ReadContext& ctx) {
    if (!v.IsArray()) {
        ctx.Error(std::string("expected an array, found ") + v.KindName());
        return false;
    }
    const std::span<const Value> items = v.AsArray();
    reset(list, items.size());
    bool ok = true;
    for (size_t i = 0; i < items.size(); ++i) {
        PlaceScope at(ctx, "[" + std::to_string(i) + "]");
        ok = read(list, i, items[i], ctx) && ok;
    }
    return ok;
}

}  // namespace codec_detail

template <>
const FieldCodec& CodecOf<bool>() {
    // The codec is static, so the reference returned stays valid for the whole program; the other
    // CodecOf specialisations here do the same.
    static constexpr FieldCodec codec{
        "true or false",
        [](void* field, const Value& v, ReadContext& ctx) {
            if (!v.IsBool()) {
                ctx.Error(std::string("expected true or false, found ") + v.KindName());
                return false;
            }
            *static_cast<bool*>(field) = v.AsBool();
            return true;
        },
        [](const void* field) { return Value(*static_cast<const bool*>(field)); }};
    return codec;
}

template <>
const FieldCodec& CodecOf<std::string>() {
    static constexpr FieldCodec codec{
        "a string",
        [](void* field, const Value& v, ReadContext& ctx) {
            if (!v.IsString()) {
                ctx.Error(std::string("expected a string, found ") + v.KindName());
                return false;
            }
            *static_cast<std::string*>(field) = v.AsString();
            return true;
        },
        [](const void* field) { return Value(*static_cast<const std::string*>(field)); }};
    return codec;
}

template <>
const FieldCodec& CodecOf<Vector2>() {
    static constexpr FieldCodec codec = FloatsCodec<2, Vector2>("[x, y]");
    return codec;
}

template <>
const FieldCodec& CodecOf<Vector3>() {
    static constexpr FieldCodec codec = FloatsCodec<3, Vector3>("[x, y, z]");
    return codec;
}

template <>
const FieldCodec& CodecOf<Vector4>() {
    static constexpr FieldCodec codec = FloatsCodec<4, Vector4>("[x, y, z, w]");
    return codec;
}

template <>
const FieldCodec& CodecOf<Quaternion>() {
    static constexpr FieldCodec codec{
        "[x, y, z, w]",
        [](void* field, const Value& v, ReadContext& ctx) {
            // Content puts w last but the constructor takes it first, hence f[3] in front: [0, 0,
            // 0, 1] becomes Quaternion(1, 0, 0, 0), the identity. The write below restores the
            // content's order.
            float f[4];
            if (!ReadFloats(v, f, 4, ctx)) return false;
            *static_cast<Quaternion*>(field) = Quaternion(f[3], f[0], f[1], f[2]);
            return true;
        },
        [](const void* field) {
            const Quaternion& q = *static_cast<const Quaternion*>(field);
            float f[4] = {q.x, q.y, q.z, q.w};
            return WriteFloats(f, 4);
        }};
    return codec;
}

template <>
const FieldCodec& CodecOf<Color>() {
    static constexpr FieldCodec codec{"[r, g, b, a]",
                                      [](void* field, const Value& v, ReadContext& ctx) {
                                          return ReadColor(v, *static_cast<Color*>(field), ctx);
                                      },
                                      [](const void* field) {
                                          const Color& c = *static_cast<const Color*>(field);
                                          // Alpha is always written, so a colour read from three
                                          // numbers comes back as four.
                                          float f[4] = {c.r, c.g, c.b, c.a};
                                          return WriteFloats(f, 4);
                                      }};
    return codec;
}

template <>
const FieldCodec& CodecOf<EventList>() {
    static constexpr FieldCodec codec{
        "an event list",
        [](void* field, const Value& v, ReadContext& ctx) {
            return ReadEventList(v, *static_cast<EventList*>(field), ctx);
        },
        [](const void* field) { return WriteEventList(*static_cast<const EventList*>(field)); }};
    return codec;
}
