/*
 * Turns the argument list into one command and returns its exit code. CLI11 fills the option
 * structs and a few local strings while it parses. After that the order matters: a command that
 * needs a window leaves for the other executable first, then the types are registered, and only
 * then does the chosen command look up its content folder and run. Each headless command has its
 * own returning branch, so whatever reaches the end is play.
 */
#include "app/CommandLine.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/CheckContent.h"
#include "app/ContentLocation.h"
#include "app/Logging.h"
#include "app/Monkey.h"
#include "app/Registrations.h"
#include "app/Runner.h"

namespace {

// Replaces this process with household-play beside it, given the same arguments; returns only
// when that cannot start.
int HandToWindow(char** argv) {
    // The link names the running file itself, so the sibling is found whatever the working folder
    // is: /opt/game/bin/household leads to /opt/game/bin/household-play.
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::filesystem::path play = self.parent_path() / kWindowExecutable;
    std::string path = play.string();
    // argv[0] now points into `path`, which therefore has to live until the call. The other
    // arguments stay as they were, and the new process parses them again.
    argv[0] = path.data();
    ::execv(path.c_str(), argv);
    std::cerr << "error: cannot start the window: " << path << ": " << std::strerror(errno) << "\n";
    return 2;
}
// A screen size WxH; false, with the fault printed, when it is not one.
bool ParseSize(const std::string& text, int& width, int& height) {
    // The third conversion catches trailing text: 800x600 fills two fields and passes, 800x600px
    // fills three and is refused, and 800 alone fills one. The outputs may already be overwritten
    // when the answer is false, so callers stop there.
    char rest = 0;
    if (std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &rest) == 2 && width >= 64 &&
        height >= 64 && width <= 16384 && height <= 16384)
        return true;
    std::cerr << "error: --size takes WxH, each from 64 to 16384, not '" << text << "'\n";
    return false;
}
}  // namespace

