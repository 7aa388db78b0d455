// The window's settings file: written with the defaults when missing, read with remapped keys,
// and forgiving when faulty: each fault named once and ignored, every other setting kept, the
// file left as the player wrote it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "player/PlayerSettings.h"

namespace {

namespace fs = std::filesystem;

// A test builds one of these before it touches the disk, so it starts with no settings folder. The
// destructor clears up again even when a failed ASSERT leaves the test early.
struct SettingsFile {
    // The process id keeps test processes that run at the same time out of each other's folder.
    // Within one process the path is the same for each instance, so two must not be alive
    // together: building the second would delete the first one's file.
    fs::path folder =
        fs::temp_directory_path() / ("household-settings-" + std::to_string(getpid()));
    // Must stay below folder, since members are initialised in declaration order and this one
    // reads it. The household subfolder does not exist yet after construction; unless a test calls
    // Write, Load or Save has to create it.
    fs::path file = folder / "household" / "settings.json";
    SettingsFile() { fs::remove_all(folder); }
    ~SettingsFile() { fs::remove_all(folder); }
    void Write(const std::string& text) {
        fs::create_directories(file.parent_path());
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load opens it.
        std::ofstream(file) << text;
    }
    std::string Read() const {
        std::ifstream in(file);
        std::stringstream s;
        // When the file is missing nothing is copied and Read returns an empty string, so the
        // caller's text checks fail instead of the helper.
        s << in.rdbuf();
        return s.str();
    }
};

TEST(PlayerSettingsTest, AMissingFileIsWrittenWithTheDefaults) {
    SettingsFile f;
    std::vector<std::string> warnings;
    PlayerSettings s = PlayerSettings::Load(f.file, warnings);
    EXPECT_TRUE(warnings.empty());
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(s.bindings["Vertical+"], (std::vector{Key::W, Key::Up}));
    EXPECT_TRUE(s.pauseOnFocusLoss);
    EXPECT_FALSE(s.invertY);
    std::string written = f.Read();
    EXPECT_NE(written.find("\"Vertical+\""), std::string::npos) << written;
    EXPECT_NE(written.find("\"mouseDegreesPerPixel\": 0.15"), std::string::npos) << written;
    EXPECT_NE(written.find("\"invertY\": false"), std::string::npos) << written;
}

TEST(PlayerSettingsTest, KeysAreRemappedByScancodeName) {
    SettingsFile f;
    f.Write(R"({"bindings": {"Vertical+": ["I", "Keypad 8"]}, "pauseOnFocusLoss": false,
                "mouseDegreesPerPixel": 0.3, "invertY": true})");
    std::vector<std::string> warnings;
    PlayerSettings s = PlayerSettings::Load(f.file, warnings);
    EXPECT_TRUE(warnings.empty());
    EXPECT_FLOAT_EQ(s.mouseDegreesPerPixel, 0.3f);
    EXPECT_TRUE(s.invertY);
    EXPECT_EQ(s.bindings["Vertical+"], (std::vector{Key::I, Key::Keypad8}));
    // The file names only Vertical+, so an action it leaves out must keep its default keys.
    EXPECT_EQ(s.bindings["Vertical-"], (std::vector{Key::S, Key::Down}));
    EXPECT_FALSE(s.pauseOnFocusLoss);
}

