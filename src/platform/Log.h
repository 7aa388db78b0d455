#pragma once
// The game log. Every line is kept by the world (tests read it back) and printed by the app.

#include <string_view>

enum class LogLevel { Info, Warning, Error };

struct Debug {
    static void Log(std::string_view line);
    static void LogWarning(std::string_view line);
    static void LogError(std::string_view line);
};