int RunCommandLine(int argc, char** argv, const WindowCommands* window) {
    // Options bind to variables by reference: each variable has to outlive app.parse and holds the
    // user's value only after it.
    CLI::App app{"household: the game, its scenario runner and its content checker"};
    app.set_version_flag("--version", "household " HOUSEHOLD_VERSION);
    // Bare `household` plays.
    app.require_subcommand(0, 1);
    // Passes options a subcommand does not know up to the main app, so `household play -v` means
    // the same as `household -v play`. Subcommands copy this setting when they are created, so it
    // has to come before the first add_subcommand.
    app.fallthrough();
    std::string logLevel = "info";
    app.add_option("--log-level", logLevel, "Play's log: trace, debug, info, warning, error or off")
        ->capture_default_str();
    // A flag bound to an int counts its uses: -v gives 1, -vv gives 2.
    int verbose = 0;
    app.add_flag("-v,--verbose", verbose, "Play's log at debug level (-vv: trace)");

    RunOptions runOptions;
    std::vector<std::string> scripts;
    CLI::App* run = app.add_subcommand("run", "Run scenario scripts headless, each in a new world");
    std::string runContent;
    run->add_option("--content", runContent, "Content folder (default: the game's own)");
    CLI::Option* prefs = run->add_option("--prefs", runOptions.prefsFile,
                                         "Preference store file, shared by every script");
    // Fresh is what a run does without --prefs; the flag makes that explicit in a command line.
    bool fresh = false;
    run->add_flag("--fresh", fresh, "An empty preference store in memory for each script")
        ->excludes(prefs);
    // capture_default_str reads the bound field at this moment, so the default in the help text is
    // the struct's own initial value. A number outside the range is a parse error.
    run->add_option("--fps", runOptions.fps, "Frames per second of the fixed frame step")
        ->check(CLI::Range(1.0, 1000.0))
        ->capture_default_str();
    run->add_flag("--debug-log", runOptions.debugLog, "Print the log's debug lines too");
    // Taken as text and split by ParseSize after parsing. While it is empty, the width and height
    // in the options keep their initial values.
    std::string runSize;
    run->add_option("--size", runSize,
                    "Screen WxH that clicks aim at (default: each canvas's reference resolution)");
    run->add_option("SCRIPT", scripts, "Scenario scripts")->required();
    run->footer(
        "Exit codes: 0 every expect held; 2 a script or content error (the script stops at that "
        "line; also a script over 16 MB or a line over 64 KiB); 3 an expect failed (the script "
        "goes on). The runner never exits with 1 itself: 1 is a fault caught by the address or "
        "undefined-behaviour sanitizer, and a crash shows as the signal's code. Of several "
        "scripts, an error outranks a failed expect.");

    std::string checkContent;
    CLI::App* check = app.add_subcommand(
        "check-content", "Load every scene and template of a content folder and report faults");
    check->add_option("DIR", checkContent, "Content folder (default: the game's own)");

    MonkeyOptions monkeyOptions;
    CLI::App* monkey = app.add_subcommand(
        "monkey", "Random input over every scene of the build, the invariants checked after each");
    std::string monkeyContent;
    monkey->add_option("--content", monkeyContent, "Content folder (default: the game's own)");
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
    std::string playSize;
    CLI::App* play = app.add_subcommand("play", "Play the game in a window");
    play->add_option("--script", playOptions.script,
                     "A scenario script to play in the window; it ends the session");
    play->add_option("--content", playOptions.contentDir, "Content folder");
    CLI::Option* playPrefs =
        play->add_option("--prefs", playOptions.prefsFile,
                         "Preference store file (default: the player's own store)");
    // A session has one store, so --fresh together with --prefs is a parse error.
    play->add_flag("--fresh", playOptions.fresh, "An empty preference store in memory")
        ->excludes(playPrefs);
    play->add_option("--size", playSize, "Window size WxH (default: the player's settings)");
    play->add_flag("--fullscreen", playOptions.fullscreen, "Start in fullscreen");
    play->add_option("--frames", playOptions.frames, "Quit after N frames")
        ->check(CLI::PositiveNumber);
    play->add_flag("--stats", playOptions.stats,
                   "Vsync off; print the frame times as the last line");
    play->add_option("--record", playOptions.record,
                     "Write the session as a scenario script that `household run` replays; the "
                     "world steps 1/60 s each shown frame while recording");
    play->add_flag("--debug-log", playOptions.debugLog, "Print the log's debug lines too (as -v)");

    AutoplayOptions autoplayOptions;
    CLI::App* autoplay = app.add_subcommand(
        "autoplay",
        "Play shipped levels with a player's inputs alone; exit 1 when one is not "
        "finished");
    std::string autoplayContent;
    autoplay->add_option("--content", autoplayContent, "Content folder (default: the game's own)");
    autoplay->add_flag("--window", autoplayOptions.window, "Play visibly in a window");
    autoplay->add_flag("--trace", autoplayOptions.trace,
                       "A line for each press, objective and place reached");
    autoplay->add_option("--profile", autoplayOptions.profile, "Combat profile");
    autoplay
        ->add_option("--limit", autoplayOptions.longestLevelSeconds,
                     "Simulated seconds before a level counts as not finished")
        ->check(CLI::Range(1.0, 86400.0))
        ->capture_default_str();
    autoplay->add_option("LEVEL", autoplayOptions.levels,
                         "Levels to play (story/Level1, zombie/Level2, ...); default: all");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version arrive here as exceptions too; app.exit prints their text and gives
        // 0. Real parse errors are folded into 2, whatever code CLI11 has for them, so they agree
        // with the other usage errors.
        return app.exit(e) == 0 ? 0 : 2;
    }
    // Autoplay needs a window only with --window; otherwise a window is needed when none of run,
    // check-content and monkey was chosen, which leaves play and the bare command. This comes
    // before registration and the content lookup because the new process does both itself.
    if (!window && (*autoplay ? autoplayOptions.window : !*run && !*check && !*monkey))
        return HandToWindow(argv);
    RegisterAllTypes();

    // Prints why no folder was found and returns an empty string, which the headless commands turn
    // into exit code 2.
    auto locate = [](const std::string& named) {
        ContentLocation where = LocateContent(named);
        if (where.folder.empty()) std::cerr << "error: " << where.problem << "\n";
        return where.folder;
    };
    if (*run) {
        runOptions.contentDir = locate(runContent);
        if (runOptions.contentDir.empty()) return 2;
        if (!runSize.empty() && !ParseSize(runSize, runOptions.width, runOptions.height)) return 2;
        return ScenarioRunner(std::cout).Run(scripts, runOptions);
    }
    if (*check) {
        std::string folder = locate(checkContent);
        return folder.empty() ? 2 : CheckContent(folder, std::cout);
    }
    if (*monkey) {
        monkeyOptions.contentDir = locate(monkeyContent);
        return monkeyOptions.contentDir.empty() ? 2 : RunMonkey(monkeyOptions, std::cout);
    }
    if (*autoplay) {
        autoplayOptions.contentDir = locate(autoplayContent);
        if (autoplayOptions.contentDir.empty()) return 2;
        // Without window callbacks openWindow stays unset, which is enough because an --window run
        // was handed over above. The lambda reads autoplayOptions by reference, so the folder it
        // opens is the one located just before.
        if (window)
            autoplayOptions.openWindow = [window, &autoplayOptions] {
                return window->openAutoplayWindow(autoplayOptions.contentDir, std::cout);
            };
        return Autoplay(autoplayOptions, std::cout);
    }

    // Only play is left, and `window` is not null here: a play without it was handed over above.
    if (!playSize.empty() && !ParseSize(playSize, playOptions.width, playOptions.height)) return 2;
    // Parsed only to refuse an unknown word; play receives the word itself. The check comes before
    // the overrides, so a bad --log-level is an error even with -v.
    spdlog::level::level_enum level = spdlog::level::info;
    if (!ParseLogLevel(logLevel, level)) {
        std::cerr << "error: --log-level takes trace, debug, info, warning, error or off, not '"
                  << logLevel << "'\n";
        return 2;
    }
    // The later line wins: `--log-level error --debug-log -vv` starts at error, becomes debug and
    // ends as trace.
    if (playOptions.debugLog) logLevel = "debug";
    if (verbose > 0) logLevel = verbose > 1 ? "trace" : "debug";
    // Goes in as the folder named on the command line and comes out as the one located.
    playOptions.contentDir = locate(playOptions.contentDir);
    return window->play(playOptions, logLevel);
}
