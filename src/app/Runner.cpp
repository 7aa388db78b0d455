/*
 * Runs scenario scripts against a live game world, line by line. The runner reads each script
 * within a size limit, builds a new World for it and hands both to a Script, which splits a line
 * into words, finds the command in a table and calls its handler; words not in the table go to the
 * host, if there is one. A handler reports a bad line by throwing, which stops the script, whereas
 * a failed expect is only noted and the script goes on. ScriptSession keeps one World and Script
 * alive so that a caller can feed in single lines.
 */
#include "app/Runner.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/ostream_sink.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <ostream>
#include <sstream>

#include "app/Logging.h"
#include "app/Registrations.h"
#include "app/ScriptLine.h"
#include "engine/Content.h"
#include "engine/Pointer.h"
#include "engine/PrefStore.h"
#include "engine/UiLayout.h"
#include "engine/World.h"
#include "engine/content/FileContext.h"
#include "engine/simulated/Services.h"
#include "platform/Animation.h"
#include "platform/Input.h"
#include "platform/Registry.h"
#include "platform/UI.h"
#include "platform/detail/ContentReading.h"
#include "player/BoundKeys.h"
#include "player/PlayerSettings.h"

namespace {

// The longest error message printed in full.
constexpr size_t kLongestMessage = 1000;

// References become the paths of what they name, so values print and compare as text.
Value Presentable(const Value& v) {
    // A handle to an object or to a component gives the object's path, so two components on one
    // object read the same. A handle that resolves to neither gives null.
    if (v.IsHandle()) {
        Object* o = ResolveHandle(v.AsHandle());
        if (auto* g = dynamic_cast<GameObject*>(o)) return g->Path();
        if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject().Path();
        return nullptr;
    }
    // Arrays and objects are rebuilt piece by piece, since a reference may sit at any depth. The
    // order of elements and members is kept.
    if (v.IsArray()) {
        Value::Array a;
        for (const Value& e : v.AsArray()) a.push_back(Presentable(e));
        return a;
    }
    if (v.IsObject()) {
        Value::Members m;
        for (const auto& [k, e] : v.AsObject()) m.emplace_back(k, Presentable(e));
        return m;
    }
    return v;
}

// --- setting fields ------------------------------------------------------------------------

// Resolves what a `set` value names in the running world and collects the faults of reading it.
class SetContext : public ReadContext {
public:
    explicit SetContext(World& world) : world_(world) {}

    GameObject* ResolveObject(std::string_view path) override {
        // A failed lookup is recorded and null returned instead of an exception, so reading can go
        // on and Set can report several faults in one message.
        std::string why;
        GameObject* o = world_.FindByPath(path, &why);
        if (!o) Error("no object at " + Quoted(path) + ": " + why);
        return o;
    }
    Component* ResolveComponent(std::string_view path, const TypeInfo& type) override {
        return ResolveComponentPath(*this, path, type);
    }
    std::shared_ptr<const void> ResolveAsset(AssetKind kind, const Value& v) override {
        if (!v.IsString()) {
            Error(std::string("expected an asset name, found ") + v.KindName());
            return {};
        }
        std::string why;
        auto asset = world_.content().FindAsset(kind, v.AsString(), &why);
        if (!asset) Error(why);
        return asset;
    }
    void Error(const std::string& message) override {
        std::string place;
        // Joins the steps with dots, except before an index: the steps `items`, `[2]` and `name`
        // give `items[2].name`. With no step entered, the message stands alone.
        for (const std::string& s : steps_) place += (place.empty() || s[0] == '[' ? "" : ".") + s;
        errors.push_back(place.empty() ? message : place + ": " + message);
    }
    // Enter and Leave must come in pairs: Leave pops the last step without a check, and Error
    // reports whatever steps are on the stack at that moment.
    void Enter(const std::string& step) override { steps_.push_back(step); }
    void Leave() override { steps_.pop_back(); }

    std::vector<std::string> errors;

private:
    World& world_;
    std::vector<std::string> steps_;
};

// --- scripts -------------------------------------------------------------------------------

class Script {
public:
    // Keeps the world and the stream by reference and the host as a plain pointer, so all of them
    // must outlive the script.
    Script(World& world, std::ostream& out, std::string file, const RunOptions& options)
        : world_(world),
          out_(out),
          file_(std::move(file)),
          host_(options.host),
          size_{float(options.width), float(options.height)} {}

    int Run(std::string_view text) {
        size_t start = 0;
        // The last line needs no newline: find then gives npos, and the huge count that results is
        // cut by substr to the end of the text. Text that does end in a newline yields one more,
        // empty line.
        while (start <= text.size()) {
            size_t newline = text.find('\n', start);
            // An error ends the run at once and outweighs expects that failed earlier. Failed
            // expects alone are reported after the last line.
            if (!RunLine(text.substr(start, newline - start))) return kRunError;
            if (newline == std::string_view::npos) break;
            start = newline + 1;
        }
        return failed_ ? kRunExpectFailed : kRunPassed;
    }

    // The next line of the script; false (the fault printed) when it stops the script.
    bool RunLine(std::string_view raw) {
        // Counted before anything can fail, so Where() names the line being run, the first one
        // being 1.
        ++lineNumber_;
        // Checked before the line is split into words, so an overlong line is neither tokenized
        // nor printed, only measured.
        if (raw.size() > kMaxLineBytes) {
            out_ << Where() << "error: the line is " << raw.size()
                 << " characters long; a script line holds at most " << kMaxLineBytes << "\n";
            return false;
        }
        try {
            // A line that yields no words is accepted and does nothing, but it still counts as a
            // line.
            Line line = Tokenize(raw);
            if (line.size() > 0) Execute(line);
        } catch (const std::exception& e) {
            // A message may carry whole words of the line: a screenful of it is enough.
            out_ << Where() << "error: " << Clipped(e.what(), kLongestMessage) << "\n";
            return false;
        }
        return true;
    }
    bool failed() const { return failed_; }

