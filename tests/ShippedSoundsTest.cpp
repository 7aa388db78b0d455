// Every sound the shipped content names has its file under content/audio/, so the window plays
// it rather than silence, and every file is 16-bit PCM at 44.1 kHz.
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

TEST(ShippedSoundsTest, EverySoundIs16BitAt44100Hz) {
    int sounds = 0;
    for (const auto& entry : fs::directory_iterator(HOUSEHOLD_SOURCE_DIR "/content/audio")) {
        if (entry.path().extension() != ".wav") continue;
        ++sounds;
        std::ifstream in(entry.path(), std::ios::binary);
        unsigned char header[44] = {};
        in.read(reinterpret_cast<char*>(header), sizeof header);
        auto word = [&](int at, int bytes) {
            unsigned v = 0;
            for (int i = bytes - 1; i >= 0; --i) v = v << 8 | header[at + i];
            return v;
        };
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(word(20, 2), 1u);  // PCM
        EXPECT_EQ(word(24, 4), 44100u);
        EXPECT_EQ(word(34, 2), 16u);
    }
    EXPECT_GT(sounds, 0);
}

}  // namespace
