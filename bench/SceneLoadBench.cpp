// Loading a 10,000-object scene from JSON text in memory, against parsing the same text alone;
// and flat scenes of 20,000 and 40,000 roots, to show loading stays linear in the objects.
//
// The scene: 100 groups of 99 items under them; every object has a Transform and a
// BenchBehaviour (an int, a float, a string and a reference to another object), and every other
// item also a BenchFollower (a component reference to another object's BenchBehaviour and a
// vector). References point across groups, in a fixed pseudo-random pattern.

#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BenchBehaviour.h"
#include "engine/Content.h"
#include "engine/World.h"

namespace {

constexpr int kGroups = 100;
constexpr int kItemsPerGroup = 99;
constexpr int kObjects = kGroups * (1 + kItemsPerGroup);
constexpr int kFollowers = kGroups * ((kItemsPerGroup + 1) / 2);  // items 0, 2, 4, ...

std::string ItemPath(int group, int item) {
    return "/Group" + std::to_string(group) + "/Item" + std::to_string(item);
}

std::string SomePath(unsigned seed) {
    unsigned x = seed * 2654435761u;
    return ItemPath(int(x % kGroups), int((x >> 8) % kItemsPerGroup));
}

std::string ObjectText(const std::string& name, int n, bool follower, const std::string& children) {
    std::string s = R"({"name":")" + name + R"(","tag":"Untagged","active":true,"position":[)" +
                    std::to_string(n % 50) + ",0," + std::to_string(n / 50) +
                    R"(],"rotation":[0,)" + std::to_string(n % 360) +
                    R"(,0],"scale":[1,1,1],"components":[{"type":"BenchBehaviour","count":)" +
                    std::to_string(n) + R"(,"speed":1.5,"label":"object )" + std::to_string(n) +
                    R"(","target":")" + SomePath(unsigned(n)) + R"("})";
    if (follower)
        s += R"(,{"type":"BenchFollower","leader":")" + SomePath(unsigned(n) + 7) +
             R"(","offset":[0,1.25,-0.5]})";
    return s + R"(],"children":[)" + children + "]}";
}

std::string SceneText() {
    std::string objects;
    int n = 0;
    for (int g = 0; g < kGroups; ++g) {
        std::string items;
        for (int i = 0; i < kItemsPerGroup; ++i) {
            if (i > 0) items += ",";
            items += ObjectText("Item" + std::to_string(i), ++n, i % 2 == 0, "");
        }
        if (g > 0) objects += ",";
        objects += ObjectText("Group" + std::to_string(g), ++n, false, items);
    }
    return R"({"scene":"Bench","objects":[)" + objects + "]}";
}

void BM_SceneLoad_LoadSceneText(benchmark::State& state) {
    RegisterBenchTypes();
    const std::string text = SceneText();
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        state.ResumeTiming();
        std::vector<ContentError> errors = world->content().LoadSceneText(*world, text, "bench");
        state.PauseTiming();
        if (!errors.empty()) {
            state.SkipWithError(("the scene did not load: " + errors.front().ToString()).c_str());
            break;
        }
        if (world->behaviours().size() != size_t(kObjects + kFollowers)) {
            state.SkipWithError("the scene loaded without all its behaviours");
            break;
        }
        world.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(long(state.iterations()) * kObjects);
    state.SetBytesProcessed(long(state.iterations()) * long(text.size()));
}
BENCHMARK(BM_SceneLoad_LoadSceneText)->Unit(benchmark::kMillisecond);

// A flat scene of `count` roots, each referring to another root further on by its path: the
// shape in which every reference walks the longest list there is.
std::string FlatSceneText(int count) {
    std::string objects;
    for (int n = 0; n < count; ++n) {
        if (n > 0) objects += ",";
        objects += R"({"name":"Root)" + std::to_string(n) +
                   R"(","components":[{"type":"BenchBehaviour","target":"/Root)" +
                   std::to_string((n * 7919 + 13) % count) + R"("}]})";
    }
    return R"({"scene":"Flat","objects":[)" + objects + "]}";
}

void BM_SceneLoad_FlatRoots(benchmark::State& state) {
    RegisterBenchTypes();
    const int count = int(state.range(0));
    const std::string text = FlatSceneText(count);
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        state.ResumeTiming();
        std::vector<ContentError> errors = world->content().LoadSceneText(*world, text, "bench");
        state.PauseTiming();
        if (!errors.empty() || world->roots().size() != size_t(count)) {
            state.SkipWithError("the flat scene did not load");
            break;
        }
        world.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(long(state.iterations()) * count);
}
BENCHMARK(BM_SceneLoad_FlatRoots)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_SceneLoad_JsonParse(benchmark::State& state) {
    const std::string text = SceneText();
    for (auto _ : state) {
        nlohmann::json doc = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(doc);
    }
    state.SetItemsProcessed(long(state.iterations()) * kObjects);
    state.SetBytesProcessed(long(state.iterations()) * long(text.size()));
}
BENCHMARK(BM_SceneLoad_JsonParse)->Unit(benchmark::kMillisecond);

}  // namespace
