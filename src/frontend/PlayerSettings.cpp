/*
 * Finds the player's folders and reads or creates the settings file. Load hands the parsed file to
 * FromJson, which lays its values over the defaults and throws at the first fault; Load turns that
 * into a problem line and plain defaults. ToJson writes the same keys that FromJson accepts, so a
 * setting added to one must be added to the other.
 */
#include "frontend/PlayerSettings.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

fs::path XdgFolder(const char* variable, const char* fallback) {
    const char* set = std::getenv(variable);
    // An empty or relative value counts as unset. Without HOME as well, the folder ends up under
    // the current directory.
    if (set && *set && fs::path(set).is_absolute()) return fs::path(set) / "household";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : ".") / fallback / "household";
}

nlohmann::json ToJson(const PlayerSettings& s) {
    nlohmann::json bindings = nlohmann::json::object();
    for (const auto& [action, keys] : s.bindings) {
        nlohmann::json names = nlohmann::json::array();
        for (SDL_Scancode k : keys) names.push_back(SDL_GetScancodeName(k));
        bindings[action] = names;
    }
    return {{"bindings", bindings},
            {"mouseDegreesPerPixel", std::round(double(s.mouseDegreesPerPixel) * 1e6) / 1e6},
            {"pauseOnFocusLoss", s.pauseOnFocusLoss},
            {"vsync", s.vsync}};
}

// Throws std::runtime_error naming the key at fault.
PlayerSettings FromJson(const nlohmann::json& j) {
    // Starting from the defaults lets a file name only what it changes.
    PlayerSettings s = PlayerSettings::Defaults();
    if (!j.is_object()) throw std::runtime_error("expected an object");
    for (const auto& [key, value] : j.items()) {
        if (key == "bindings") {
            if (!value.is_object()) throw std::runtime_error("bindings: expected an object");
            for (const auto& [action, keys] : value.items()) {
                std::vector<SDL_Scancode> codes;
                if (!keys.is_array())
                    throw std::runtime_error("bindings." + action + ": expected a list of keys");
                for (const auto& k : keys) {
                    SDL_Scancode code = k.is_string()
                                            ? SDL_GetScancodeFromName(k.get<std::string>().c_str())
                                            : SDL_SCANCODE_UNKNOWN;
                    if (code == SDL_SCANCODE_UNKNOWN)
                        throw std::runtime_error("bindings." + action + ": " + k.dump() +
                                                 " is not a key name");
                    codes.push_back(code);
                }
                // A listed action replaces its whole default list: "Jump": ["J"] drops Space, and
                // an empty list leaves the action without keys. Actions not listed keep theirs,
                // and action names are not checked.
                s.bindings[action] = codes;
            }
        } else if (key == "mouseDegreesPerPixel") {
            // The type is tested first because get would throw its own, less clear error on a
            // string. Zero is refused and 10 is accepted.
            if (!value.is_number() || value.get<double>() <= 0 || value.get<double>() > 10)
                throw std::runtime_error(key + ": expected a number in 0..10");
            s.mouseDegreesPerPixel = value.get<float>();
        } else if (key == "pauseOnFocusLoss" || key == "vsync") {
            if (!value.is_boolean()) throw std::runtime_error(key + ": expected true or false");
            (key == "vsync" ? s.vsync : s.pauseOnFocusLoss) = value.get<bool>();
        } else {
            // Unknown keys are errors, so a misspelt setting is reported rather than silently
            // ignored.
            throw std::runtime_error("unknown key '" + key + "'");
        }
    }
    return s;
}

}  // namespace

PlayerSettings PlayerSettings::Defaults() {
    PlayerSettings s;
    // Scancodes name positions on the keyboard, so W, A, S and D keep their shape on other
    // layouts.
    s.bindings = {
        {"Horizontal+", {SDL_SCANCODE_D, SDL_SCANCODE_RIGHT}},
        {"Horizontal-", {SDL_SCANCODE_A, SDL_SCANCODE_LEFT}},
        {"Vertical+", {SDL_SCANCODE_W, SDL_SCANCODE_UP}},
        {"Vertical-", {SDL_SCANCODE_S, SDL_SCANCODE_DOWN}},
        {"Jump", {SDL_SCANCODE_SPACE}},
        {"Submit", {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER}},
        {"Fire1", {SDL_SCANCODE_LCTRL}},
        {"Reload", {SDL_SCANCODE_R}},
    };
    return s;
}

PlayerSettings PlayerSettings::Load(const fs::path& file, std::string& problem) {
    std::error_code ec;
    // With the error code overload a path that cannot be examined counts as missing instead of
    // throwing.
    if (!fs::exists(file, ec)) {
        PlayerSettings s = Defaults();
        // The stream cannot create folders, so they come first. If the folder or the file cannot
        // be written, the defaults are still returned and problem stays untouched.
        fs::create_directories(file.parent_path(), ec);
        std::ofstream out(file);
        if (out) out << ToJson(s).dump(2) << "\n";
        return s;
    }
    std::ifstream in(file);
    try {
        // An unreadable file fails in parse and lands in the same handler. One fault discards
        // every value, since the half-filled settings are lost with the exception.
        return FromJson(nlohmann::json::parse(in));
    } catch (const std::exception& e) {
        problem = file.string() + ": " + e.what() + "; playing with the default settings";
        return Defaults();
    }
}

fs::path ConfigFolder() {
    return XdgFolder("XDG_CONFIG_HOME", ".config");
}

fs::path DataFolder() {
    return XdgFolder("XDG_DATA_HOME", ".local/share");
}
