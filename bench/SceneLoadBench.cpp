// Loading a scene of 10,000 or 100,000 objects from JSON text in memory, against parsing the
// same text into a document alone (nlohmann's, and the loader's own reader into values) and
// against only tokenising it (json::accept, and a plain lexer that does no more than find the
// tokens, the floor of any reader); flat scenes of
// 20,000 and 40,000 roots, to show loading stays linear in the objects; and the shipped story
// scene into a fresh world, parsed from its text each time or built from the parsed document
// the content library keeps (what a restart, the next level or a new world costs).
//
// The shipped story scene's text is also read alone, by the lexer and by the loader's reader, as
// simdjson's parsers read it in SimdjsonBench.cpp where the build has simdjson. The made scene
// is described in SceneText.h.

#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BenchBehaviour.h"
#include "SceneText.h"
#include "app/Registrations.h"
#include "engine/Content.h"
#include "engine/World.h"
#include "engine/content/JsonReader.h"

namespace {

void BM_SceneLoad_LoadSceneText(benchmark::State& state) {
    RegisterBenchTypes();
    const int groupCount = int(state.range(0));
    const std::string& text = SceneText(groupCount);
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
        if (world->behaviours().size() !=
            size_t(SceneObjects(groupCount) + SceneFollowers(groupCount))) {
            state.SkipWithError("the scene loaded without all its behaviours");
            break;
        }
        world.reset();
        state.ResumeTiming();
    }
    CountObjectsAndBytes(state, groupCount, text);
}
BENCHMARK(BM_SceneLoad_LoadSceneText)->Unit(benchmark::kMillisecond)->Arg(100)->Arg(1000);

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

WorldOptions StoryOptions() {
    WorldOptions options;
    options.contentDir = std::string(HOUSEHOLD_SOURCE_DIR) + "/content";
    return options;
}

// One load into a fresh world; false (and the bench stopped) when it fails.
template <class LoadFn>
void LoadStoryScene(benchmark::State& state, LoadFn load) {
    RegisterAllTypes();
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>(StoryOptions());
        state.ResumeTiming();
        std::vector<ContentError> errors = load(*world);
        state.PauseTiming();
        if (!errors.empty() || world->roots().empty()) {
            state.SkipWithError("the story scene did not load");
            break;
        }
        world.reset();
        state.ResumeTiming();
    }
}

void BM_SceneLoad_StorySceneParsed(benchmark::State& state) {
    const std::string& text = StorySceneText();
    LoadStoryScene(state, [&](World& world) {
        return world.content().LoadSceneText(world, text, "scenes/FPSGameplayChange.json");
    });
}
BENCHMARK(BM_SceneLoad_StorySceneParsed)->Unit(benchmark::kMicrosecond);

void BM_SceneLoad_StorySceneKept(benchmark::State& state) {
    LoadStoryScene(state,
                   [](World& world) { return world.content().LoadScene(world, kStoryScene); });
}
BENCHMARK(BM_SceneLoad_StorySceneKept)->Unit(benchmark::kMicrosecond);

void BM_SceneLoad_JsonParse(benchmark::State& state) {
    const std::string& text = SceneText(int(state.range(0)));
    for (auto _ : state) {
        nlohmann::json doc = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(doc);
    }
    CountObjectsAndBytes(state, int(state.range(0)), text);
}
BENCHMARK(BM_SceneLoad_JsonParse)->Unit(benchmark::kMillisecond)->Arg(100)->Arg(1000);

// The loader's own reader making a document of our values out of `text`, the first half of a
// load, and what a kept document holds on the heap.
void ReadValues(benchmark::State& state, const std::string& text, const std::string& file) {
    for (auto _ : state) {
        std::unique_ptr<ContentDocument> doc = ParseDocumentOver(file, text);
        if (!doc->usable) {
            state.SkipWithError("the text did not read");
            break;
        }
        benchmark::DoNotOptimize(doc->root);
    }
    const size_t before = HeapInUse();
    std::unique_ptr<ContentDocument> kept = ParseDocumentOver(file, text);
    state.counters["kept_kb"] = double(HeapInUse() - before) / 1024;
    state.SetBytesProcessed(long(state.iterations()) * long(text.size()));
}

void BM_SceneLoad_ReadValues(benchmark::State& state) {
    const std::string& text = SceneText(int(state.range(0)));
    ReadValues(state, text, "bench");
    CountObjectsAndBytes(state, int(state.range(0)), text);
}
BENCHMARK(BM_SceneLoad_ReadValues)->Unit(benchmark::kMillisecond)->Arg(100)->Arg(1000);

// Only reading the tokens: the floor any loader of this text stands on.
void BM_SceneLoad_JsonAccept(benchmark::State& state) {
    const std::string& text = SceneText(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::accept(text));
    CountObjectsAndBytes(state, int(state.range(0)), text);
}
BENCHMARK(BM_SceneLoad_JsonAccept)->Unit(benchmark::kMillisecond)->Arg(100)->Arg(1000);

// Only finding the tokens of `text`.
void Lex(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        const long tokens = LexTokens(text);
        if (tokens <= 0) {
            state.SkipWithError("the text did not lex");
            break;
        }
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(long(state.iterations()) * long(text.size()));
}

void BM_SceneLoad_PlainLexer(benchmark::State& state) {
    const std::string& text = SceneText(int(state.range(0)));
    Lex(state, text);
    CountObjectsAndBytes(state, int(state.range(0)), text);
}
BENCHMARK(BM_SceneLoad_PlainLexer)->Unit(benchmark::kMillisecond)->Arg(100)->Arg(1000);

// The shipped story scene's text: the lexer's floor, and the loader's reader making its document.
void BM_SceneLoad_StoryPlainLexer(benchmark::State& state) {
    Lex(state, StorySceneText());
}
BENCHMARK(BM_SceneLoad_StoryPlainLexer)->Unit(benchmark::kMicrosecond);

void BM_SceneLoad_StoryReadValues(benchmark::State& state) {
    ReadValues(state, StorySceneText(), std::string("scenes/") + kStoryScene + ".json");
}
BENCHMARK(BM_SceneLoad_StoryReadValues)->Unit(benchmark::kMicrosecond);

}  // namespace
