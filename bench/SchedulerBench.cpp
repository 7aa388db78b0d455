// Scheduled calls by name: 1,000,000 calls with varied delays over 1,000 behaviours, then ten
// seconds of frames so every one of them runs, against a bare binary heap of (time, id) pairs
// that does the same pushes, pops and one indirect call per entry.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "BenchBehaviour.h"
#include "BenchScene.h"
#include "engine/World.h"
#include "platform/Registry.h"

namespace {

constexpr int kCalls = 1'000'000;
constexpr int kOwners = 1'000;
constexpr double kSpan = 10.0;  // seconds over which the delays spread
constexpr int kFrames = 600;

// Delays spread over the span, in a fixed pseudo-random order, rounded to frames so that
// many calls share a due time (as calls scheduled in the same frame with the same delay do).
std::vector<double> Delays() {
    std::vector<double> delays(kCalls);
    uint64_t x = 0x9E3779B97F4A7C15ull;
    for (double& d : delays) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        d = double(x % (kFrames * 4)) / (kFrames * 4) * kSpan;
    }
    return delays;
}

double FrameTime(int frame) {
    return kSpan * frame / kFrames;
}

struct Owners {
    std::unique_ptr<World> world;
    std::vector<BenchBehaviour*> behaviours;

    Owners() {
        RegisterBenchTypes();
        world = std::make_unique<World>();
        behaviours = AddBenchBehaviours(*world, kOwners);
        world->Step();
    }
    long Calls() const {
        long sum = 0;
        for (const BenchBehaviour* b : behaviours) sum += b->count;
        return sum;
    }
};

void Finish(benchmark::State& state, long ran) {
    long expected = long(state.iterations()) * kCalls;
    if (ran != expected) state.SkipWithError("not every scheduled call ran");
    state.SetItemsProcessed(expected);
}

void BM_Schedule_Scheduler(benchmark::State& state) {
    Owners owners;
    const std::vector<double> delays = Delays();
    const MethodInfo* tick = TypeOf(typeid(BenchBehaviour)).FindMethod("Tick");
    Scheduler& scheduler = owners.world->scheduler();
    long before = owners.Calls();
    double start = 0;  // game time only goes forward: each round starts where the last ended
    for (auto _ : state) {
        for (int i = 0; i < kCalls; ++i)
            scheduler.Add(*owners.behaviours[i % kOwners], *tick, start + delays[i], -1);
        for (int frame = 0; frame <= kFrames; ++frame) scheduler.RunDue(start + FrameTime(frame));
        start += kSpan;
    }
    Finish(state, owners.Calls() - before);
}
BENCHMARK(BM_Schedule_Scheduler)->Unit(benchmark::kMillisecond);

// The whole named path: the name is resolved by Behaviour::Invoke at every call.
void BM_Schedule_InvokeByName(benchmark::State& state) {
    Owners owners;
    const std::vector<double> delays = Delays();
    Scheduler& scheduler = owners.world->scheduler();
    const double now = owners.world->time();
    // The world's clock stands still here, so each round's delays grow by the span instead and
    // the scheduler's clock, as a game's, only goes forward.
    double offset = 0;
    long before = owners.Calls();
    for (auto _ : state) {
        for (int i = 0; i < kCalls; ++i)
            owners.behaviours[i % kOwners]->Invoke("Tick", float(offset + delays[i]));
        for (int frame = 0; frame <= kFrames; ++frame)
            scheduler.RunDue(now + offset + FrameTime(frame) + 1e-3);
        offset += kSpan;
    }
    Finish(state, owners.Calls() - before);
}
BENCHMARK(BM_Schedule_InvokeByName)->Unit(benchmark::kMillisecond);

void TickThrough(BenchBehaviour* b) {
    b->Tick();
}

void BM_Schedule_BareHeap(benchmark::State& state) {
    Owners owners;
    const std::vector<double> delays = Delays();
    struct Target {
        BenchBehaviour* owner;
        void (*call)(BenchBehaviour*);
    };
    std::vector<Target> targets(kCalls);
    // Read through a volatile so the call stays indirect, as a call chosen at run time is.
    void (*volatile call)(BenchBehaviour*) = &TickThrough;
    using Entry = std::pair<double, uint32_t>;
    std::vector<Entry> heap;
    heap.reserve(kCalls);
    const std::greater<Entry> later;
    long before = owners.Calls();
    for (auto _ : state) {
        for (uint32_t i = 0; i < uint32_t(kCalls); ++i) {
            targets[i] = {owners.behaviours[i % kOwners], call};
            heap.push_back({delays[i], i});
            std::push_heap(heap.begin(), heap.end(), later);
        }
        for (int frame = 0; frame <= kFrames; ++frame) {
            const double now = FrameTime(frame);
            while (!heap.empty() && heap.front().first <= now) {
                const uint32_t id = heap.front().second;
                std::pop_heap(heap.begin(), heap.end(), later);
                heap.pop_back();
                targets[id].call(targets[id].owner);
            }
        }
    }
    Finish(state, owners.Calls() - before);
}
BENCHMARK(BM_Schedule_BareHeap)->Unit(benchmark::kMillisecond);

}  // namespace