    // The live objects with a component of `type` that a `click` (Click) or `press` (Press)
    // would reach now, by path in document order. Headless only.
    std::vector<std::string> Reachable(const TypeInfo& type, PointerUse use) {
        std::vector<std::string> paths;
        // The layout is built again only when the screen area differs from the one before. It can
        // differ between objects, because without a set size each canvas brings its own
        // resolution: for objects whose areas are A, A, B it is built twice.
        std::optional<UiRect> built;
        for (Component* c : world_.ComponentsOfType(type)) {
            const GameObject& o = c->gameObject();
            const UiRect screen = ScreenArea(world_, ScreenSize(o));
            if (!built || built->x != screen.x || built->y != screen.y || built->w != screen.w ||
                built->h != screen.h) {
                layout_.Build(screen);
                built = screen;
            }
            if (::AimAt(layout_, screen, o, use).why.empty()) paths.push_back(o.Path());
        }
        return paths;
    }
    // The widgets pressed and not yet released, by path.
    const std::vector<std::string>& held() const { return held_; }

private:
    using Handler = void (Script::*)(const Line&);
    struct Command {
        std::string_view name;
        Handler run;
    };
    // Execute finds commands in this table and lists it in its error message, so a new command
    // needs a row here as well as its method.
    static const std::vector<Command>& Commands() {
        static const std::vector<Command> commands = {
            {"load", &Script::Load},
            {"frames", &Script::Frames},
            {"seconds", &Script::Seconds},
            {"click", &Script::Click},
            {"try-click", &Script::TryClick},
            {"press", &Script::Press},
            {"release", &Script::Release},
            {"call", &Script::Call},
            {"set", &Script::Set},
            {"move", &Script::Move},
            {"axis", &Script::Axis},
            {"key", &Script::Key},
            {"button", &Script::Button},
            {"time-scale", &Script::TimeScale},
            {"active", &Script::Active},
            {"pref", &Script::Pref},
            {"print", &Script::Print},
            {"expect", &Script::Expect},
            {"ads", &Script::Ads},
        };
        return commands;
    }

    std::string Where() const { return file_ + ":" + std::to_string(lineNumber_) + ": "; }

    // The script's own commands are looked up first, so a host can add words but not replace
    // these. The error lists the table alone, without the words a host takes.
    void Execute(const Line& line) {
        for (const Command& c : Commands())
            if (c.name == line[0]) return (this->*c.run)(line);
        if (host_ && host_->Command(world_, line)) return;
        std::string names;
        for (const Command& c : Commands())
            names += (names.empty() ? "" : ", ") + std::string(c.name);
        throw ScriptError("unknown command " + Quoted(line[0]) + " (commands: " + names + ")");
    }

    // `count` includes the command word, so `click PATH` is 2. A path with spaces has to be quoted
    // to count as one word.
    static void Usage(const Line& line, size_t count, const char* usage) {
        if (line.size() != count) throw ScriptError(std::string("usage: ") + usage);
    }

    // Turns a path that finds nothing into an error that stops the script. Uses that may miss,
    // such as `try-click` and `PATH.exists`, call FindByPath themselves.
    GameObject& ObjectAt(const std::string& path) const {
        std::string why;
        GameObject* o = world_.FindByPath(path, &why);
        if (!o) throw ScriptError("no object at " + Quoted(path) + ": " + why);
        return *o;
    }

    static std::pair<std::string, std::string> SplitMember(const std::string& text,
                                                           const char* what) {
        // Splits at the first dot and needs text on both sides: `Text.text` gives `Text` and
        // `text`, while `Text`, `.text` and `Text.` are refused. A second dot stays in the
        // member's name.
        size_t dot = text.find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == text.size())
            throw ScriptError(std::string("expected Type.") + what + ", found " + Quoted(text));
        return {text.substr(0, dot), text.substr(dot + 1)};
    }

    static const TypeInfo& ComponentType(const std::string& name) {
        const TypeInfo* t = Registry::Get().FindType(name);
        // The registry also holds types that are not components. They get an error of their own,
        // as the name is known but no object can carry one.
        if (!t) throw ScriptError("unknown type " + Quoted(name));
        if (!t->isComponent) throw ScriptError(name + " is not a component type");
        return *t;
    }

    static Component& ComponentOf(GameObject& o, const TypeInfo& type) {
        Component* c = o.GetComponent(type);
        if (!c) throw ScriptError(Quoted(o.Path()) + " has no " + type.name + " component");
        return *c;
    }

    // A frame of the session: the host's when there is one, else the fixed frame step.
    void StepFrame() {
        if (host_)
            host_->Frame(world_);
        else
            world_.Step();
    }

    // --- commands ------------------------------------------------------------------------

    void Load(const Line& line) {
        Usage(line, 2, "load SCENE");
        const std::string& scene = line[1];
        // The request only asks for the scene. Whether loading worked is known after the first
        // step, which is why lastLoadFailed is read between the two steps. A failed load ends the
        // script before the second.
        if (!world_.RequestLoad(scene))
            throw ScriptError("scene " + Quoted(scene) + " is not in the build's scene list");
        StepFrame();  // the load happens at the end of this frame
        if (world_.lastLoadFailed())
            throw ScriptError("scene " + Quoted(scene) + " failed to load (faults above)");
        StepFrame();  // its first frame: Starts and the first updates
    }

    // A script advances at most one simulated day at a time, so a slip of the keyboard cannot
    // run for hours.
    static constexpr double kLongestRun = 86400;

    void Frames(const Line& line) {
        Usage(line, 2, "frames N");
        int n = ParseInt(line[1], "the frame count");
        if (n < 0) throw ScriptError("the frame count cannot be negative");
        // Limits simulated time and not the count: at 1/60 s a frame about 5.18 million frames
        // pass, at 1/30 s half as many. The product is taken in double, so a large count cannot
        // overflow an int.
        if (double(n) * world_.frameStep() > kLongestRun)
            throw ScriptError(std::to_string(n) + " frames run over one simulated day (" +
                              Value(kLongestRun).ToText() + " s at " +
                              Value(world_.frameStep()).ToText() + " s a frame)");
        if (!host_) return world_.RunFrames(n);
        // A quit request is looked at before each frame and drops the frames that are left. It
        // does not end the script, whose next line still runs.
        for (int i = 0; i < n && !world_.quitRequested; ++i) host_->Frame(world_);
    }

