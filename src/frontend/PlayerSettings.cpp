#include "frontend/PlayerSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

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

double Rounded(float v) {
    return std::round(double(v) * 1e6) / 1e6;
}

nlohmann::json ToJson(const PlayerSettings& s) {
    nlohmann::json bindings = nlohmann::json::object();
    for (const auto& [action, keys] : s.bindings) {
        nlohmann::json names = nlohmann::json::array();
        for (SDL_Scancode k : keys) names.push_back(SDL_GetScancodeName(k));
        bindings[action] = names;
    }
    nlohmann::json j = {{"bindings", bindings},
                        {"mouseDegreesPerPixel", Rounded(s.mouseDegreesPerPixel)},
                        {"invertY", s.invertY},
                        {"pauseOnFocusLoss", s.pauseOnFocusLoss},
                        {"vsync", s.vsync}};
    for (const auto& v : kVolumes) j[v.key] = Rounded(s.*v.field);
    return j;
}

// Reads what it can: each unknown key or bad value is named in `faults` and skipped, every
// other setting kept (a bad key name drops that key alone from its action's list).
PlayerSettings FromJson(const nlohmann::json& j, std::vector<std::string>& faults) {
    PlayerSettings s = PlayerSettings::Defaults();
    if (!j.is_object()) {
        faults.push_back("expected an object");
        return s;
    }
    for (const auto& [key, value] : j.items()) {
        if (key == "bindings") {
            if (!value.is_object()) {
                faults.push_back("bindings: expected an object");
                continue;
            }
            for (const auto& [action, keys] : value.items()) {
                if (!keys.is_array()) {
                    faults.push_back("bindings." + action + ": expected a list of keys");
                    continue;
                }
                std::vector<SDL_Scancode> codes;
                for (const auto& k : keys) {
                    SDL_Scancode code = k.is_string()
                                            ? SDL_GetScancodeFromName(k.get<std::string>().c_str())
                                            : SDL_SCANCODE_UNKNOWN;
                    if (code == SDL_SCANCODE_UNKNOWN)
                        faults.push_back("bindings." + action + ": " + k.dump() +
                                         " is not a key name");
                    else
                        codes.push_back(code);
                }
                if (!codes.empty() || keys.empty()) s.bindings[action] = codes;
            }
        } else if (key == "mouseDegreesPerPixel") {
            if (!value.is_number() || value.get<double>() <= 0 || value.get<double>() > 10)
                faults.push_back(key + ": expected a number in 0..10");
            else
                s.mouseDegreesPerPixel = value.get<float>();
        } else if (key == "pauseOnFocusLoss" || key == "vsync" || key == "invertY") {
            if (!value.is_boolean())
                faults.push_back(key + ": expected true or false");
            else
                (key == "vsync"     ? s.vsync
                 : key == "invertY" ? s.invertY
                                    : s.pauseOnFocusLoss) = value.get<bool>();
        } else if (auto volume =
                       std::find_if(std::begin(kVolumes), std::end(kVolumes),
                                    [&name = key](const auto& v) { return name == v.key; });
                   volume != std::end(kVolumes)) {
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
    return s;
}

PlayerSettings PlayerSettings::Load(const fs::path& file, std::vector<std::string>& warnings) {
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        PlayerSettings s = Defaults();
        fs::create_directories(file.parent_path(), ec);
        std::ofstream out(file);
        if (out) out << ToJson(s).dump(2) << "\n";
        return s;
    }
    std::ifstream in(file);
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

fs::path ConfigFolder() {
    return XdgFolder("XDG_CONFIG_HOME", ".config");
}

fs::path DataFolder() {
    return XdgFolder("XDG_DATA_HOME", ".local/share");
}

fs::path StateFolder() {
    return XdgFolder("XDG_STATE_HOME", ".local/state");
}
