/*
 * Loads, checks and saves the player's settings as JSON, and works out per-user folders from the
 * environment. Load starts from Defaults and lets FromJson lay over them each entry that passes
 * its check, so a partial or damaged file still yields a full set of settings. Save goes the other
 * way through ToJson. Two small tables tie JSON keys to the volume and switch fields, and both
 * directions use them, which keeps reading and writing in step.
 */
#include "frontend/PlayerSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// An unset, empty or relative variable is passed over in favour of the fallback under HOME.
// XDG_CONFIG_HOME=/tmp/cfg gives /tmp/cfg/household; unset, with HOME=/home/me, it gives
// /home/me/.config/household. With no HOME either, the path is relative to the working directory.
fs::path XdgFolder(const char* variable, const char* fallback) {
    const char* set = std::getenv(variable);
    if (set && *set && fs::path(set).is_absolute()) return fs::path(set) / "household";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : ".") / fallback / "household";
}

// The volumes, each from 0 to 1.
constexpr struct {
    const char* key;
    // A pointer to member, so one row is enough for a setting to be both written by ToJson and
    // accepted by FromJson.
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

// Returns the matching row, or std::end(table) when the key is not in it; callers must compare
// with that before using the result.
template <typename Table>
auto Named(const Table& table, const std::string& key) {
    return std::find_if(std::begin(table), std::end(table),
                        [&](const auto& entry) { return key == entry.key; });
}

// Wraps the SDL call so that it takes a std::string, the form in which ReadBindings passes names.
SDL_GameControllerButton PadButtonNamed(const std::string& name) {
    return SDL_GameControllerGetButtonFromString(name.c_str());
}

// An object of action: [names] into `into`, each name turned into a code by `code` (`none`
// for a name it does not know). A bad name drops that name alone.
template <typename Code, typename ToCode>
void ReadBindings(const std::string& key, const nlohmann::json& value, Code none, ToCode code,
                  std::map<std::string, std::vector<Code>>& into,
                  std::vector<std::string>& faults) {
    if (!value.is_object()) {
        faults.push_back(key + ": expected an object");
        return;
    }
    // Only the wording of the messages depends on this; both kinds of binding are read alike.
    const char* what = key == "bindings" ? "key" : "controller button";
    for (const auto& [action, names] : value.items()) {
        if (!names.is_array()) {
            faults.push_back(key + "." + action + ": expected a list of " + what + "s");
            continue;
        }
        std::vector<Code> codes;
        for (const auto& n : names) {
            // An entry that is not a string counts as an unknown name, so a number in the list is
            // reported rather than making get() throw.
            Code c = n.is_string() ? code(n.template get<std::string>()) : none;
            if (c == none)
                faults.push_back(key + "." + action + ": " + n.dump() + " is not a " + what +
                                 " name");
            else
                codes.push_back(c);
        }
        // A list left empty on purpose unbinds the action, but a list whose names were all bad
        // keeps what `into` already held. With defaults D and Right, [] leaves no key, ["Bogus"]
        // leaves D and Right, and ["Q", "Bogus"] leaves Q alone.
        if (!codes.empty() || names.empty()) into[action] = codes;
    }
}

// Widening a float to double exposes its binary error: 0.1f would be written as
// 0.10000000149011612. Rounding to six decimals as a double writes 0.1.
double Rounded(float v) {
    return std::round(double(v) * 1e6) / 1e6;
}

nlohmann::json ToJson(const PlayerSettings& s) {
    nlohmann::json bindings = nlohmann::json::object();
    for (const auto& [action, keys] : s.bindings) {
        // Must start as an array: a default json value is null, which ReadBindings would refuse
        // for an action with no keys.
        nlohmann::json names = nlohmann::json::array();
        // The names SDL gives here are the ones SDL_GetScancodeFromName looks up when the file is
        // read back.
        for (SDL_Scancode k : keys) names.push_back(SDL_GetScancodeName(k));
        bindings[action] = names;
    }
    nlohmann::json pads = nlohmann::json::object();
    for (const auto& [action, buttons] : s.padBindings) {
        nlohmann::json names = nlohmann::json::array();
        for (SDL_GameControllerButton b : buttons)
            names.push_back(SDL_GameControllerGetStringForButton(b));
        pads[action] = names;
    }
    nlohmann::json j = {{"bindings", bindings},
                        {"padBindings", pads},
                        {"mouseDegreesPerPixel", Rounded(s.mouseDegreesPerPixel)},
                        {"windowWidth", s.windowWidth},
                        {"windowHeight", s.windowHeight}};
    for (const auto& v : kSwitches) j[v.key] = s.*v.field;
    for (const auto& v : kVolumes) j[v.key] = Rounded(s.*v.field);
    return j;
}

// Reads what it can: each unknown key or bad value is named in `faults` and skipped, every
// other setting kept (a bad key name drops that key alone from its action's list).
PlayerSettings FromJson(const nlohmann::json& j, std::vector<std::string>& faults) {
    // Starting from the defaults means a key absent from the file keeps its default, and so does
    // an action absent from a bindings object.
    PlayerSettings s = PlayerSettings::Defaults();
    if (!j.is_object()) {
        faults.push_back("expected an object");
        return s;
    }
    for (const auto& [key, value] : j.items()) {
        if (key == "bindings") {
            ReadBindings(
                key, value, SDL_SCANCODE_UNKNOWN,
                [](const std::string& n) { return SDL_GetScancodeFromName(n.c_str()); }, s.bindings,
                faults);
        } else if (key == "padBindings") {
            ReadBindings(key, value, SDL_CONTROLLER_BUTTON_INVALID, PadButtonNamed, s.padBindings,
                         faults);
        } else if (key == "mouseDegreesPerPixel") {
            // Zero is refused and 10 accepted. The type is tested first because get() throws on a
            // value that is not a number.
            if (!value.is_number() || value.get<double>() <= 0 || value.get<double>() > 10)
                faults.push_back(key + ": expected a number in 0..10");
            else
                s.mouseDegreesPerPixel = value.get<float>();
        } else if (key == "windowWidth" || key == "windowHeight") {
            // Both ends are accepted. A number written with a decimal point, such as 1280.0, is
            // not an integer to the parser and is refused.
            if (!value.is_number_integer() || value.get<int>() < 64 || value.get<int>() > 16384)
                faults.push_back(key + ": expected a whole number of pixels in 64..16384");
            else
                (key == "windowWidth" ? s.windowWidth : s.windowHeight) = value.get<int>();
        } else if (auto flag = Named(kSwitches, key); flag != std::end(kSwitches)) {
            if (!value.is_boolean())
                faults.push_back(key + ": expected true or false");
            else
                s.*flag->field = value.get<bool>();
        } else if (auto volume = Named(kVolumes, key); volume != std::end(kVolumes)) {
            // Unlike the mouse setting, zero is allowed here, which is silence.
            if (!value.is_number() || value.get<double>() < 0 || value.get<double>() > 1)
                faults.push_back(key + ": expected a number in 0..1");
            else
                s.*volume->field = value.get<float>();
        } else {
            faults.push_back("unknown key '" + key + "'");
        }
    }
    return s;
}

}  // namespace

