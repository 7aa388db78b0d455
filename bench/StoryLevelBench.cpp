// Levels of the shipped story scene, played headless from the load to the completion panel.
//   PlayFirstLevel   the objective text, the intro cutscene watched to its end, three objectives
//                    (one with a cutscene that hands the player the car) completed by calls, the
//                    level-complete cutscene and the panel
//   PlayChoresLevel  the second level as its scenario plays it: walking into trigger volumes,
//                    the use and drop buttons, task animations, the water's wait, the cooking
//                    button held, the keypad, the study door, the desk and the garden
//   PlayDriveHome    the third level as its scenario plays it: the drive home
//   PlayGrandmaVisit the last level as its scenario plays it: walking, trigger volumes, two
//                    conversations typing out letter by letter, a speaking trigger, a follower
//                    and companions walking in the closing cutscene
// Reported as simulated seconds per wall-clock second (timed round the runs themselves, not by
// the process's CPU time), and as the process's peak resident memory:
// run one alone (--benchmark_filter=StoryLevel_PlayChores) for that figure to be the level's
// and not another bench's.

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "BenchBehaviour.h"
#include "app/Runner.h"

namespace {

constexpr double kFps = 60;

// Seconds of game a script covers: its `seconds` and `frames` lines, and the frame each load
// takes.
double SimulatedSeconds(const std::string& script) {
    std::istringstream lines(script);
    std::string word;
    double seconds = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        double value = 0;
        if (!(in >> word)) continue;
        if (word == "load") seconds += 1 / kFps;
        if (word == "seconds" && in >> value) seconds += value;
        if (word == "frames" && in >> value) seconds += value / kFps;
    }
    return seconds;
}

std::string ReadScenario(const std::string& name) {
    std::ifstream in(std::string(HOUSEHOLD_SOURCE_DIR) + "/tests/scenarios/" + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Peak resident set of this process, in megabytes, from /proc.
double PeakResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    return 0;
}

void PlayScript(benchmark::State& state, const std::string& script, const char* name) {
    RegisterBenchTypes();
    RunOptions options;
    options.contentDir = std::string(HOUSEHOLD_SOURCE_DIR) + "/content";
    options.fps = kFps;
    double wall = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::ostringstream out;
        ScenarioRunner runner(out);
        const int result = runner.RunText(script, name, options);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (result != kRunPassed) {
            state.SkipWithError(("the level did not complete:\n" + out.str()).c_str());
            return;
        }
    }
    const double simulated = SimulatedSeconds(script) * double(state.iterations());
    state.counters["sim_per_wall"] = simulated / wall;
    state.counters["peak_rss_mb"] = PeakResidentMegabytes();
}

// A level played by its scenario under tests/scenarios.
void PlayScenario(benchmark::State& state, const std::string& file) {
    const std::string script = ReadScenario(file);
    if (script.empty()) {
        state.SkipWithError(("tests/scenarios/" + file + " is missing").c_str());
        return;
    }
    PlayScript(state, script, file.c_str());
}

void BM_StoryLevel_PlayFirstLevel(benchmark::State& state) {
    PlayScenario(state, "story_play_first_level.scenario");
}
BENCHMARK(BM_StoryLevel_PlayFirstLevel)->Unit(benchmark::kMillisecond);

void BM_StoryLevel_PlayChoresLevel(benchmark::State& state) {
    PlayScenario(state, "story_play_chores.scenario");
}
BENCHMARK(BM_StoryLevel_PlayChoresLevel)->Unit(benchmark::kMillisecond);

void BM_StoryLevel_PlayDriveHome(benchmark::State& state) {
    PlayScenario(state, "story_play_drive_home.scenario");
}
BENCHMARK(BM_StoryLevel_PlayDriveHome)->Unit(benchmark::kMillisecond);

void BM_StoryLevel_PlayGrandmaVisit(benchmark::State& state) {
    PlayScenario(state, "story_play_grandma.scenario");
}
BENCHMARK(BM_StoryLevel_PlayGrandmaVisit)->Unit(benchmark::kMillisecond);

}  // namespace
