// Per-frame dispatch: the world's frame over 100,000 live behaviours against a bare loop of
// virtual calls over the very same objects.
//
// There is no public way to run only the Update pass, so the world side times a whole
// World::Step(). The time scale is 0, so no physics step is due and no FixedUpdate pass runs;
// what remains is the Update pass, the LateUpdate pass (an empty virtual call per behaviour)
// and the empty scheduler, routine and destruction queues. Both bare loops are reported: the
// Update-only loop is the baseline asked for, the Update+LateUpdate loop is the same work the
// frame really does.

#include <benchmark/benchmark.h>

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

void CheckUpdates(benchmark::State& state, const DispatchScene& scene, long before) {
    long expected = long(state.iterations()) * kBehaviours;
    if (scene.Updates() - before != expected) state.SkipWithError("not every Update ran");
    state.SetItemsProcessed(expected);
}

void BM_Dispatch_WorldStep(benchmark::State& state) {
    DispatchScene scene;
    long before = scene.Updates();
    for (auto _ : state) scene.world->Step();
    CheckUpdates(state, scene, before);
}
BENCHMARK(BM_Dispatch_WorldStep)->Unit(benchmark::kMicrosecond);

void BM_Dispatch_BareUpdateLoop(benchmark::State& state) {
    DispatchScene scene;
    long before = scene.Updates();
    for (auto _ : state) {
        CallUpdates(scene.behaviours);
        benchmark::ClobberMemory();
    }
    CheckUpdates(state, scene, before);
}
BENCHMARK(BM_Dispatch_BareUpdateLoop)->Unit(benchmark::kMicrosecond);

void BM_Dispatch_BareUpdateAndLateUpdateLoop(benchmark::State& state) {
    DispatchScene scene;
    long before = scene.Updates();
    for (auto _ : state) {
        CallUpdatesAndLateUpdates(scene.behaviours);
        benchmark::ClobberMemory();
    }
    CheckUpdates(state, scene, before);
}
BENCHMARK(BM_Dispatch_BareUpdateAndLateUpdateLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
