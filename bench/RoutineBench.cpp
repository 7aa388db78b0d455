// Resuming routines that wait for seconds: each pass of Routines::ResumeDue wakes every routine
// due, resumes it to its next wait and files it again. Timed per resume, against resuming the
// same kind of coroutine straight from a list of handles with no bookkeeping at all.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "BenchBehaviour.h"
#include "BenchScene.h"
#include "engine/World.h"

namespace {

struct Spinners {
    std::unique_ptr<World> world;
    std::vector<BenchBehaviour*> behaviours;

    // `frames` > 0 gives the routines waits of 0 to frames-1 frame steps, spread evenly.
    Spinners(int count, int frames) {
        RegisterBenchTypes();
        world = std::make_unique<World>();
        behaviours = AddBenchBehaviours(*world, count);
        if (frames > 0)
            for (int i = 0; i < count; ++i)
                behaviours[size_t(i)]->waitSeconds = (i % frames) * world->frameStep();
        world->Step();
        for (BenchBehaviour* b : behaviours) b->StartRoutine(b->Spin());
    }
    long Turns() const {
        long sum = 0;
        for (const BenchBehaviour* b : behaviours) sum += b->count;
        return sum;
    }
};

// Every routine waits WaitForSeconds(0), so every pass resumes all of them.
void BM_Routine_ResumeZeroWait(benchmark::State& state) {
    Spinners spinners(int(state.range(0)), 0);
    Routines& routines = spinners.world->routines();
    const double now = spinners.world->time();
    long frame = spinners.world->frameCount();
    long before = spinners.Turns();
    for (auto _ : state) routines.ResumeDue(now, ++frame);
    long resumed = spinners.Turns() - before;
    if (resumed != long(state.iterations()) * state.range(0))
        state.SkipWithError("not every routine resumed");
    state.SetItemsProcessed(resumed);
}
BENCHMARK(BM_Routine_ResumeZeroWait)->Arg(1'000)->Arg(100'000);

// Waits of 0 to 9 frames: each pass wakes about a fifth of them, the rest stay in the queue.
void BM_Routine_ResumeSmallWaits(benchmark::State& state) {
    Spinners spinners(int(state.range(0)), 10);
    Routines& routines = spinners.world->routines();
    const double step = spinners.world->frameStep();
    double now = spinners.world->time();
    long frame = spinners.world->frameCount();
    long before = spinners.Turns();
    for (auto _ : state) {
        now += step;
        routines.ResumeDue(now, ++frame);
    }
    state.SetItemsProcessed(spinners.Turns() - before);
}
BENCHMARK(BM_Routine_ResumeSmallWaits)->Arg(1'000)->Arg(100'000);

// The same frames through whole World::Step()s, with the per-frame passes over the owners
// included (time scale 1: FixedUpdate passes too). Shows what a game sees, not the limit.
void BM_Routine_ResumeThroughStep(benchmark::State& state) {
    Spinners spinners(int(state.range(0)), 0);
    long before = spinners.Turns();
    for (auto _ : state) spinners.world->Step();
    state.SetItemsProcessed(spinners.Turns() - before);
}
BENCHMARK(BM_Routine_ResumeThroughStep)->Arg(100'000);

// Resumes the handles straight from a list, in the order they were made or shuffled.
void BareResumes(benchmark::State& state, bool shuffled) {
    std::vector<BenchBehaviour> owners(size_t(state.range(0)));
    std::vector<Routine::Handle> handles;
    for (BenchBehaviour& b : owners) {
        handles.push_back(b.Spin().Release());
        handles.back().resume();
    }
    if (shuffled) std::shuffle(handles.begin(), handles.end(), std::mt19937(7));
    for (auto _ : state)
        for (Routine::Handle h : handles) h.resume();
    long resumed = 0;
    for (const BenchBehaviour& b : owners) resumed += b.count;
    for (Routine::Handle h : handles) h.destroy();
    state.SetItemsProcessed(resumed);
}

void BM_Routine_BareResume(benchmark::State& state) {
    BareResumes(state, false);
}
BENCHMARK(BM_Routine_BareResume)->Arg(1'000)->Arg(100'000);

// What the memory costs a loop that cannot look ahead: the same bare resumes in a shuffled
// order, as routines with different waits come due in an order that has nothing to do with where
// they live. The runtime's passes fetch a few entries ahead, so they can come in under it.
void BM_Routine_BareResumeShuffled(benchmark::State& state) {
    BareResumes(state, true);
}
BENCHMARK(BM_Routine_BareResumeShuffled)->Arg(100'000);

}  // namespace
