// household-play: the household command line with the window's commands, play and
// `autoplay --window` (app/CommandLine.h). `household` hands those commands here.
#include <iostream>
#include <memory>

#include "app/CommandLine.h"
#include "app/CrashReport.h"
#include "app/HeapSettings.h"
#include "app/Logging.h"
#include "play/AutoplayWindow.h"
#include "play/Play.h"
#include "player/PlayerSettings.h"

namespace {

// A play session with its log file and crash reports.
int PlayLogged(const PlayOptions& options, const std::string& logLevel) {
    spdlog::level::level_enum level = spdlog::level::info;
    ParseLogLevel(logLevel, level);
    std::string problem;
    std::shared_ptr<spdlog::logger> log = OpenSessionLog(StateFolder(), level, problem);
    if (!problem.empty()) log->warn(problem);
    InstallCrashHandler(StateFolder());
    log->info(BuildId() + "; log in " + (StateFolder() / "household.log").string());
    int result = options.contentDir.empty() ? 2 : Play(options, *log, std::cout);
    log->flush();
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    KeepFreedHeap();
    WindowCommands window;
    window.play = PlayLogged;
    window.openAutoplayWindow = OpenAutoplayWindow;
    return RunCommandLine(argc, argv, &window);
}
