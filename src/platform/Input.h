#pragma once
// Held input: named axes (Horizontal, Vertical, Mouse X, ...) and buttons. Each world keeps its
// own state, so a new world starts with every axis at 0 and every button up. The window feeds
// it from the keyboard and mouse; headless runs hold values with the runner's `axis` command.

#include <string_view>

struct Input {
    // 0 for an axis never set.
    static float GetAxis(std::string_view name);
    // Held until set again.
    static void SetAxis(std::string_view name, float value);
    // False for a button never set.
    static bool GetButton(std::string_view name);
    static void SetButton(std::string_view name, bool down);
};
