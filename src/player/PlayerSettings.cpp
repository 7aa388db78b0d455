/*
 * Loads, checks and saves the player's settings as JSON, and works out the folders they and other
 * files live in. Reading goes from text through ParseJson to a Value, then FromValue lays each
 * valid entry over Defaults, so whatever a file leaves out keeps its default. Writing goes the
 * other way, from ToValue through Write to FileText, which Save and a first Load share. The tables
 * kVolumes and kSwitches serve both directions, so an entry added there is read and written alike.
 */
#include "player/PlayerSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/content/JsonReader.h"
#include "platform/Value.h"

namespace {

namespace fs = std::filesystem;

// A variable that is unset, empty or holds a relative path is passed over for the fallback under
// HOME, and without HOME the current folder stands in. With XDG_CONFIG_HOME=/cfg the result is
// /cfg/household; with it unset and HOME=/home/p it is /home/p/.config/household.
fs::path XdgFolder(const char* variable, const char* fallback) {
    const char* set = std::getenv(variable);
    if (set && *set && fs::path(set).is_absolute()) return fs::path(set) / "household";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : ".") / fallback / "household";
}

// The volumes, each from 0 to 1.
constexpr struct {
    const char* key;
    float PlayerSettings::*field;
} kVolumes[] = {{"masterVolume", &PlayerSettings::masterVolume},
                {"musicVolume", &PlayerSettings::musicVolume},
                {"effectsVolume", &PlayerSettings::effectsVolume}};

// The switches.
constexpr struct {
    const char* key;
    bool PlayerSettings::*field;
} kSwitches[] = {{"pauseOnFocusLoss", &PlayerSettings::pauseOnFocusLoss},
                 {"vsync", &PlayerSettings::vsync},
                 {"invertY", &PlayerSettings::invertY},
                 {"fullscreen", &PlayerSettings::fullscreen}};

// Returns the table's end when no entry has the key, so callers must compare with std::end of the
// same table before using the result.
template <typename Table>
auto Named(const Table& table, std::string_view key) {
    return std::find_if(std::begin(table), std::end(table),
                        [&](const auto& entry) { return key == entry.key; });
}

// An object of action: [names] into `into`, each name turned into a code by `code` (`none`
// for a name it does not know). A bad name drops that name alone.
template <typename Code, typename ToCode>
void ReadBindings(const std::string& key, const Value& value, Code none, ToCode code,
                  std::map<std::string, std::vector<Code>>& into,
                  std::vector<std::string>& faults) {
    if (!value.IsObject()) {
        faults.push_back(key + ": expected an object");
        return;
    }
    const char* what = key == "bindings" ? "key" : "controller button";
    for (const auto& [action, names] : value.AsObject()) {
        const std::string place = key + "." + std::string(action);
        if (!names.IsArray()) {
            faults.push_back(place + ": expected a list of " + what + "s");
            continue;
        }
        std::vector<Code> codes;
        for (const Value& n : names.AsArray()) {
            // An entry that is not a string takes the same path as an unknown name: it becomes
            // `none`, is reported and left out.
            Code c = n.IsString() ? code(n.AsString()) : none;
            if (c == none)
                faults.push_back(place + ": " + n.ToText() + " is not a " + what + " name");
            else
                codes.push_back(c);
        }
        // A list replaces the action's default keys, and an empty list unbinds it. A list whose
        // names were all refused changes nothing, so a typing mistake does not leave the action
        // without keys. With one good name and one bad, the good one alone is bound.
        if (!codes.empty() || names.AsArray().empty()) into[std::string(action)] = codes;
    }
}

// Each action's names, as the file keeps them.
template <typename Code, typename ToName>
Value NamesOf(const std::map<std::string, std::vector<Code>>& bindings, ToName name) {
    // An action with no codes is written as an empty list, not left out: ReadBindings takes the
    // empty list as unbound, while a missing action would get its default keys back.
    Value::Members members;
    for (const auto& [action, codes] : bindings) {
        Value::Array names;
        for (Code c : codes) names.emplace_back(name(c));
        members.emplace_back(action, Value(std::move(names)));
    }
    return Value(std::move(members));
}