    void Seconds(const Line& line) {
        Usage(line, 2, "seconds S");
        double s = ParseNumber(line[1], "the time");
        if (s < 0) throw ScriptError("the time cannot be negative");
        // The same limit as for `frames`, so exactly 86400 passes. Turning the time into frames is
        // left to the host or the world.
        if (s > kLongestRun)
            throw ScriptError("the time " + line[1] + " s is over one simulated day (" +
                              Value(kLongestRun).ToText() + " s)");
        if (host_)
            host_->RunSeconds(world_, s);
        else
            world_.RunSeconds(s);
    }

    // A number that a float field or argument can hold.
    static float ParseFloat(const std::string& text, const std::string& what) {
        double d = ParseNumber(text, what);
        // The largest float is about 3.4e38, so 1e39 is refused here, before a cast whose result
        // the language leaves undefined for such a value.
        if (std::abs(d) > double(std::numeric_limits<float>::max()))
            throw ScriptError(what + " " + Quoted(text) + " is too large for a float");
        return float(d);
    }

    // The screen a headless pointer acts on: the one asked for, else the reference resolution
    // of the canvas `o` is on.
    Vector2 ScreenSize(const GameObject& o) const {
        // The size asked for counts only when both sides are above 0. Otherwise the climb to the
        // root keeps the last canvas it meets, which is the outermost, and an object under no
        // canvas gets the resolution of a default Canvas.
        if (size_.x > 0 && size_.y > 0) return size_;
        const Canvas* outer = nullptr;
        for (const GameObject* p = &o; p; p = p->parent())
            if (const auto* c = p->GetComponent<Canvas>()) outer = c;
        return outer ? outer->referenceResolution : Canvas().referenceResolution;
    }

    // Where `o` lies on the headless screen: [x, y, w, h], origin top left.
    Value ScreenRect(const GameObject& o) const {
        // Rounded to whole pixels, so a script can compare the numbers exactly: 99.6 reads as 100.
        // This is the headless answer; a host is asked first, in Query, and may answer for its own
        // window.
        std::optional<UiRect> r = UiLayout::RectOf(o, ScreenArea(world_, ScreenSize(o)));
        if (!r) throw ScriptError(o.Path() + " is not under a Canvas");
        return Value(Value::Array{Value(std::round(r->x)), Value(std::round(r->y)),
                                  Value(std::round(r->w)), Value(std::round(r->h))});
    }

    // Lays the widgets out as the screen shows them now and aims a pointer at `o`.
    Aim AimAt(const GameObject& o, PointerUse use, const UiLayout*& layout) {
        // A host's layout is used when it gives one, and Layout then fills in `screen`. Otherwise
        // the member layout is rebuilt on each call, because widgets may have changed since the
        // last line. The layout goes back to the caller so that the event is sent through the same
        // one the aim was checked on.
        UiRect screen;
        layout = host_ ? host_->Layout(world_, screen) : nullptr;
        if (!layout) {
            screen = ScreenArea(world_, ScreenSize(o));
            layout_.Build(screen);
            layout = &layout_;
        }
        // The leading `::` picks the free function; a plain AimAt would be this method.
        return ::AimAt(*layout, screen, o, use);
    }

    void Click(const Line& line) {
        Usage(line, 2, "click PATH");
        GameObject& o = ObjectAt(line[1]);
        const UiLayout* layout = nullptr;
        Aim aim = AimAt(o, PointerUse::Click, layout);
        // An empty `why` is the sign that the pointer reaches the widget. Any reason at all means
        // that no event is sent.
        if (!aim.why.empty()) throw ScriptError("cannot click " + line[1] + ": " + aim.why);
        ClickAt(*layout, aim.point);
    }

    void TryClick(const Line& line) {
        Usage(line, 2, "try-click PATH");
        // A missing object or one out of the pointer's reach gives a note, and the run's result is
        // not affected. `layout` stays null when nothing is found, but the non-empty reason keeps
        // it from being used.
        GameObject* o = world_.FindByPath(line[1]);
        const UiLayout* layout = nullptr;
        Aim aim = o ? AimAt(*o, PointerUse::Click, layout) : Aim{{}, "nothing is there"};
        if (!aim.why.empty())
            out_ << Where() << "note: not clicking " << Printable(line[1] + ": " + aim.why) << "\n";
        else
            ClickAt(*layout, aim.point);
    }

    // A finger goes down at the centre of the widget, on what takes the pointer there.
    void Press(const Line& line) {
        Usage(line, 2, "press PATH");
        GameObject& o = ObjectAt(line[1]);
        // Asked of the named object itself and not of its parents, because Release later sends the
        // pointer up straight to this object.
        if (!o.GetComponent<PointerEvents>()) throw ScriptError(line[1] + " has no PointerEvents");
        const UiLayout* layout = nullptr;
        Aim aim = AimAt(o, PointerUse::Press, layout);
        if (!aim.why.empty()) throw ScriptError("cannot press " + line[1] + ": " + aim.why);
        PointerDownAt(*layout, aim.point);
        // Recorded once the press has been sent, and by path rather than by pointer, so no entry
        // can dangle if the object goes away.
        held_.push_back(o.Path());
    }

    // The finger that went down on the widget lifts, as in the window: the widget it pressed
    // gets the pointer up whatever has come over it since.
    void Release(const Line& line) {
        Usage(line, 2, "release PATH");
        GameObject& o = ObjectAt(line[1]);
        if (!o.GetComponent<PointerEvents>()) throw ScriptError(line[1] + " has no PointerEvents");
        // Only a widget that a `press` put on the list can be released. One pressed twice has two
        // entries, and each release takes one of them.
        auto held = std::find(held_.begin(), held_.end(), o.Path());
        if (held == held_.end())
            throw ScriptError("cannot release " + line[1] + ": it is not pressed");
        // The entry goes before the event is sent, so held() no longer names the widget while its
        // handlers run.
        held_.erase(held);
        PointerUpOn(o);
    }

