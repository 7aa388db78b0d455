// Per-frame dispatch: the world's frame over 100,000 live behaviours against a bare loop of
// virtual calls over the very same objects.
//
// There is no public way to run only the Update pass, so the world side times a whole
// World::Step(). The time scale is 0, so no physics step is due; the bench behaviour overrides
// only Update, so the frame's FixedUpdate and LateUpdate passes have nobody to call. What
// remains besides the Update pass are the empty scheduler, routine and destruction queues.
//
// The pass over 100,000 objects is bound by memory, and on a shared machine its speed drifts
// by more than the ratio being measured from one second to the next. So each iteration runs
// the world's frame and the bare loop back to back over the same scene and times each on its
// own; the counters give both per frame and their ratio. A second bare loop, Update then
// LateUpdate, shows what a frame that called every hook on every behaviour would cost.
//
// Run warm, the three loops share one cache: each finds the objects the one before left
// there. The cold variant writes over a buffer four times the last-level cache before each
// loop, so each starts from memory as a game's frame does after everything else it ran.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "BenchBehaviour.h"
#include "BenchScene.h"
#include "DispatchLoop.h"
#include "engine/World.h"

namespace {

constexpr int kBehaviours = 100'000;

struct DispatchScene {
    std::unique_ptr<World> world;
    std::vector<Behaviour*> behaviours;
    std::vector<BenchBehaviour*> benches;

    DispatchScene() {
        RegisterBenchTypes();
        world = std::make_unique<World>();
        benches = AddBenchBehaviours(*world, kBehaviours);
        behaviours.assign(benches.begin(), benches.end());
        world->SetTimeScale(0);
        world->Step();  // runs the Starts
    }

    long Updates() const {
        long sum = 0;
        for (const BenchBehaviour* b : benches) sum += b->count;
        return sum;
    }
};

using Clock = std::chrono::steady_clock;

template <class F>
double Seconds(F&& run) {
    auto start = Clock::now();
    run();
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Larger than the last-level cache of any machine this runs on (32 MB on the development one).
constexpr size_t kFlushBytes = size_t(128) << 20;

void FlushCaches(std::vector<char>& buffer) {
    for (size_t i = 0; i < buffer.size(); i += 64) buffer[i] = char(buffer[i] + 1);
    benchmark::ClobberMemory();
}

void RunDispatch(benchmark::State& state, bool cold) {
    DispatchScene scene;
    std::vector<char> flush(cold ? kFlushBytes : 0);
    long before = scene.Updates();
    double world = 0, bare = 0, bareWithLate = 0;
    for (auto _ : state) {
        FlushCaches(flush);
        world += Seconds([&] { scene.world->Step(); });
        FlushCaches(flush);
        bare += Seconds([&] { CallUpdates(scene.behaviours); });
        FlushCaches(flush);
        bareWithLate += Seconds([&] { CallUpdatesAndLateUpdates(scene.behaviours); });
    }
    // Each iteration updates every behaviour three times: the frame and both bare loops.
    long expected = 3 * long(state.iterations()) * kBehaviours;
    if (scene.Updates() - before != expected) state.SkipWithError("not every Update ran");
    const double frames = double(state.iterations());
    state.counters["world_us"] = world / frames * 1e6;
    state.counters["bare_us"] = bare / frames * 1e6;
    state.counters["bare_with_late_us"] = bareWithLate / frames * 1e6;
    state.counters["ratio"] = world / bare;
}

void BM_Dispatch_WorldStepVsBareLoop(benchmark::State& state) {
    RunDispatch(state, false);
}
BENCHMARK(BM_Dispatch_WorldStepVsBareLoop)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_Dispatch_WorldStepVsBareLoopCold(benchmark::State& state) {
    RunDispatch(state, true);
}
BENCHMARK(BM_Dispatch_WorldStepVsBareLoopCold)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
