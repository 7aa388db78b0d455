#pragma once
// The game log. Every line is kept by the world (tests and scripts read it back, debug lines
// included); the app prints info lines and above, debug lines only when asked to. Lines written
// every frame, physics step or contact belong at debug level, so a player's log stays readable.

#include <string_view>

enum class LogLevel { Debug, Info, Warning, Error };

struct Debug {
    static void LogDebug(std::string_view line);
    static void Log(std::string_view line);
    static void LogWarning(std::string_view line);
    static void LogError(std::string_view line);
};
