#pragma once
// The household command line, one for both executables: `household` runs the headless commands
// (run, check-content, monkey, autoplay) and hands a command that opens a window (play, a bare
// `household`, `autoplay --window`) with its whole command line to `household-play` beside it,
// which is the same command line with the window's commands too. So the headless commands load
// none of the window's libraries.

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/Autoplay.h"
#include "app/PlayOptions.h"

// The window's side of the command line; household-play gives it.
struct WindowCommands {
    // Plays; `logLevel` is the session log's level as --log-level and -v set it.
    std::function<int(const PlayOptions& options, const std::string& logLevel)> play;
    // Opens the window `autoplay --window` plays in; its lines go to `out`.
    std::function<std::unique_ptr<LevelScreen>(const std::string& contentDir, std::ostream& out)>
        openAutoplayWindow;
};

// The executable a window's command is handed to, beside this one.
constexpr const char* kWindowExecutable = "household-play";

// Runs the command line. Without `window` a window's command is handed on (the process is
// replaced) and only a failure to start household-play returns here, with 2.
int RunCommandLine(int argc, char** argv, const WindowCommands* window);
