/*
 * Builds scene JSON by joining strings, reads a scene file from the source tree, and counts tokens
 * and heap bytes for the benches. SceneText sets the file-wide group count, then calls ObjectText
 * for each item and group, which takes its reference targets from SomePath. Both scene texts are
 * kept in function statics, so a repeated call returns the stored string.
 */
#include "SceneText.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

namespace {

constexpr int kItemsPerGroup = 99;
int groups = 100;  // of the scene being made

std::string ItemPath(int group, int item) {
    return "/Group" + std::to_string(group) + "/Item" + std::to_string(item);
}

std::string SomePath(unsigned seed) {
    // The unsigned product wraps, so a seed gives the same path in every run. With 100 groups,
    // seed 1 gives 2654435761: group 61, and item 25 from the bits above the low eight.
    unsigned x = seed * 2654435761u;
    return ItemPath(int(x % unsigned(groups)), int((x >> 8) % kItemsPerGroup));
}

std::string ObjectText(const std::string& name, int n, bool follower, const std::string& children) {
    // Name and children go in unescaped, so children must already be comma-joined objects. An n of
    // 125 gives position [25,0,2] and rotation [0,125,0].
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

}  // namespace

int SceneObjects(int groupCount) {
    return groupCount * (1 + kItemsPerGroup);
}

int SceneFollowers(int groupCount) {
    return groupCount * ((kItemsPerGroup + 1) / 2);  // items 0, 2, 4, ...
}

const std::string& SceneText(int groupCount) {
    static std::vector<std::pair<int, std::string>> made;
    for (const auto& [count, text] : made)
        if (count == groupCount) return text;
    // Must come before the loops: SomePath uses it as its modulus, and a stale count would aim
    // references at the wrong range of groups.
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
        // Items are numbered before their group, so in group 0 Item0 has n = 1 and the group
        // itself n = 100.
        objects += ObjectText("Group" + std::to_string(g), ++n, false, items);
    }
    made.emplace_back(groupCount, R"({"scene":"Bench","objects":[)" + objects + "]}");
    return made.back().second;
}

void CountObjectsAndBytes(benchmark::State& state, int groupCount, const std::string& text) {
    state.SetItemsProcessed(long(state.iterations()) * SceneObjects(groupCount));
    state.SetBytesProcessed(long(state.iterations()) * long(text.size()));
}

const char* const kStoryScene = "FPSGameplayChange";

const std::string& StorySceneText() {
    static const std::string text = [] {
        // A file that cannot be opened gives an empty string, which is then kept for the rest of
        // the process.
        std::ifstream in(std::string(HOUSEHOLD_SOURCE_DIR) + "/content/scenes/" + kStoryScene +
                         ".json");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    return text;
}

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
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            for (++p; p < end && *p != '"'; ++p)
                if (*p == '\\') ++p;
            ++p;
        } else if (c == '{' || c == '}' || c == '[' || c == ']' || c == ':' || c == ',') {
            ++p;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            // Takes the whole run without checking its form, so 1-2 counts as one token.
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

size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    // uordblks leaves out the blocks malloc maps directly, so hblkhd is added to count large ones.
    return info.uordblks + info.hblkhd;
}
