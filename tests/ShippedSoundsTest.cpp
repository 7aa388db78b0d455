// Every sound the shipped content names has its file under content/audio/, so the window plays
// it rather than silence.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// Inline clips ({"name", "length"}) and clips named by an AudioSource's "clip". An Animation's
// clips look the same but are not sounds.
void CollectClips(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        if (j.contains("type") && j["type"] == "Animation") return;
        if (j.size() == 2 && j.contains("name") && j.contains("length") && j["name"].is_string())
            out.insert(j["name"].get<std::string>());
        if (j.contains("type") && j["type"] == "AudioSource" && j.contains("clip") &&
            j["clip"].is_string())
            out.insert(j["clip"].get<std::string>());
        for (const auto& [key, value] : j.items()) CollectClips(value, out);
    } else if (j.is_array()) {
        for (const auto& value : j) CollectClips(value, out);
    }
}

TEST(ShippedSoundsTest, EveryClipTheContentNamesHasASoundFile) {
    const fs::path content = HOUSEHOLD_SOURCE_DIR "/content";
    std::set<std::string> clips;
    for (const char* folder : {"scenes", "templates"})
        for (const auto& entry : fs::directory_iterator(content / folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            CollectClips(nlohmann::json::parse(in), clips);
        }
    EXPECT_FALSE(clips.empty());
    for (const std::string& clip : clips) {
        fs::path file = content / "audio" / (clip + ".wav");
        EXPECT_TRUE(fs::exists(file) && fs::file_size(file) > 44) << "no sound for " << clip;
    }
}

}  // namespace
