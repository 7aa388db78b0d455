#include "platform/Registry.h"

#include <algorithm>
#include <cmath>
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

void Registry::ResetStatics() const {
    for (const auto& reset : statics_) reset();
}

const TypeInfo& TypeOf(std::type_index type) {
    const TypeInfo* t = Registry::Get().FindType(type);
    if (!t) throw std::logic_error(std::string("type not registered: ") + type.name());
    return *t;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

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

std::string EnumInfo::Expect() const {
    std::string s = "one of";
    for (size_t i = 0; i < values.size(); ++i) s += (i ? ", " : " ") + values[i].first;
    return s;
}

// --- event lists ---------------------------------------------------------------------------

namespace {
// GameObject.SetActive is callable from content like any registered method.
const MethodInfo& SetActiveMethod() {
    static const MethodInfo m = [] {
        MethodInfo info;
        info.name = "SetActive";
        info.arg = ArgKind::Bool;
        info.call = [](Object* self, const Value& a) {
            static_cast<GameObject*>(self)->SetActive(a.AsBool());
        };
        return info;
    }();
    return m;
}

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
}  // namespace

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

MemberReader::~MemberReader() {
    Close();
}

bool MemberReader::IsRead(size_t member) const {
    return member < 64 ? (readBits_ >> member & 1) != 0 : bool(readMore_[member - 64]);
}

void MemberReader::MarkRead(size_t member) {
    if (IsRead(member)) return;
    if (member < 64)
        readBits_ |= uint64_t{1} << member;
    else
        readMore_[member - 64] = true;
    --unread_;
}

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
        if (!found) found = &members_[i].second;
    }
    return found;
}

const Value* MemberReader::Required(std::string_view key, std::string_view expectation) {
    const Value* v = Optional(key);
    if (!v && isObject_)
        ctx_.Error("missing required key '" + std::string(key) + "' (" + std::string(expectation) +
                   ")");
    return v;
}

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

std::string EventList::FirstCall() const {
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
    RunningFlag::Hold hold(running_);
    // A copy: a listener may rebind the list it was called from.
    std::vector<EventCall> now = calls;
    for (const EventCall& c : now) {
        Object* target = c.target.Get();
        if (target == nullptr || c.method == nullptr) continue;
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

namespace codec_detail {

bool ReadNumber(const Value& v, double& out, ReadContext& ctx) {
    if (!v.IsNumber()) {
        ctx.Error(std::string("expected a number, found ") + v.KindName());
        return false;
    }
    out = v.AsNumber();
    return true;
}

bool ReadInt(const Value& v, int64_t& out, ReadContext& ctx) {
    if (v.IsInt()) {
        out = v.AsInt();
        return true;
    }
    if (v.IsNumber() && std::floor(v.AsNumber()) == v.AsNumber() && std::abs(v.AsNumber()) < 9e15) {
        out = int64_t(v.AsNumber());
        return true;
    }
    ctx.Error(std::string("expected an integer, found ") + v.KindName());
    return false;
}

void OutOfRange(const Value& v, const std::string& expected, ReadContext& ctx) {
    ctx.Error("expected " + expected + ", found " + v.ToText());
}

bool ReadFloats(const Value& v, float* out, int count, ReadContext& ctx) {
    if (!v.IsArray() || int(v.AsArray().size()) != count) {
        ctx.Error("expected an array of " + std::to_string(count) + " numbers, found " +
                  (v.IsArray() ? "an array of " + std::to_string(v.AsArray().size())
                               : std::string(v.KindName())));
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const Value& e = v.AsArray()[i];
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

bool ReadRecord(const TypeInfo& type, void* self, const Value& v, ReadContext& ctx) {
    if (!v.IsObject()) {
        ctx.Error("expected an object (" + type.name + "), found " + v.KindName());
        return false;
    }
    MemberReader r(v, type.name, ctx);
    bool ok = true;
    for (const TypeInfo* t = &type; t; t = t->base)
        for (const FieldInfo& f : t->fields) {
            if (type.FindField(f.name) != &f) continue;  // shadowed by a subclass's field
            const Value* member = r.Optional(f.name);
            if (!member) {
                if (f.required) {
                    ctx.Error("missing required field '" + f.name + "' (" + f.expect + ")");
                    ok = false;
                }
                continue;
            }
            PlaceScope at(ctx, f.name);
            ok = f.read(self, *member, ctx) && ok;
        }
    if (!r.AllRead()) ok = r.Close("unknown field of " + type.name) && ok;
    return ok;
}

Value WriteRecord(const TypeInfo& type, const void* self) {
    Value::Members m;
    for (const FieldInfo& f : type.fields) m.emplace_back(f.name, f.write(self));
    return m;
}

bool ReadEnum(const EnumInfo& info, const Value& v, int& out, ReadContext& ctx) {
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

Value WriteEnum(const EnumInfo& info, int value) {
    for (const auto& [name, v] : info.values)
        if (v == value) return name;
    return int64_t(value);
}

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
        Value arg = r.Optional("arg") ? *r.Optional("arg") : Value{};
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
        const std::string text(call->AsString());
        std::string typeName = text.substr(0, text.find('.'));
        std::string methodName = text.substr(text.find('.') + 1);
        EventCall c;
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
        std::string owner = c.method && c.method->owner ? c.method->owner->name : "GameObject";
        m.emplace_back("call", owner + "." + (c.method ? c.method->name : ""));
        if (!c.arg.IsNull()) m.emplace_back("arg", c.arg);
        a.push_back(std::move(m));
    }
    return a;
}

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

}  // namespace codec_detail

bool Codec<Color>::Read(const Value& v, Color& out, ReadContext& ctx) {
    if (v.IsArray() && v.AsArray().size() == 3) {
        float f[3];
        if (!codec_detail::ReadFloats(v, f, 3, ctx)) return false;
        out = {f[0], f[1], f[2], 1};
        return true;
    }
    float f[4];
    if (!codec_detail::ReadFloats(v, f, 4, ctx)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}