// Each case also turns pauseOnFocusLoss off: a fault elsewhere in the file must not take that
// setting with it.
TEST(PlayerSettingsTest, EachFaultIsNamedAndIgnoredAndTheRestKept) {
    // Here entry is one JSON member to be placed in a file, and fault is text that the resulting
    // warning must contain.
    const struct {
        const char* fault;
        const char* entry;
    } cases[] = {
        {"bindings.Jump: \"Nope\" is not a key name", R"("bindings": {"Jump": ["Nope"]})"},
        {"bindings.Jump: expected a list of keys", R"("bindings": {"Jump": "Space"})"},
        {"vsync: expected true or false", R"("vsync": 1)"},
        {"invertY: expected true or false", R"("invertY": "yes")"},
        {"mouseDegreesPerPixel: expected a number in 0..10", R"("mouseDegreesPerPixel": -2)"},
        {"unknown key 'volume'", R"("volume": 0.5)"},
        {"padBindings.Jump: \"z\" is not a controller button name",
         R"("padBindings": {"Jump": ["z"]})"},
        {"windowWidth: expected a whole number of pixels in 64..16384", R"("windowWidth": 10)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // Built inside the loop, so one case's file is deleted before the next case begins.
        SettingsFile f;
        // For the vsync case this gives {"vsync": 1, "pauseOnFocusLoss": false}: well-formed JSON
        // whose only fault is the entry.
        std::string text = std::string("{") + c.entry + R"(, "pauseOnFocusLoss": false})";
        f.Write(text);
        std::vector<std::string> warnings;
        PlayerSettings s = PlayerSettings::Load(f.file, warnings);
        // An ASSERT because warnings[0] is read next, which needs an element to be there. A
        // failure here ends the whole test, leaving the later cases unrun.
        ASSERT_EQ(warnings.size(), 1u) << testing::PrintToString(warnings);
        EXPECT_NE(warnings[0].find(c.fault), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("ignored"), std::string::npos) << warnings[0];
        // The default is true, so false can only have come from the file.
        EXPECT_FALSE(s.pauseOnFocusLoss);
        EXPECT_EQ(f.Read(), text);
    }
}

TEST(PlayerSettingsTest, WhatTheOptionsScreenChangesIsSavedAndReadBack) {
    SettingsFile f;
    PlayerSettings s = PlayerSettings::Defaults();
    s.bindings["Jump"] = {Key::J};
    s.padBindings["Jump"] = {PadButton::B};
    s.invertY = true;
    s.fullscreen = true;
    s.windowWidth = 1600;
    s.windowHeight = 900;
    s.musicVolume = 0.25f;
    std::string problem;
    // Nothing has been written in this test, so Save must also create the missing folders.
    ASSERT_TRUE(s.Save(f.file, problem)) << problem;
    EXPECT_FALSE(fs::exists(f.file.string() + ".new"));
    std::vector<std::string> warnings;
    PlayerSettings back = PlayerSettings::Load(f.file, warnings);
    EXPECT_TRUE(warnings.empty()) << testing::PrintToString(warnings);
    // Whole binding tables are compared, so the actions left at their defaults must survive the
    // round trip as well as Jump.
    EXPECT_EQ(back.bindings, s.bindings);
    EXPECT_EQ(back.padBindings, s.padBindings);
    EXPECT_TRUE(back.invertY);
    EXPECT_TRUE(back.fullscreen);
    EXPECT_EQ(back.windowWidth, 1600);
    EXPECT_EQ(back.windowHeight, 900);
    EXPECT_FLOAT_EQ(back.musicVolume, 0.25f);
}

TEST(PlayerSettingsTest, ABadKeyNameDropsThatKeyAlone) {
    SettingsFile f;
    f.Write(R"({"bindings": {"Vertical+": ["I", "Nope", "Keypad 8"], "Jump": ["Nope"]}})");
    std::vector<std::string> warnings;
    PlayerSettings s = PlayerSettings::Load(f.file, warnings);
    // One warning for each bad name: "Nope" appears once under Vertical+ and once under Jump.
    EXPECT_EQ(warnings.size(), 2u);
    EXPECT_EQ(s.bindings["Vertical+"], (std::vector{Key::I, Key::Keypad8}));
    // Jump's list has no usable key left, so it falls back to its default, Space, rather than
    // ending up unbound.
    EXPECT_EQ(s.bindings["Jump"], (std::vector{Key::Space}));
}

TEST(PlayerSettingsTest, AFileThatIsNotJsonPlaysTheDefaultsAndIsKept) {
    SettingsFile f;
    // The text stops after 13 characters, where a value should follow, which is why the error is
    // expected at column 14.
    f.Write(R"({"bindings": )");
    std::vector<std::string> warnings;
    PlayerSettings s = PlayerSettings::Load(f.file, warnings);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("playing with the default settings"), std::string::npos);
    EXPECT_NE(warnings[0].find(f.file.string() + ": not valid JSON (line 1, column 14: "),
              std::string::npos)
        << warnings[0];
    EXPECT_EQ(s.bindings["Vertical+"], (std::vector{Key::W, Key::Up}));
    EXPECT_EQ(f.Read(), R"({"bindings": )");
}

// A file as earlier builds wrote it: every key sorted, each list one name a line.
TEST(PlayerSettingsTest, AFileWrittenByAnEarlierBuildReadsTheSame) {
    SettingsFile f;
    f.Write(R"({
  "bindings": {
    "Jump": [
      "J"
    ],
    "Vertical+": [
      "I",
      "Keypad 8"
    ]
  },
  "effectsVolume": 1.0,
  "fullscreen": true,
  "invertY": true,
  "masterVolume": 0.5,
  "mouseDegreesPerPixel": 0.25,
  "musicVolume": 0.7,
  "padBindings": {
    "Jump": [
      "b"
    ]
  },
  "pauseOnFocusLoss": false,
  "vsync": true,
  "windowHeight": 900,
  "windowWidth": 1600
}
)");
    std::vector<std::string> warnings;
    PlayerSettings s = PlayerSettings::Load(f.file, warnings);
    // An empty list also shows that each name in this file is still recognised: dropping or
    // renaming a setting would bring an unknown key warning here.
    EXPECT_TRUE(warnings.empty()) << testing::PrintToString(warnings);
    EXPECT_EQ(s.bindings["Jump"], (std::vector{Key::J}));
    EXPECT_EQ(s.bindings["Vertical+"], (std::vector{Key::I, Key::Keypad8}));
    EXPECT_EQ(s.padBindings["Jump"], (std::vector{PadButton::B}));
    EXPECT_FLOAT_EQ(s.masterVolume, 0.5f);
    EXPECT_FLOAT_EQ(s.mouseDegreesPerPixel, 0.25f);
    EXPECT_TRUE(s.fullscreen);
    EXPECT_TRUE(s.invertY);
    EXPECT_FALSE(s.pauseOnFocusLoss);
    EXPECT_EQ(s.windowWidth, 1600);
    EXPECT_EQ(s.windowHeight, 900);
}

TEST(PlayerSettingsTest, AKeyGivenTwiceIsNamedAndTheLaterOneCounts) {
    SettingsFile f;
    // The order matters: invertY is false by default and false in the first entry, so only taking
    // the second entry can give true.
    f.Write("{\"invertY\": false,\n \"invertY\": true}");
    std::vector<std::string> warnings;
    PlayerSettings s = PlayerSettings::Load(f.file, warnings);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("duplicate key 'invertY'"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("the later one counts"), std::string::npos) << warnings[0];
    EXPECT_TRUE(s.invertY);
}

}  // namespace
