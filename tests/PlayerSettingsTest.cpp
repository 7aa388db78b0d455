// The window's settings file: written with the defaults when missing, read with remapped keys,
// and left alone (the defaults playing) when faulty, with a line naming the fault.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "frontend/PlayerSettings.h"

namespace {

namespace fs = std::filesystem;

// Checks how PlayerSettings loads its file in three situations: missing, partly filled in and
// faulty. Each test makes one of these helpers, which owns a temporary folder for the test's
// length, writes a file when it needs one, calls Load, and then looks at the settings, the problem
// text and the bytes on disk.
struct SettingsFile {
    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path folder =
        fs::temp_directory_path() / ("household-settings-" + std::to_string(getpid()));
    fs::path file = folder / "household" / "settings.json";
    // Clears what a killed run with the same id may have left; the first test needs the file to be
    // missing.
    SettingsFile() { fs::remove_all(folder); }
    ~SettingsFile() { fs::remove_all(folder); }
    void Write(const std::string& text) {
        fs::create_directories(file.parent_path());
        // The stream is a temporary and closes at the end of the statement, so the text is on disk
        // before Load reads it.
        std::ofstream(file) << text;
    }
    std::string Read() const {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST(PlayerSettingsTest, AMissingFileIsWrittenWithTheDefaults) {
    SettingsFile f;
    std::string problem;
    PlayerSettings s = PlayerSettings::Load(f.file, problem);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(s.bindings["Vertical+"], (std::vector{SDL_SCANCODE_W, SDL_SCANCODE_UP}));
    EXPECT_TRUE(s.pauseOnFocusLoss);
    std::string written = f.Read();
    EXPECT_NE(written.find("\"Vertical+\""), std::string::npos) << written;
    EXPECT_NE(written.find("\"mouseDegreesPerPixel\": 0.15"), std::string::npos) << written;
}

TEST(PlayerSettingsTest, KeysAreRemappedByScancodeName) {
    SettingsFile f;
    f.Write(R"({"bindings": {"Vertical+": ["I", "Keypad 8"]}, "pauseOnFocusLoss": false})");
    std::string problem;
    PlayerSettings s = PlayerSettings::Load(f.file, problem);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(s.bindings["Vertical+"], (std::vector{SDL_SCANCODE_I, SDL_SCANCODE_KP_8}));
    // An action the file does not mention keeps its default keys.
    EXPECT_EQ(s.bindings["Vertical-"], (std::vector{SDL_SCANCODE_S, SDL_SCANCODE_DOWN}));
    EXPECT_FALSE(s.pauseOnFocusLoss);
}

TEST(PlayerSettingsTest, AFaultyFileIsKeptAndTheDefaultsPlay) {
    const struct {
        const char* text;
        // Only part of the message, looked for anywhere in the reported problem.
        const char* fault;
    } cases[] = {
        {R"({"bindings": {"Vertical+": ["Nope"]}})",
         "bindings.Vertical+: \"Nope\" is not a key name"},
        {R"({"bindings": {"Jump": "Space"}})", "bindings.Jump: expected a list of keys"},
        {R"({"vsync": 1})", "vsync: expected true or false"},
        {R"({"mouseDegreesPerPixel": -2})", "mouseDegreesPerPixel: expected a number in 0..10"},
        {R"({"fullscreen": true})", "unknown key 'fullscreen'"},
        {R"({"bindings": )", "parse error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SettingsFile f;
        f.Write(c.text);
        std::string problem;
        PlayerSettings s = PlayerSettings::Load(f.file, problem);
        EXPECT_NE(problem.find(c.fault), std::string::npos) << problem;
        EXPECT_NE(problem.find("playing with the default settings"), std::string::npos);
        EXPECT_EQ(s.bindings["Vertical+"], (std::vector{SDL_SCANCODE_W, SDL_SCANCODE_UP}));
        // The player's text must be left as it was, not replaced by the defaults.
        EXPECT_EQ(f.Read(), c.text);
    }
}

}  // namespace
