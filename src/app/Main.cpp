// The household command: play, run scenario scripts, check the content.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/CheckContent.h"
#include "app/Play.h"
#include "app/Runner.h"
#include "app/Types.h"

namespace {

namespace fs = std::filesystem;

// The first `relative` found under the working folder, the executable's folder or its parent
// (a build folder inside the repository); empty when none has it.
std::string Locate(const std::string& relative) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    std::vector<fs::path> bases{fs::current_path(ec)};
    if (!exe.empty())
        bases.insert(bases.end(), {exe.parent_path(), exe.parent_path().parent_path()});
    for (const fs::path& base : bases)
        if (fs::exists(base / relative, ec)) return (base / relative).string();
    return {};
}

// A screen size WxH; false, with the fault printed, when it is not one.
bool ParseSize(const std::string& text, int& width, int& height) {
    char rest = 0;
    if (std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &rest) == 2 && width >= 64 &&
        height >= 64 && width <= 16384 && height <= 16384)
        return true;
    std::cout << "error: --size takes WxH, each from 64 to 16384, not '" << text << "'\n";
    return false;
}
}  // namespace

int main(int argc, char** argv) {
    RegisterAllTypes();

    CLI::App app{"household: the game, its scenario runner and its content checker"};
    app.set_version_flag("--version", "household " HOUSEHOLD_VERSION);
    app.require_subcommand(1);

    RunOptions runOptions;
    std::vector<std::string> scripts;
    CLI::App* run = app.add_subcommand("run", "Run scenario scripts headless, each in a new world");
    run->add_option("--content", runOptions.contentDir, "Content folder")->capture_default_str();
    CLI::Option* prefs = run->add_option("--prefs", runOptions.prefsFile,
                                         "Preference store file, shared by every script");
    // Fresh is what a run does without --prefs; the flag makes that explicit in a command line.
    bool fresh = false;
    run->add_flag("--fresh", fresh, "An empty preference store in memory for each script")
        ->excludes(prefs);
    run->add_option("--fps", runOptions.fps, "Frames per second of the fixed frame step")
        ->check(CLI::Range(1.0, 1000.0))
        ->capture_default_str();
    std::string runSize;
    run->add_option("--size", runSize,
                    "Screen WxH that clicks aim at (default: each canvas's reference resolution)");
    run->add_flag("--debug-log", runOptions.debugLog, "Print the log's debug lines too");
    run->add_option("SCRIPT", scripts, "Scenario scripts")->required();
    run->footer(
        "Exit codes: 0 every expect held; 2 a script or content error (the script stops at that "
        "line; also a script over 16 MB or a line over 64 KiB); 3 an expect failed (the script "
        "goes on). The runner never exits with 1 itself: 1 is a fault caught by the address or "
        "undefined-behaviour sanitizer, and a crash shows as the signal's code. Of several "
        "scripts, an error outranks a failed expect.");

    std::string contentFolder = "content";
    CLI::App* check = app.add_subcommand(
        "check-content", "Load every scene and template of a content folder and report faults");
    check->add_option("DIR", contentFolder, "Content folder")->capture_default_str();

    PlayOptions playOptions;
    std::string playSize = "1280x720";
    CLI::App* play = app.add_subcommand("play", "Play the game in a window");
    play->add_option("--script", playOptions.script,
                     "A scenario script to play in the window; it ends the session");
    play->add_option("--content", playOptions.contentDir, "Content folder");
    CLI::Option* playPrefs =
        play->add_option("--prefs", playOptions.prefsFile,
                         "Preference store file (default: the player's own store)");
    play->add_flag("--fresh", playOptions.fresh, "An empty preference store in memory")
        ->excludes(playPrefs);
    play->add_option("--size", playSize, "Window size WxH")->capture_default_str();
    play->add_flag("--fullscreen", playOptions.fullscreen, "Start in fullscreen");
    play->add_option("--frames", playOptions.frames, "Quit after N frames")
        ->check(CLI::PositiveNumber);
    play->add_flag("--stats", playOptions.stats,
                   "Vsync off; print the frame times as the last line");
    play->add_flag("--debug-log", playOptions.debugLog, "Print the log's debug lines too");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }

    if (*run) {
        if (!runSize.empty() && !ParseSize(runSize, runOptions.width, runOptions.height)) return 2;
        return ScenarioRunner(std::cout).Run(scripts, runOptions);
    }
    if (*check) return CheckContent(contentFolder, std::cout);

    if (!ParseSize(playSize, playOptions.width, playOptions.height)) return 2;
    if (playOptions.contentDir.empty()) playOptions.contentDir = Locate("content");
    if (playOptions.contentDir.empty()) {
        std::cout << "error: cannot find the content folder from here; run from the repository "
                     "or give --content\n";
        return 2;
    }
    return Play(playOptions, std::cout);
}
