#pragma once
// The held axes and buttons of one world, behind the platform's Input calls.

#include <map>
#include <string>

struct InputState {
    std::map<std::string, float, std::less<>> axes;
    std::map<std::string, bool, std::less<>> buttons;
};
