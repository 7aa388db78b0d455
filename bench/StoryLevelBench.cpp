// Levels of the shipped story scene, played headless from the load to the completion panel.
// The first level: the objective text, the intro cutscene watched to its end, three objectives
// (one with a cutscene that hands the player the car) completed by calls, the level-complete
// cutscene and the panel. Grandma's visit: the father walks (movement and trigger volumes), two
// conversations type out letter by letter, a speaking trigger runs its lines, and companions
// walk in the closing cutscene. Reported as simulated seconds per wall second, and as the
// process's peak resident memory: run one alone (--benchmark_filter=StoryLevel_PlayFirstLevel)
// for that figure to be the scene's and not another bench's.

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "BenchBehaviour.h"
#include "app/Runner.h"

namespace {

// The road of the first level; the waits are those a player who reads fast would see.
constexpr const char* kScript = R"(
load FPSGameplayChange
seconds 1.2
click /Canvas/ObjectivePanel/OkBtn
seconds 6.2
seconds 1.7
click /Canvas/ObjectivePanel/OkBtn
seconds 1
call /Levels/Level1 LevelController.CheckForObjectives
seconds 1.7
click /Canvas/ObjectivePanel/OkBtn
seconds 4.1
call /Levels/Level1 LevelController.CheckForObjectives
seconds 1.7
click /Canvas/ObjectivePanel/OkBtn
call /Levels/Level1 LevelController.CheckForObjectives
seconds 5.2
expect /Canvas/GameCompletePanel.active == true
expect pref int Coins == 500
expect log count error == 0
)";

// Grandma's visit, played as its scenario plays it: walking, talking points, the garden path.
constexpr const char* kGrandmaScript = R"(
pref set int SelectedLevel 3
load FPSGameplayChange
seconds 1.2
click /Canvas/ObjectivePanel/OkBtn
seconds 4.1
seconds 1.7
click /Canvas/ObjectivePanel/OkBtn
seconds 2.2
axis Vertical 1
seconds 1
axis Vertical 0
move /Characters/Father/Body -23 0 -17
seconds 1.5
click /Canvas/ConversationPanel/NextBtn
seconds 1.5
click /Canvas/ConversationPanel/NextBtn
seconds 1.5
click /Canvas/ConversationPanel/NextBtn
seconds 1.5
click /Canvas/ConversationPanel/NextBtn
seconds 2.7
click /Canvas/ObjectivePanel/OkBtn
axis Horizontal -1
seconds 1
axis Horizontal 0
move /Characters/Father/Body -29 0 -22
seconds 9
move /Characters/Father/Body -33 0 -27
seconds 1.2
click /Canvas/ConversationPanel/NextBtn
seconds 1.5
click /Canvas/ConversationPanel/NextBtn
seconds 5.2
expect /Canvas/GameCompletePanel.active == true
expect pref int Coins == 500
expect log count error == 0
)";

constexpr double kFps = 60;

// Seconds of game a script covers: its `seconds` lines, and the frame the load takes.
double SimulatedSeconds(const char* script) {
    std::istringstream lines(script);
    std::string word;
    double seconds = 1 / kFps;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        double value = 0;
        if (in >> word && word == "seconds" && in >> value) seconds += value;
    }
    return seconds;
}

// Peak resident set of this process, in megabytes, from /proc.
double PeakResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    return 0;
}

void PlayStoryLevel(benchmark::State& state, const char* script) {
    RegisterBenchTypes();
    RunOptions options;
    options.contentDir = std::string(HOUSEHOLD_SOURCE_DIR) + "/content";
    options.fps = kFps;
    for (auto _ : state) {
        std::ostringstream out;
        ScenarioRunner runner(out);
        if (runner.RunText(script, "story-level", options) != kRunPassed) {
            state.SkipWithError(("the level did not complete:\n" + out.str()).c_str());
            return;
        }
    }
    const double simulated = SimulatedSeconds(script) * double(state.iterations());
    state.counters["sim_per_wall"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["peak_rss_mb"] = PeakResidentMegabytes();
}

void BM_StoryLevel_PlayFirstLevel(benchmark::State& state) {
    PlayStoryLevel(state, kScript);
}
BENCHMARK(BM_StoryLevel_PlayFirstLevel)->Unit(benchmark::kMillisecond);

void BM_StoryLevel_PlayGrandmaVisit(benchmark::State& state) {
    PlayStoryLevel(state, kGrandmaScript);
}
BENCHMARK(BM_StoryLevel_PlayGrandmaVisit)->Unit(benchmark::kMillisecond);

}  // namespace
