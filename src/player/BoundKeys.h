#pragma once
// Held keys read through the player's bindings: the one place where keys become the game's
// Horizontal and Vertical axes and its bound buttons, for the window's keyboard and the
// runner's `key` command alike.
//
// An axis or button is written into Input only when its value differs from what this last
// wrote, so a value held by someone else (a script's `axis Vertical 1`) stays until the keys
// behind it change.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "player/Keys.h"

using KeyBindings = std::map<std::string, std::vector<Key>>;

class BoundKeys {
public:
    explicit BoundKeys(KeyBindings bindings);

    void Set(Key key, bool down);
    // Every key up.
    void Clear();

    // Whether a key bound to `action` ("Jump", "Vertical+") is held.
    bool Down(std::string_view action) const;
    // The keys' share of an axis: its "+" action held minus its "-" action held.
    float KeyAxis(std::string_view axis) const;
    // The bound actions that are buttons (no "+" or "-" in their names), in name order.
    std::vector<std::string> Buttons() const;

    void WriteAxis(const std::string& name, float value);
    void WriteButton(const std::string& name, bool down);
    // Writes Horizontal, Vertical and every bound button from the keys alone.
    void WriteKeys();

private:
    KeyBindings bindings_;
    std::map<Key, bool> held_;
    std::map<std::string, float> axes_;    // as last written
    std::map<std::string, bool> buttons_;  // as last written
};