Value ToValue(const PlayerSettings& s) {
    Value::Members m = {{"bindings", NamesOf(s.bindings, KeyName)},
                        {"padBindings", NamesOf(s.padBindings, PadButtonName)},
                        {"mouseDegreesPerPixel", Value::FromFloat(s.mouseDegreesPerPixel)}};
    // The member pointer in each table entry picks the field of `s`, so these loops need no change
    // when a switch or volume is added.
    for (const auto& v : kSwitches) m.emplace_back(v.key, s.*v.field);
    m.emplace_back("windowWidth", s.windowWidth);
    m.emplace_back("windowHeight", s.windowHeight);
    for (const auto& v : kVolumes) m.emplace_back(v.key, Value::FromFloat(s.*v.field));
    return Value(std::move(m));
}

// The file's text: an object a member a line, its arrays on the member's line.
void Write(const Value& v, int depth, std::string& out) {
    // Anything but a non-empty object ends the recursion and goes out on the current line, which
    // keeps a list of key names on one line.
    if (!v.IsObject() || v.AsObject().empty()) {
        out += v.ToText();
        return;
    }
    // Members sit two spaces deeper than their closing brace: at depth 0 they are indented by 2
    // and the brace by 0, and inside "bindings" by 4 and 2.
    const std::string indent(size_t(depth + 1) * 2, ' ');
    out += "{\n";
    bool first = true;
    for (const auto& [key, member] : v.AsObject()) {
        out += (first ? "" : ",\n") + indent + Value(key).ToText() + ": ";
        Write(member, depth + 1, out);
        first = false;
    }
    out += "\n" + std::string(size_t(depth) * 2, ' ') + "}";
}

std::string FileText(const PlayerSettings& s) {
    std::string text;
    Write(ToValue(s), 0, text);
    return text + "\n";
}

// Reads what it can: each unknown key or bad value is named in `faults` and skipped, every
// other setting kept (a bad key name drops that key alone from its action's list).
PlayerSettings FromValue(const Value& j, std::vector<std::string>& faults) {
    // Starting from the defaults is what lets every refused or missing entry below fall back
    // without further work.
    PlayerSettings s = PlayerSettings::Defaults();
    if (!j.IsObject()) {
        faults.push_back("expected an object");
        return s;
    }
    for (const auto& [name, value] : j.AsObject()) {
        const std::string key(name);
        if (key == "bindings") {
            ReadBindings(key, value, Key::Unknown, KeyNamed, s.bindings, faults);
        } else if (key == "padBindings") {
            ReadBindings(key, value, PadButton::Invalid, PadButtonNamed, s.padBindings, faults);
        } else if (key == "mouseDegreesPerPixel") {
            if (!value.IsNumber() || value.AsNumber() <= 0 || value.AsNumber() > 10)
                faults.push_back(key + ": expected a number in 0..10");
            else
                s.mouseDegreesPerPixel = float(value.AsNumber());
        } else if (key == "windowWidth" || key == "windowHeight") {
            // IsInt comes first, so a fraction is refused, and the upper bound makes the narrowing
            // to int below lossless. Both 64 and 16384 are accepted.
            if (!value.IsInt() || value.AsInt() < 64 || value.AsInt() > 16384)
                faults.push_back(key + ": expected a whole number of pixels in 64..16384");
            else
                (key == "windowWidth" ? s.windowWidth : s.windowHeight) = int(value.AsInt());
        } else if (auto flag = Named(kSwitches, key); flag != std::end(kSwitches)) {
            if (!value.IsBool())
                faults.push_back(key + ": expected true or false");
            else
                s.*flag->field = value.AsBool();
        } else if (auto volume = Named(kVolumes, key); volume != std::end(kVolumes)) {
            if (!value.IsNumber() || value.AsNumber() < 0 || value.AsNumber() > 1)
                faults.push_back(key + ": expected a number in 0..1");
            else
                s.*volume->field = float(value.AsNumber());
        } else {
            faults.push_back("unknown key '" + key + "'");
        }
    }
    return s;
}

}  // namespace