    static std::string ArgName(ArgKind kind) {
        switch (kind) {
            case ArgKind::None:
                return "no argument";
            case ArgKind::Int:
                return "a whole number";
            case ArgKind::Float:
                return "a number";
            case ArgKind::Bool:
                return "true or false";
            case ArgKind::String:
                return "a string";
            case ArgKind::Object:
                return "a scene path";
        }
        return {};
    }

    Value MethodArgument(ArgKind kind, const std::string& method, const Line& line,
                         size_t first) const {
        // A surplus argument and, below, a missing one are both errors, so nothing on the line is
        // dropped or filled in silently.
        if (kind == ArgKind::None) {
            if (line.size() > first) throw ScriptError(method + " takes no argument");
            return {};
        }
        if (line.size() <= first) throw ScriptError(method + " takes " + ArgName(kind));
        Argument a = ParseArgument(line, first);
        const Value& v = a.value;
        auto wrong = [&] {
            return ScriptError(method + " takes " + ArgName(kind) + ", found " + Quoted(a.text));
        };
        switch (kind) {
            case ArgKind::Int: {
                // A number with nothing after the point counts as whole: 3.0 passes and 3.5 does
                // not. The isfinite test is needed because the floor of infinity equals infinity.
                const bool whole = v.IsInt() || (v.IsNumber() && std::isfinite(v.AsNumber()) &&
                                                 std::floor(v.AsNumber()) == v.AsNumber());
                if (!whole) throw wrong();
                const double d = v.AsNumber();
                // Compared as doubles, which hold each int exactly, so with a 32-bit int
                // 2147483647 passes and 2147483648 is refused rather than narrowed later.
                if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
                    throw ScriptError(method + " takes a whole number from " +
                                      std::to_string(std::numeric_limits<int>::min()) + " to " +
                                      std::to_string(std::numeric_limits<int>::max()) + ", found " +
                                      Quoted(a.text));
                return int64_t(d);
            }
            case ArgKind::Float:
                if (!v.IsNumber()) throw wrong();
                if (std::abs(v.AsNumber()) > double(std::numeric_limits<float>::max()))
                    throw ScriptError(method + " takes a number a float can hold, found " +
                                      Quoted(a.text));
                return v.AsNumber();
            case ArgKind::Bool:
                if (!v.IsBool()) throw wrong();
                return v;
            case ArgKind::String:
                // The words as written, so that 12 or true reaches the method as text and not as a
                // number or a boolean.
                return a.text;
            case ArgKind::Object:
                // Null passes an empty reference. Anything else must be the path of an object that
                // exists now, and is passed on as its handle.
                if (v.IsNull()) return {};
                return ObjectAt(a.text).handle();
            case ArgKind::None:
                break;
        }
        return {};
    }

    // One word per argument, in order, as an array.
    Value MethodArguments(const std::vector<ArgKind>& kinds, const std::string& method,
                          const Line& line, size_t first) const {
        // Each argument is exactly one word here: with `first` at 3 and two parameters, the line
        // must have 5 words.
        if (line.size() != first + kinds.size()) {
            std::string names;
            for (ArgKind k : kinds) names += (names.empty() ? "" : ", ") + ArgName(k);
            throw ScriptError(method + " takes " + std::to_string(kinds.size()) + " arguments (" +
                              names + ")");
        }
        Value::Array values;
        for (size_t i = 0; i < kinds.size(); ++i) {
            // Wraps the single word in a line of its own, so MethodArgument checks it as it would
            // a lone argument and cannot run on into the words after it.
            Line one{line.raw, {line.tokens[first + i]}};
            values.push_back(MethodArgument(kinds[i], method, one, 0));
        }
        return values;
    }

    void Call(const Line& line) {
        if (line.size() < 3) throw ScriptError("usage: call PATH Type.Method [ARG...]");
        GameObject& o = ObjectAt(line[1]);
        auto [typeName, methodName] = SplitMember(line[2], "Method");
        // GameObject is not a component, so its one method is handled before ComponentType, which
        // would refuse the name.
        if (typeName == "GameObject") {
            if (methodName != "SetActive")
                throw ScriptError("GameObject has no method " + Quoted(methodName) +
                                  " (only SetActive)");
            world_.SetActive(o, MethodArgument(ArgKind::Bool, line[2], line, 3).AsBool());
            return;
        }
        const TypeInfo& type = ComponentType(typeName);
        Component& c = ComponentOf(o, type);
        const MethodInfo* m = type.FindMethod(methodName);
        if (!m) throw ScriptError(type.name + " has no method " + Quoted(methodName));
        // A method with several parameters gets one array, in their order. With one or none, it
        // gets the bare value that `arg` describes.
        Value arg = m->args.size() > 1 ? MethodArguments(m->args, line[2], line, 3)
                                       : MethodArgument(m->arg, line[2], line, 3);
        // A plain method is called right here. A routine goes through StartRoutine instead, which
        // needs the component to be a behaviour and its object to be active; an empty `why` means
        // that both hold.
        if (!m->isRoutine) {
            m->call(&c, arg);
            return;
        }
        auto* b = dynamic_cast<Behaviour*>(&c);
        std::string why = b ? WhyInactive(o) : type.name + " is not a behaviour";
        if (!why.empty()) throw ScriptError("cannot start the routine " + line[2] + ": " + why);
        b->StartRoutine(m->name, arg);
    }

    void Set(const Line& line) {
        if (line.size() < 4) throw ScriptError("usage: set PATH Type.field VALUE");
        GameObject& o = ObjectAt(line[1]);
        auto [typeName, fieldName] = SplitMember(line[2], "field");
        const TypeInfo& type = ComponentType(typeName);
        Component& c = ComponentOf(o, type);
        const FieldInfo* f = type.FindField(fieldName);
        if (!f) throw ScriptError(type.name + " has no field " + Quoted(fieldName));
        Argument a = ParseArgument(line, 3);
        // A text field takes the words as written, so `set ... Text.text 12` sets "12".
        Value value = f->expect == CodecOf<std::string>().expect ? Value(a.text) : a.value;
        SetContext ctx(world_);
        // Reading can fail by returning false or by leaving errors in the context, so both are
        // looked at. When no error was recorded, the message falls back on what the field expects.
        bool ok = f->read(&c, value, ctx);
        if (!ok || !ctx.errors.empty()) {
            std::string why;
            for (const std::string& e : ctx.errors) why += (why.empty() ? "" : "; ") + e;
            throw ScriptError("cannot set " + line[1] + " " + line[2] + ": " +
                              (why.empty() ? "expected " + std::string(f->expect) : why));
        }
    }

