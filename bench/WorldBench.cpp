// A world made and torn down as the runner makes one for each script, with nothing loaded into
// it: an empty preference store in memory, the shipped content folder (its build list and
// settings), the physics, navigation and 2D worlds and the simulated services.
//   MakeAndTearDown  the world and its store, made and destroyed

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Content.h"
#include "engine/PrefStore.h"
#include "engine/World.h"

namespace {

void BM_World_MakeAndTearDown(benchmark::State& state) {
    WorldOptions options;
    options.contentDir = std::string(HOUSEHOLD_SOURCE_DIR) + "/content";
    for (auto _ : state) {
        WorldOptions made = options;
        made.prefs = PrefStore::OpenInMemory();
        auto world = std::make_unique<World>(std::move(made));
        if (!world->content().setupErrors().empty()) {
            state.SkipWithError("the content folder has faults");
            break;
        }
        world.reset();
    }
}
BENCHMARK(BM_World_MakeAndTearDown)->Unit(benchmark::kMicrosecond);

}  // namespace