// Sets only the two binding tables; the other fields keep the initialisers in the struct. One key
// may serve several actions, as Space does for Jump and Submit, because each action holds its own
// list.
PlayerSettings PlayerSettings::Defaults() {
    PlayerSettings s;
    s.bindings = {
        {"Horizontal+", {Key::D, Key::Right}},
        {"Horizontal-", {Key::A, Key::Left}},
        {"Vertical+", {Key::W, Key::Up}},
        {"Vertical-", {Key::S, Key::Down}},
        {"Jump", {Key::Space}},
        {"Submit", {Key::Return, Key::KeypadEnter, Key::Space}},
        {"Cancel", {Key::Escape}},
        {"UiNext", {Key::Tab}},
        {"Fire1", {Key::LeftCtrl}},
        {"Reload", {Key::R}},
        // The on-screen actions of the story levels: each presses its button while it shows.
        {"Use", {Key::E}},
        {"Pick", {Key::E}},
        {"Drop", {Key::Q}},
        {"Door", {Key::F}},
        {"Shower", {Key::F}},
    };
    s.padBindings = {
        {"Jump", {PadButton::A}},
        {"Submit", {PadButton::A}},
        {"Use", {PadButton::X}},
        {"Pick", {PadButton::X}},
        {"Reload", {PadButton::X}},
        {"Drop", {PadButton::Y}},
        {"Door", {PadButton::RightShoulder}},
        {"Shower", {PadButton::RightShoulder}},
    };
    return s;
}

bool PlayerSettings::Save(const fs::path& file, std::string& problem) const {
    std::error_code ec;
    // A failure here is not reported on its own: opening the new file then fails and gives the
    // problem line. The rename below sets `ec` afresh, so the final result speaks for the rename
    // alone.
    fs::create_directories(file.parent_path(), ec);
    // Written beside and moved over, so a crash mid-write leaves the old file whole.
    fs::path next = file;
    next += ".new";
    {
        // The inner block closes the stream before the rename, so buffered text is flushed out of
        // the program first.
        std::ofstream out(next);
        out << FileText(*this);
        if (!out) {
            problem = "cannot write " + next.string();
            return false;
        }
    }
    fs::rename(next, file, ec);
    if (ec) problem = "cannot replace " + file.string() + ": " + ec.message();
    return !ec;
}

PlayerSettings PlayerSettings::Load(const fs::path& file, std::vector<std::string>& warnings) {
    std::error_code ec;
    // A missing file still gives usable settings: the defaults are returned whether or not they
    // could be written, and no warning is added.
    if (!fs::exists(file, ec)) {
        PlayerSettings s = Defaults();
        fs::create_directories(file.parent_path(), ec);
        std::ofstream out(file);
        if (out) out << FileText(s);
        return s;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    Value root;
    std::vector<ContentError> syntax;
    if (!ParseJson(text.str(), file.string(), root, syntax)) {
        // Takes the last entry, so a failed parse must leave at least one error in `syntax`. The
        // whole file is then given up, unlike a bad single setting, which FromValue skips.
        const ContentError& first = syntax.back();
        warnings.push_back(file.string() + ": not valid JSON (" +
                           (first.place.empty() ? "" : first.place + ": ") + first.message +
                           "); playing with the default settings");
        return Defaults();
    }
    // A key given twice: the later one counts, and the earlier is named.
    for (const ContentError& e : syntax)
        warnings.push_back(e.ToString() + "; the later one counts");
    std::vector<std::string> faults;
    // Faults come back without the file's name, which is put in front of each one here.
    PlayerSettings s = FromValue(root, faults);
    for (const std::string& f : faults) warnings.push_back(file.string() + ": " + f + "; ignored");
    return s;
}

fs::path ConfigFolder() {
    return XdgFolder("XDG_CONFIG_HOME", ".config");
}

fs::path DataFolder() {
    return XdgFolder("XDG_DATA_HOME", ".local/share");
}

fs::path StateFolder() {
    return XdgFolder("XDG_STATE_HOME", ".local/state");
}
