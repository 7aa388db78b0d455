// The household command: play, run scenario scripts, check the content.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/CheckContent.h"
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

    std::string playScript;
    std::string playContent;
    CLI::App* play = app.add_subcommand("play", "Play the game");
    play->add_option("SCRIPT", playScript, "Scenario to run until the window exists");
    play->add_option("--content", playContent, "Content folder");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }

    if (*run) return ScenarioRunner(std::cout).Run(scripts, runOptions);
    if (*check) return CheckContent(contentFolder, std::cout);

    std::cout << "The game window arrives in a later version; until then `play` runs the example "
                 "scenario headless.\n";
    if (playScript.empty()) playScript = Locate("tests/scenarios/example.scenario");
    if (playContent.empty()) playContent = Locate("content");
    if (playScript.empty() || playContent.empty()) {
        std::cout << "error: cannot find tests/scenarios/example.scenario and content/ from here; "
                     "run from the repository or give the script and --content\n";
        return 2;
    }
    RunOptions options;
    options.contentDir = playContent;
    return ScenarioRunner(std::cout).Run({playScript}, options);
}