    void Move(const Line& line) {
        Usage(line, 5, "move PATH X Y Z");
        GameObject& o = ObjectAt(line[1]);
        // All three numbers are parsed before the object is touched, so a bad z leaves it where it
        // was.
        Vector3 p{ParseFloat(line[2], "x"), ParseFloat(line[3], "y"), ParseFloat(line[4], "z")};
        o.transform().SetPosition(p);
    }

    void Axis(const Line& line) {
        Usage(line, 3, "axis NAME VALUE");
        // The axis name is passed on as it is, whereas `key` and `button` check theirs against
        // known names.
        Input::SetAxis(line[1], ParseFloat(line[2], "the axis value"));
    }

    // Any word other than these two is a usage error, so a slip such as `dwon` does not count as
    // `up`.
    static bool Down(const std::string& word, const char* usage) {
        if (word == "down") return true;
        if (word == "up") return false;
        throw ScriptError(std::string("usage: ") + usage);
    }

    // A key as the window's keyboard gives it, read through the default bindings.
    void Key(const Line& line) {
        // The name has to be one word, so one with a space, such as Left Ctrl, must be quoted.
        Usage(line, 3, "key down|up NAME");
        bool down = Down(line[1], "key down|up NAME");
        ::Key key = KeyNamed(line[2]);
        // Within this class a plain `Key` is the command above, hence `::Key` for the type.
        if (key == ::Key::Unknown)
            throw ScriptError(Quoted(line[2]) +
                              " is not a key name (the window's names: W, Left Ctrl, Return, ...)");
        // keys_ lasts as long as the script, so a key put down by one line stays down until
        // another lets it go, and several can be held together.
        keys_.Set(key, down);
        keys_.WriteKeys();
    }

    // A virtual button a player can press: one the window binds a key to.
    void Button(const Line& line) {
        Usage(line, 3, "button down|up NAME");
        bool down = Down(line[1], "button down|up NAME");
        // The names come from the bindings, so a button without a key is refused and the message
        // lists those that have one. The state is then written directly, without going through a
        // key.
        std::vector<std::string> buttons = keys_.Buttons();
        if (std::find(buttons.begin(), buttons.end(), line[2]) == buttons.end()) {
            std::string names;
            for (const std::string& b : buttons) names += (names.empty() ? "" : ", ") + b;
            throw ScriptError(Quoted(line[2]) + " is not a button (buttons: " + names + ")");
        }
        keys_.WriteButton(line[2], down);
    }

    void TimeScale(const Line& line) {
        Usage(line, 2, "time-scale VALUE");
        double scale = ParseNumber(line[1], "the time scale");
        // Both ends are in range: 0 and 100 pass, while -0.5 and 100.5 are refused.
        if (scale < 0 || scale > 100)
            throw ScriptError("the time scale must be from 0 to 100, found " + Quoted(line[1]));
        world_.SetTimeScale(float(scale));
    }

    void Active(const Line& line) {
        Usage(line, 3, "active PATH true|false");
        GameObject& o = ObjectAt(line[1]);
        // The same call that `call PATH GameObject.SetActive` makes: both go through the world and
        // not through the object.
        world_.SetActive(o, ParseBool(line[2], "the activation"));
    }

    void Pref(const Line& line) {
        static const char* usage = "pref set int|float|string KEY VALUE / pref delete KEY";
        // `delete` counts only with exactly three words; with more or fewer, the line falls
        // through to the usage error.
        if (line.size() == 3 && line[1] == "delete") {
            world_.prefs().DeleteKey(line[2]);
            return;
        }
        if (line.size() < 5 || line[1] != "set") throw ScriptError(std::string("usage: ") + usage);
        const std::string& kind = line[2];
        const std::string& key = line[3];
        // A string takes everything after the key, so `pref set string Name Big House` stores `Big
        // House`. The int and float forms must be exactly five words long.
        if (kind == "string") {
            world_.prefs().SetString(key, ParseArgument(line, 4).text);
            return;
        }
        Usage(line, 5, usage);
        if (kind == "int")
            world_.prefs().SetInt(key, ParseInt(line[4], "an int preference"));
        else if (kind == "float")
            world_.prefs().SetFloat(key, ParseFloat(line[4], "a float preference"));
        else
            throw ScriptError("a preference is int, float or string, not " + Quoted(kind));
    }

    // --- simulated services ---------------------------------------------------------------

    static AdKind ParseAdKind(const std::string& word) {
        if (std::optional<AdKind> kind = AdKindNamed(word)) return *kind;
        throw ScriptError("an ad kind is " + AdWords(kAdKinds) + ", not " + Quoted(word));
    }

    void Ads(const Line& line) {
        static const std::string usage = "ads ready " + AdWords(kAdNetworks, "|") +
                                         " KIND yes|no / ads finish KIND completed|skipped";
        // Each word is checked before the service is called, so a refused line leaves it as it
        // was. `ads finish` does not ask here whether such an ad is on show, which lets a script
        // play a late or repeated notice.
        SimulatedAds& ads = world_.services().ads;
        if (line.size() == 5 && line[1] == "ready") {
            std::optional<AdNetwork> network = AdNetworkNamed(line[2]);
            if (!network)
                throw ScriptError("an ad network is " + AdWords(kAdNetworks) + ", not " +
                                  Quoted(line[2]));
            if (line[4] != "yes" && line[4] != "no")
                throw ScriptError("ads ready takes yes or no, not " + Quoted(line[4]));
            ads.SetReady(*network, ParseAdKind(line[3]), line[4] == "yes");
            return;
        }
        if (line.size() == 4 && line[1] == "finish") {
            if (line[3] != "completed" && line[3] != "skipped")
                throw ScriptError("ads finish takes completed or skipped, not " + Quoted(line[3]));
            ads.Finish(ParseAdKind(line[2]), line[3] == "completed");
            return;
        }
        throw ScriptError("usage: " + usage);
    }

