#pragma once
// The held axes and buttons of one world, behind the platform's Input calls.

#include <map>
#include <string>

struct InputState {
    std::map<std::string, float, std::less<>> axes;
    std::map<std::string, bool, std::less<>> buttons;
    // Something read the Horizontal or Vertical axis since the menu focus last looked: the
    // movement keys are driving the scene.
    bool movementRead = false;
    // Counts the writes, so a reader can tell that nothing changed at a glance.
    unsigned long writes = 0;
};
