#pragma once
// The window's own settings, kept apart from the game's preference store in
// $XDG_CONFIG_HOME/household/settings.json (~/.config when XDG_CONFIG_HOME is unset). The file
// is written with the defaults when missing, so a player can find and edit it, and never
// rewritten by reading it. An unknown key or a bad value is named in one warning and ignored,
// every other setting kept; a file that is not JSON at all plays the defaults.
//
//   "bindings": {"Horizontal+": ["D", "Right"], ...}   keys by name (player/Keys.h)
//   "padBindings": {"Jump": ["a"], ...}               controller buttons by name
//   "mouseDegreesPerPixel": 0.15, "invertY": false, "pauseOnFocusLoss": true, "vsync": true
//   "fullscreen": false, "windowWidth": 1280, "windowHeight": 720
//   "masterVolume": 1, "musicVolume": 0.7, "effectsVolume": 1   each from 0 to 1
//
// mouseDegreesPerPixel is the mouse's look sensitivity; invertY turns pushing the mouse or the
// right stick forward into looking down. A warning names the file and the place in it: the
// line and column of a fault in the JSON, the key path of a bad setting.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "player/Keys.h"

struct PlayerSettings {
    // An action ("Horizontal+", "Horizontal-", "Vertical+", "Vertical-", or a button name such
    // as "Jump") to the keys that drive it.
    std::map<std::string, std::vector<Key>> bindings;
    // An action to the controller buttons that press it, beside its keys.
    std::map<std::string, std::vector<PadButton>> padBindings;
    float mouseDegreesPerPixel = 0.15f;
    bool invertY = false;
    bool pauseOnFocusLoss = true;
    bool vsync = true;
    bool fullscreen = false;
    int windowWidth = 1280, windowHeight = 720;
    float masterVolume = 1, musicVolume = 0.7f, effectsVolume = 1;

    static PlayerSettings Defaults();
    // Writes every setting to `file` (beside it first, then moved over it); false with a line
    // in `problem` when it cannot.
    bool Save(const std::filesystem::path& file, std::string& problem) const;
    // Reads `file`, writing the defaults there when it does not exist. `warnings` gets one line
    // per fault found (file, key, what was expected).
    static PlayerSettings Load(const std::filesystem::path& file,
                               std::vector<std::string>& warnings);
};

// $XDG_CONFIG_HOME/household, $XDG_DATA_HOME/household and $XDG_STATE_HOME/household (the
// log), with the usual fallbacks under HOME.
std::filesystem::path ConfigFolder();
std::filesystem::path DataFolder();
std::filesystem::path StateFolder();