    Value ServiceQuery(const Line& line, size_t first, size_t n) const {
        Services& services = world_.services();
        // `n` is the number of words in the query. Each form tests it before reading further
        // words, so no test looks past the query's end, and a word too many or too few leads to
        // the usage error.
        const std::string& head = line[first];
        if (head == "ads" && n == 3 && line[first + 1] == "shown")
            return services.ads.shownCount(ParseAdKind(line[first + 2]));
        if (head == "analytics" && n == 3 && line[first + 1] == "count")
            return services.analytics.Count(line[first + 2]);
        if (head == "links" && n == 2 && line[first + 1] == "opened") {
            Value::Array opened;
            for (const std::string& a : services.links.opened()) opened.push_back(a);
            return opened;
        }
        // Null until something has been shared, so a script can tell that state from any shared
        // text.
        if (head == "share" && n == 2 && line[first + 1] == "last")
            return services.share.shared().empty() ? Value()
                                                   : Value(services.share.shared().back());
        if (head == "options" && n == 2 && line[first + 1] == "opened")
            return services.device.optionsOpened;
        throw ScriptError(
            "usage: ads shown KIND / analytics count NAME / links opened / share last / options "
            "opened");
    }

    void Print(const Line& line) {
        // Printing leaves the run's result alone, unless the query itself is refused, which stops
        // the script as any error does.
        if (line.size() < 2) throw ScriptError("usage: print QUERY");
        out_ << line.Rest(1) << " = " << Query(line, 1, line.size()).ToText(true) << "\n";
    }

    void Expect(const Line& line) {
        // The search starts at word 2, so the query has at least one word. Quoted words are passed
        // over, so text may look like an operator: in `expect log count "==" == 2` the operator is
        // word 4, the query is words 1 to 3 and the value is word 5.
        size_t op = 2;
        while (op < line.size() && (line.tokens[op].quoted || !IsOperator(line[op]))) ++op;
        // Covers a line without an operator as well as one that ends with it.
        if (op + 1 >= line.size())
            throw ScriptError(
                "usage: expect QUERY OP VALUE, OP one of == != < <= > >= ~= contains");
        Value actual = Query(line, 1, op);
        if (!Holds(actual, line[op], ParseArgument(line, op + 1))) {
            out_ << Where() << "expect failed: " << Printable(line.Rest(1))
                 << " (actual: " << actual.ToText() << ")\n";
            // The script goes on, so one run can list several failed expects. Nothing clears the
            // flag again.
            failed_ = true;
        }
    }

    // --- queries -------------------------------------------------------------------------

    Value Query(const Line& line, size_t first, size_t last) const {
        // The host is asked first and may answer any query in its own way; no value leaves it to
        // the code below. Print and Expect both pass at least one word, so line[first] exists.
        if (host_)
            if (std::optional<Value> v = host_->Query(world_, line, first, last)) return *v;
        size_t n = last - first;
        const std::string& head = line[first];
        // These words are matched before scene paths, so a root object with such a name cannot be
        // queried as `PATH Type.field`.
        if (head == "ads" || head == "analytics" || head == "links" || head == "share" ||
            head == "options")
            return ServiceQuery(line, first, n);
        if (head == "log") return LogQuery(line, first, n);
        if (head == "pref") return PrefQuery(line, first, n);
        if (n == 1) return WordQuery(head);
        if (n > 3) throw ScriptError("unknown query " + Quoted(line.Span(first, last)));
        GameObject& o = ObjectAt(head);
        if (n == 2 && line[first + 1] == "screen.rect") return ScreenRect(o);
        auto [typeName, fieldName] = SplitMember(line[first + 1], "field");
        const TypeInfo& type = ComponentType(typeName);
        Component& c = ComponentOf(o, type);
        // These values are not looked up as fields: they take a third word, which is the
        // parameter's name or, for layerWeight, the layer's number.
        if (typeName == "Animator" && (fieldName == "bool" || fieldName == "float" ||
                                       fieldName == "int" || fieldName == "layerWeight")) {
            if (n != 3)
                throw ScriptError("usage: PATH Animator." + fieldName +
                                  (fieldName == "layerWeight" ? " LAYER" : " NAME"));
            const auto& a = static_cast<const Animator&>(c);
            const std::string& name = line[first + 2];
            if (fieldName == "bool") return a.GetBool(name);
            if (fieldName == "float") return Value::FromFloat(a.GetFloat(name));
            if (fieldName == "int") return a.GetInteger(name);
            return Value::FromFloat(a.GetLayerWeight(ParseInt(name, "the layer")));
        }
        // Takes every member that begins with `ik`, so a misspelt one is answered with the list of
        // IK values and not with the message about a missing field.
        if (typeName == "Animator" && fieldName.starts_with("ik"))
            return IKQuery(static_cast<const Animator&>(c), fieldName, line, first, n);
        // A plain field is two words, so a third word that reaches this point is an error.
        if (n != 2) throw ScriptError("unknown query " + Quoted(line.Span(first, last)));
        const FieldInfo* f = type.FindField(fieldName);
        if (!f) throw ScriptError(type.name + " has no field " + Quoted(fieldName));
        // References become paths here, so a field that points to an object can be compared with
        // that object's path.
        return Presentable(f->write(&c));
    }

