// The household command: play, run scenario scripts, check the content.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/CheckContent.h"
#include "app/Monkey.h"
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
    run->add_option("SCRIPT", scripts, "Scenario scripts")->required();

    std::string contentFolder = "content";
    CLI::App* check = app.add_subcommand(
        "check-content", "Load every scene and template of a content folder and report faults");
    check->add_option("DIR", contentFolder, "Content folder")->capture_default_str();

    MonkeyOptions monkeyOptions;
    CLI::App* monkey = app.add_subcommand(
        "monkey", "Random input over every scene of the build, the invariants checked after each");
    monkey->add_option("--content", monkeyOptions.contentDir, "Content folder")
        ->capture_default_str();
    monkey->add_option("--events", monkeyOptions.events, "Events per scene")
        ->check(CLI::Range(1L, 100000000L))
        ->capture_default_str();
    monkey->add_option("--seed", monkeyOptions.seed, "Seed of the random events")
        ->capture_default_str();
    monkey->add_option("--out", monkeyOptions.outDir, "Folder for the reproductions of failures")
        ->capture_default_str();
    monkey->add_flag("--keep", monkeyOptions.keep,
                     "Keep every run's script, not only the reproductions of failures");
    monkey->add_option("SCENE", monkeyOptions.scenes, "Scenes to start from (default: every one)");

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

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }

    if (*run) return ScenarioRunner(std::cout).Run(scripts, runOptions);
    if (*check) return CheckContent(contentFolder, std::cout);
    if (*monkey) return RunMonkey(monkeyOptions, std::cout);

    if (std::sscanf(playSize.c_str(), "%dx%d", &playOptions.width, &playOptions.height) != 2 ||
        playOptions.width < 64 || playOptions.height < 64 || playOptions.width > 16384 ||
        playOptions.height > 16384) {
        std::cout << "error: --size takes WxH, each from 64 to 16384, not '" << playSize << "'\n";
        return 2;
    }
    if (playOptions.contentDir.empty()) playOptions.contentDir = Locate("content");
    if (playOptions.contentDir.empty()) {
        std::cout << "error: cannot find the content folder from here; run from the repository "
                     "or give --content\n";
        return 2;
    }
    return Play(playOptions, std::cout);
}