// Several actions share a key or button: Space is both Jump and Submit, E both Use and Pick. A
// lookup from key to action can therefore give more than one answer.
PlayerSettings PlayerSettings::Defaults() {
    PlayerSettings s;
    s.bindings = {
        {"Horizontal+", {SDL_SCANCODE_D, SDL_SCANCODE_RIGHT}},
        {"Horizontal-", {SDL_SCANCODE_A, SDL_SCANCODE_LEFT}},
        {"Vertical+", {SDL_SCANCODE_W, SDL_SCANCODE_UP}},
        {"Vertical-", {SDL_SCANCODE_S, SDL_SCANCODE_DOWN}},
        {"Jump", {SDL_SCANCODE_SPACE}},
        {"Submit", {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_SPACE}},
        {"Cancel", {SDL_SCANCODE_ESCAPE}},
        {"UiNext", {SDL_SCANCODE_TAB}},
        {"Fire1", {SDL_SCANCODE_LCTRL}},
        {"Reload", {SDL_SCANCODE_R}},
        // The on-screen actions of the story levels: each presses its button while it shows.
        {"Use", {SDL_SCANCODE_E}},
        {"Pick", {SDL_SCANCODE_E}},
        {"Drop", {SDL_SCANCODE_Q}},
        {"Door", {SDL_SCANCODE_F}},
        {"Shower", {SDL_SCANCODE_F}},
    };
    s.padBindings = {
        {"Jump", {SDL_CONTROLLER_BUTTON_A}},
        {"Submit", {SDL_CONTROLLER_BUTTON_A}},
        {"Use", {SDL_CONTROLLER_BUTTON_X}},
        {"Pick", {SDL_CONTROLLER_BUTTON_X}},
        {"Reload", {SDL_CONTROLLER_BUTTON_X}},
        {"Drop", {SDL_CONTROLLER_BUTTON_Y}},
        {"Door", {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER}},
        {"Shower", {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER}},
    };
    return s;
}

bool PlayerSettings::Save(const fs::path& file, std::string& problem) const {
    std::error_code ec;
    // The error code is not looked at here; if the folder could not be made, opening the file
    // below fails and that is reported.
    fs::create_directories(file.parent_path(), ec);
    // Written beside and moved over, so a crash mid-write leaves the old file whole.
    fs::path next = file;
    // Added to the whole file name, so the new file sits in the same folder and the rename stays
    // within one file system.
    next += ".new";
    {
        // The enclosing block closes the stream before the rename, so the buffered text has been
        // handed to the system by then.
        std::ofstream out(next);
        out << ToJson(*this).dump(2) << "\n";
        if (!out) {
            problem = "cannot write " + next.string();
            return false;
        }
    }
    fs::rename(next, file, ec);
    if (ec) problem = "cannot replace " + file.string() + ": " + ec.message();
    return !ec;
}

// Gives usable settings whatever the state of the file. Problems only add to `warnings`, and an
// existing file is not rewritten, so the player's own text stays there to be corrected.
PlayerSettings PlayerSettings::Load(const fs::path& file, std::vector<std::string>& warnings) {
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        PlayerSettings s = Defaults();
        fs::create_directories(file.parent_path(), ec);
        std::ofstream out(file);
        // Leaves a file the player can edit. If it cannot be opened for writing, the defaults are
        // still returned, without a warning.
        if (out) out << ToJson(s).dump(2) << "\n";
        return s;
    }
    std::ifstream in(file);
    // The last argument turns exceptions off: bad text gives a discarded value instead, as does an
    // empty file.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) {
        warnings.push_back(file.string() + ": not valid JSON; playing with the default settings");
        return Defaults();
    }
    std::vector<std::string> faults;
    PlayerSettings s = FromJson(j, faults);
    for (const std::string& f : faults) warnings.push_back(file.string() + ": " + f + "; ignored");
    return s;
}

// Only builds the path; the folder is created by whoever writes into it, as Save and Load do for
// their file's parent.
fs::path ConfigFolder() {
    return XdgFolder("XDG_CONFIG_HOME", ".config");
}

fs::path DataFolder() {
    return XdgFolder("XDG_DATA_HOME", ".local/share");
}

fs::path StateFolder() {
    return XdgFolder("XDG_STATE_HOME", ".local/state");
}