    // PATH Animator.ikPositionWeight|ikRotationWeight|ikPosition|ikRotation GOAL
    static Value IKQuery(const Animator& a, const std::string& what, const Line& line, size_t first,
                         size_t n) {
        static const std::pair<const char*, AvatarIKGoal> goals[] = {
            {"LeftFoot", AvatarIKGoal::LeftFoot},
            {"RightFoot", AvatarIKGoal::RightFoot},
            {"LeftHand", AvatarIKGoal::LeftHand},
            {"RightHand", AvatarIKGoal::RightHand}};
        const char* usage = " GOAL (LeftFoot, RightFoot, LeftHand or RightHand)";
        if (n != 3) throw ScriptError("usage: PATH Animator." + what + usage);
        const std::string& name = line[first + 2];
        // The goal is settled before the kind of value is looked at, so when both are wrong the
        // message is about the goal.
        const auto* goal = std::find_if(std::begin(goals), std::end(goals),
                                        [&](const auto& g) { return name == g.first; });
        if (goal == std::end(goals))
            throw ScriptError("unknown IK goal " + Quoted(name) + "; expected" + usage);
        if (what == "ikPositionWeight")
            return Value::FromFloat(a.GetIKPositionWeight(goal->second));
        if (what == "ikRotationWeight")
            return Value::FromFloat(a.GetIKRotationWeight(goal->second));
        if (what == "ikPosition") return WriteValue<Vector3>(a.GetIKPosition(goal->second));
        if (what == "ikRotation") return WriteValue<Quaternion>(a.GetIKRotation(goal->second));
        throw ScriptError("Animator has no IK value " + Quoted(what) +
                          " (ikPositionWeight, ikRotationWeight, ikPosition, ikRotation)");
    }

    Value LogQuery(const Line& line, size_t first, size_t n) const {
        const auto& log = world_.log();
        // Null when nothing has been logged yet.
        if (n == 2 && line[first + 1] == "last")
            return log.empty() ? Value() : Value(log.back().text);
        if (n == 3 && line[first + 1] == "count") {
            const std::string& text = line[first + 2];
            // Counts lines and not occurrences, with case taken into account. For the lines `load
            // A`, `load B` and `done`, `log count load` gives 2.
            return int64_t(std::count_if(log.begin(), log.end(), [&](const LogLine& l) {
                return l.text.find(text) != std::string::npos;
            }));
        }
        throw ScriptError("usage: log count TEXT / log last");
    }

    Value PrefQuery(const Line& line, size_t first, size_t n) const {
        if (n != 3) throw ScriptError("usage: pref int|float|string KEY");
        const std::string& kind = line[first + 1];
        const std::string& key = line[first + 2];
        // A key with no value reads as 0 or as empty text and is not an error, so `expect pref int
        // Coins == 0` also holds in a new store.
        if (kind == "int") return world_.prefs().GetInt(key).value_or(0);
        if (kind == "float") return Value::FromFloat(world_.prefs().GetFloat(key).value_or(0));
        if (kind == "string") return world_.prefs().GetString(key).value_or("");
        throw ScriptError("a preference is int, float or string, not " + Quoted(kind));
    }

    Value WordQuery(const std::string& word) const {
        if (word == "time.scale") return Value::FromFloat(world_.timeScale());
        if (word == "time.now") return world_.time();
        if (word == "time.unscaled") return world_.unscaledTime();
        if (word == "time.frame") return int64_t(world_.frameCount());
        if (word == "scene.name") return world_.activeScene();
        // Null when nothing has the focus.
        if (word == "focus") {
            const GameObject* f = world_.menuFocus().focused();
            return f ? Value(f->Path()) : Value();
        }
        // Splits at the last dot, so names with dots in them work: `Menu/Item.1.active` asks for
        // `active` of `Menu/Item.1`.
        size_t dot = word.rfind('.');
        std::string path = word.substr(0, dot);
        // Without a dot, npos + 1 would wrap to 0 and the whole word would count as the question
        // too: `active` would ask about an object called `active`. An empty `what` leads to the
        // error instead.
        std::string what = dot == std::string::npos ? std::string() : word.substr(dot + 1);
        // The one form here that accepts a missing object; the others stop the script through
        // ObjectAt.
        if (what == "exists") return world_.FindByPath(path) != nullptr;
        if (what == "active") return ObjectAt(path).activeInHierarchy();
        if (what == "activeSelf") return ObjectAt(path).activeSelf();
        if (what == "position") return WriteValue<Vector3>(ObjectAt(path).transform().position());
        throw ScriptError("unknown query " + Quoted(word) +
                          " (PATH.active, PATH.activeSelf, PATH.exists, PATH.position, "
                          "PATH Type.field, time.scale, time.now, time.unscaled, time.frame, "
                          "scene.name, focus, log count TEXT, log last, pref KIND KEY)");
    }

    World& world_;
    std::ostream& out_;
    std::string file_;
    // Not owned, and null in a headless run.
    ScriptHost* host_;
    // Left at 0 when no size was asked for; ScreenSize then goes by the canvas.
    Vector2 size_;
    // The headless layout, shared by AimAt and Reachable. Each build replaces the one before, so
    // what AimAt hands out is for immediate use.
    UiLayout layout_;
    std::vector<std::string> held_;  // the widgets pressed and not yet released, by path
    int lineNumber_ = 0;
    bool failed_ = false;
    // Built from the default bindings and not from a player's stored ones, so a script does not
    // depend on the keys someone has chosen.
    BoundKeys keys_{PlayerSettings::Defaults().bindings};
};

// A script that stopped on an error says less than one whose expects all ran.
int Worse(int a, int b) {
    // Ranks the codes by meaning instead of comparing their numbers: an error beats a failed
    // expect, which beats a pass. On a tie the first code stays.
    auto rank = [](int code) { return code == kRunError ? 2 : code == kRunExpectFailed ? 1 : 0; };
    return rank(b) > rank(a) ? b : a;
}

}  // namespace

ScenarioRunner::ScenarioRunner(std::ostream& out) : out_(out) {
    // Registration comes first, because commands look types up by name in the registry.
    RegisterAllTypes();
    // The log goes to the same stream as the script's own messages, so the two stay in order. The
    // `true` flushes after each message, which keeps the last lines if the process dies.
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_st>(out, true);
    // Level and text without a time, so the same run prints the same log.
    sink->set_pattern("[%l] %v");
    log_ = std::make_shared<spdlog::logger>("household", std::move(sink));
    log_->set_level(spdlog::level::info);
}

ScenarioRunner::~ScenarioRunner() = default;

std::shared_ptr<PrefStore> ScenarioRunner::OpenPrefs(const RunOptions& options) {
    // Without a file, each call gives a new, empty store that is never written to disk.
    if (options.prefsFile.empty()) return PrefStore::OpenInMemory();
    return PrefStore::Open(options.prefsFile, [this](const std::string& m) { log_->warn(m); });
}

