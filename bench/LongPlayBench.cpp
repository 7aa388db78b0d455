// Long play: whether memory stays flat once a game has warmed up.
//
// LongPlay_MixedWaitRoutines  100,000 routines, each waiting in turn for a few frames' worth of
//                             seconds, the next frame, the end of the frame, the next physics
//                             step and up to two seconds, stepped through whole frames for 60
//                             simulated seconds.
// LongPlay_ObjectWaves        1,000,000 objects (with a behaviour each) made and destroyed in
//                             waves of 10,000.
//
// Each reports the process's peak resident memory after the first simulated second (or first
// wave) and at the end; the peak is reset at the start, so run one at a time
// (--benchmark_filter=LongPlay_ObjectWaves) for the figures to be that bench's alone.

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchBehaviour.h"
#include "engine/World.h"
#include "platform/Registry.h"

namespace {

class MixedWaiter : public Behaviour {
public:
    int turn = 0;
    long resumes = 0;

    Routine Wander() {
        for (;;) {
            ++resumes;
            switch ((turn++ + int(handle().index)) % 5) {
                case 0:
                    co_await WaitForSeconds(double(handle().index % 10) / 60.0);
                    break;
                case 1:
                    co_await WaitForNextFrame();
                    break;
                case 2:
                    co_await WaitForEndOfFrame();
                    break;
                case 3:
                    co_await WaitForFixedUpdate();
                    break;
                default:
                    co_await WaitForSeconds(double(handle().index % 121) / 60.0);
                    break;
            }
        }
    }
};

void RegisterLongPlayTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterBenchTypes();
    Registry::Get().Class<MixedWaiter>("MixedWaiter").Base<Behaviour>();
}

long ProcStatusKilobytes(const char* key) {
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(key) + ":";
    for (std::string line; std::getline(status, line);)
        if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
    return 0;
}

// Peak resident memory from here on: the kernel resets the mark to what is resident now.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

double PeakMegabytes() {
    return double(ProcStatusKilobytes("VmHWM")) / 1024;
}

void ReportPeaks(benchmark::State& state, double early, double late) {
    state.counters["peak_early_mb"] = early;
    state.counters["peak_end_mb"] = late;
    state.counters["growth_pct"] = early > 0 ? (late / early - 1) * 100 : 0;
}

void BM_LongPlay_MixedWaitRoutines(benchmark::State& state) {
    RegisterLongPlayTypes();
    constexpr int kRoutines = 100'000;
    constexpr int kFrames = 60 * 60;
    for (auto _ : state) {
        ResetPeak();
        auto world = std::make_unique<World>();
        std::vector<MixedWaiter*> waiters;
        GameObject* group = nullptr;
        for (int i = 0; i < kRoutines; ++i) {
            if (i % 100 == 0) group = GameObject::Create("Group");
            GameObject* o = world->CreateObject("Waiter", group);
            world->FinishCreation(*o);
            waiters.push_back(o->AddComponent<MixedWaiter>());
        }
        for (MixedWaiter* w : waiters) w->StartRoutine(w->Wander());
        double early = 0;
        for (int f = 1; f <= kFrames; ++f) {
            world->Step();
            if (f == 60) early = PeakMegabytes();
        }
        long resumes = 0;
        for (const MixedWaiter* w : waiters) resumes += w->resumes;
        state.counters["resumes"] = double(resumes);
        ReportPeaks(state, early, PeakMegabytes());
    }
}
BENCHMARK(BM_LongPlay_MixedWaitRoutines)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LongPlay_ObjectWaves(benchmark::State& state) {
    RegisterLongPlayTypes();
    constexpr int kWaves = 100;
    constexpr int kPerWave = 10'000;
    for (auto _ : state) {
        ResetPeak();
        auto world = std::make_unique<World>();
        double early = 0;
        for (int wave = 0; wave < kWaves; ++wave) {
            std::vector<GameObject*> groups;
            for (int i = 0; i < kPerWave; ++i) {
                if (i % 100 == 0) groups.push_back(GameObject::Create("Wave"));
                GameObject* o = world->CreateObject("Item", groups.back());
                world->FinishCreation(*o);
                o->AddComponent<BenchBehaviour>();
            }
            world->Step();
            for (GameObject* g : groups) Object::Destroy(g);
            world->Step();
            if (wave == 0) early = PeakMegabytes();
        }
        ReportPeaks(state, early, PeakMegabytes());
    }
    state.SetItemsProcessed(long(state.iterations()) * kWaves * kPerWave);
}
BENCHMARK(BM_LongPlay_ObjectWaves)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
