// Loading a scene of 10,000 or 100,000 objects from JSON text in memory, against parsing the
// same text into a document alone (nlohmann's, and the loader's own reader into values) and
// against only tokenising it (json::accept, and a plain lexer that does no more than find the
// tokens, the floor of any reader); flat scenes of
// 20,000 and 40,000 roots, to show loading stays linear in the objects; and the shipped story
// scene into a fresh world, parsed from its text each time or built from the parsed document
// the content library keeps (what a restart, the next level or a new world costs).
//
// The scene: 100 (or 1,000) groups of 99 items under them; every object has a Transform and a
// BenchBehaviour (an int, a float, a string and a reference to another object), and every other
// item also a BenchFollower (a component reference to another object's BenchBehaviour and a
// vector). References point across groups, in a fixed pseudo-random pattern.

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BenchBehaviour.h"
#include "app/Registrations.h"
#include "engine/Content.h"
#include "engine/World.h"
#include "engine/content/JsonReader.h"

namespace {

constexpr int kItemsPerGroup = 99;
int groups = 100;  // of the scene being made

int Objects(int groupCount) {
    return groupCount * (1 + kItemsPerGroup);
}
int Followers(int groupCount) {
    return groupCount * ((kItemsPerGroup + 1) / 2);  // items 0, 2, 4, ...
}

std::string ItemPath(int group, int item) {
    return "/Group" + std::to_string(group) + "/Item" + std::to_string(item);
}

std::string SomePath(unsigned seed) {
    unsigned x = seed * 2654435761u;
    return ItemPath(int(x % unsigned(groups)), int((x >> 8) % kItemsPerGroup));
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

// The scene text for `groupCount` groups, made once per size.
const std::string& SceneText(int groupCount) {
    static std::vector<std::pair<int, std::string>> made;
    for (const auto& [count, text] : made)
        if (count == groupCount) return text;
    groups = groupCount;
    std::string objects;
    int n = 0;
    for (int g = 0; g < groups; ++g) {
        std::string items;
        for (int i = 0; i < kItemsPerGroup; ++i) {
            if (i > 0) items += ",";
            items += ObjectText("Item" + std::to_string(i), ++n, i % 2 == 0, "");
        }
        if (g > 0) objects += ",";
        objects += ObjectText("Group" + std::to_string(g), ++n, false, items);
    }
    made.emplace_back(groupCount, R"({"scene":"Bench","objects":[)" + objects + "]}");
    return made.back().second;
}

// Objects and bytes of the scene text per second, for the benches over `SceneText(groupCount)`.
void CountObjectsAndBytes(benchmark::State& state, int groupCount, const std::string& text) {
    state.SetItemsProcessed(long(state.iterations()) * Objects(groupCount));
    state.SetBytesProcessed(long(state.iterations()) * long(text.size()));
}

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
        if (world->behaviours().size() != size_t(Objects(groupCount) + Followers(groupCount))) {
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

const char* const kStoryScene = "FPSGameplayChange";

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
    std::ifstream in(StoryOptions().contentDir + "/scenes/" + kStoryScene + ".json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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

// The loader's own reader: the same text into a document of our values, the first half of a load.
void BM_SceneLoad_ReadValues(benchmark::State& state) {
    const std::string& text = SceneText(int(state.range(0)));
    const std::string file = "bench";
    for (auto _ : state) {
        std::unique_ptr<ContentDocument> doc = ParseDocumentOver(file, text);
        if (!doc->usable) {
            state.SkipWithError("the scene text did not read");
            break;
        }
        benchmark::DoNotOptimize(doc->root);
    }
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

// The tokens of JSON text and nothing else: no nesting, no number values, no escapes decoded.
// Returns the count of tokens, or -1 at a character no token starts with.
long LexTokens(const std::string& text) {
    const char* p = text.data();
    const char* end = p + text.size();
    long tokens = 0;
    while (p < end) {
        const char c = *p;
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
            ++p;
            continue;
        }
        ++tokens;
        if (c == '"') {
            for (++p; p < end && *p != '"'; ++p)
                if (*p == '\\') ++p;
            ++p;
        } else if (c == '{' || c == '}' || c == '[' || c == ']' || c == ':' || c == ',') {
            ++p;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            while (p < end && (*p == '-' || *p == '+' || *p == '.' || *p == 'e' || *p == 'E' ||
                               (*p >= '0' && *p <= '9')))
                ++p;
        } else if (c >= 'a' && c <= 'z') {
            while (p < end && *p >= 'a' && *p <= 'z') ++p;
        } else {
            return -1;
        }
    }
    return tokens;
}

void BM_SceneLoad_PlainLexer(benchmark::State& state) {
    const std::string& text = SceneText(int(state.range(0)));
    for (auto _ : state) {
        const long tokens = LexTokens(text);
        if (tokens <= 0) {
            state.SkipWithError("the scene text did not lex");
            break;
        }
        benchmark::DoNotOptimize(tokens);
    }
    CountObjectsAndBytes(state, int(state.range(0)), text);
}
BENCHMARK(BM_SceneLoad_PlainLexer)->Unit(benchmark::kMillisecond)->Arg(100)->Arg(1000);

}  // namespace