int ScenarioRunner::Run(const std::vector<std::string>& scripts, const RunOptions& options) {
    // With a file, all the scripts share one store, so a later script sees what an earlier one
    // saved. Without one this stays null, and RunText opens an empty store for each script.
    std::shared_ptr<PrefStore> shared = options.prefsFile.empty() ? nullptr : OpenPrefs(options);
    int worst = kRunPassed;
    for (const std::string& file : scripts) {
        std::ifstream in(file, std::ios::binary);
        // Read in pieces, as far as one byte past the limit: enough to tell an oversized
        // script (or an endless device such as /dev/zero) from one that fits, without
        // clearing the limit's worth of memory for every short script.
        std::string text;
        char piece[64 * 1024];
        while (in && text.size() <= kMaxScriptBytes) {
            in.read(piece,
                    std::streamsize(std::min(sizeof piece, kMaxScriptBytes + 1 - text.size())));
            text.append(piece, size_t(in.gcount()));
        }
        // Reaching the end also puts the stream in a failed state, so only a failure without eof
        // means that the script could not be read. An empty file is therefore a valid script. The
        // other scripts still run after an unreadable one.
        if (!in && !in.eof()) {
            out_ << Printable(file) << ": error: cannot read this script\n";
            worst = kRunError;
            continue;
        }
        worst = Worse(worst, RunText(text, file, options, shared));
    }
    return worst;
}

// The order of the members matters: the script holds a reference to the world, so the world is
// built first and destroyed last.
struct ScriptSession::State {
    State(WorldOptions worldOptions, std::ostream& out, std::string file, const RunOptions& options)
        : world(std::move(worldOptions)), script(world, out, std::move(file), options) {}
    World world;
    Script script;
};

ScriptSession::ScriptSession(std::ostream& out, std::string file, const RunOptions& options) {
    WorldOptions wo;
    wo.contentDir = options.contentDir;
    // A session starts with an empty store in memory, whatever options.prefsFile says.
    wo.prefs = PrefStore::OpenInMemory();
    wo.frameStep = 1.0 / options.fps;
    // A copy with the host taken out, so the session steps the world itself and aims on the
    // headless layout, as Reachable requires.
    RunOptions headless = options;
    headless.host = nullptr;
    state_ = std::make_unique<State>(std::move(wo), out, std::move(file), headless);
    // Faults in the content folder are known once the world is built. The exception carries only
    // the first, and state_ is freed as it leaves the constructor.
    if (!state_->world.content().setupErrors().empty())
        throw ScriptError("the content folder " + Quoted(options.contentDir) + " has faults: " +
                          state_->world.content().setupErrors().front().ToString());
}

ScriptSession::~ScriptSession() = default;

int ScriptSession::Execute(std::string_view line) {
    // An error is returned for its own line only, and the session can go on. A failed expect
    // sticks: from then on each line that runs without an error returns kRunExpectFailed.
    if (!state_->script.RunLine(line)) return kRunError;
    return state_->script.failed() ? kRunExpectFailed : kRunPassed;
}

World& ScriptSession::world() {
    return state_->world;
}

std::vector<std::string> ScriptSession::Reachable(PointerUse use) {
    // A click is answered by a Button and a press by PointerEvents, the component that the `press`
    // command also asks for.
    const TypeInfo& type =
        use == PointerUse::Click ? TypeOf(typeid(::Button)) : TypeOf(typeid(PointerEvents));
    return state_->script.Reachable(type, use);
}

const std::vector<std::string>& ScriptSession::Held() const {
    return state_->script.held();
}

int ScenarioRunner::RunText(std::string_view text, std::string_view file, const RunOptions& options,
                            std::shared_ptr<PrefStore> prefs) {
    std::string where = Printable(file) + ": error: ";
    // The limits are checked before the world is built, so an unusable script or option costs no
    // loading. Run reads at most one byte past this limit, which is enough to be refused here.
    if (text.size() > kMaxScriptBytes) {
        out_ << where << "the script is larger than " << kMaxScriptBytes / (1024 * 1024)
             << " MB; scripts are read up to that size\n";
        return kRunError;
    }
    // An empty folder name is not checked here but passed on to the world as it is.
    if (!options.contentDir.empty() && !std::filesystem::is_directory(options.contentDir)) {
        out_ << where << "no content folder at " << Quoted(options.contentDir) << "\n";
        return kRunError;
    }
    // Outside this a frame is longer than a day or a second takes more frames than a run.
    if (!std::isfinite(options.fps) || options.fps < 1 || options.fps > 10000) {
        out_ << where << "the frame rate must be from 1 to 10000 frames a second\n";
        return kRunError;
    }
    try {
        WorldOptions wo;
        wo.contentDir = options.contentDir;
        wo.prefs = prefs ? std::move(prefs) : OpenPrefs(options);
        wo.frameStep = 1.0 / options.fps;
        // Set for each run, as the logger is shared by all of them: a run with debug lines must
        // not leave them on for the next.
        log_->set_level(options.debugLog ? spdlog::level::debug : spdlog::level::info);
        wo.echo = [this](const LogLine& l) { log_->log(LevelOf(l.level), l.text); };
        // Comes after the other options are set and before the world takes them.
        if (options.host) options.host->Prepare(wo);
        World world(std::move(wo));
        // The faults are not repeated in this message, which points to the lines printed above it.
        if (!world.content().setupErrors().empty()) {
            out_ << where << "the content folder " << Quoted(options.contentDir)
                 << " has faults (above)\n";
            return kRunError;
        }
        // Headless, the world's screen is the one the clicks aim at.
        if (!options.host && options.width > 0 && options.height > 0)
            world.SetScreenSize({float(options.width), float(options.height)});
        // A new Script for each text, so line numbers, held widgets, held keys and the failed flag
        // do not carry over from the last one.
        int result = Script(world, out_, std::string(file), options).Run(text);
        // Also reached when the script stopped on an error, since Run returns that as a code. An
        // exception that gets out of Run skips it.
        if (options.host) options.host->Finished(world);
        return result;
    } catch (const std::exception& e) {
        out_ << where << Printable(e.what()) << "\n";
        return kRunError;
    }
}
