// The game's key and controller button names are the window's: every name reads back as the
// code SDL gives it, so a settings file written by either reads the same.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "player/Keys.h"

namespace {

TEST(KeysTest, EveryKeyHasSdlsNameAndSdlsNamesReadAsTheSameKey) {
    // Counts up for each key in the game's table and down for each scancode SDL names. Ending at 0
    // means the table is as long as SDL's list, so a key missing from it shows even though the
    // first loop cannot see it.
    int named = 0;
    for (const NamedKey& k : NamedKeys()) {
        SCOPED_TRACE(std::string(k.name));
        EXPECT_EQ(std::string(SDL_GetScancodeName(SDL_Scancode(k.key))), k.name);
        // The name is copied into a std::string because SDL needs text that ends in a NUL.
        EXPECT_EQ(int(KeyNamed(k.name)), int(SDL_GetScancodeFromName(std::string(k.name).c_str())));
        ++named;
    }
    for (int code = 1; code < SDL_NUM_SCANCODES; ++code) {
        const std::string sdl = SDL_GetScancodeName(SDL_Scancode(code));
        EXPECT_EQ(std::string(KeyName(Key(code))), sdl) << code;
        named -= !sdl.empty();
    }
    EXPECT_EQ(named, 0);
}

TEST(KeysTest, EveryControllerButtonHasSdlsName) {
    // Button codes start at 0, a real button, while the scancode loop above starts at 1 because 0
    // is SDL's unknown key.
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        const char* sdl = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(b));
        EXPECT_EQ(std::string(PadButtonName(PadButton(b))), sdl);
        EXPECT_EQ(int(PadButtonNamed(sdl)), b);
    }
    EXPECT_EQ(NamedPadButtons().size(), size_t(SDL_CONTROLLER_BUTTON_MAX));
}

// Unknown and empty names give a fixed "none" value for keys, and the unknown key's own name is
// empty in turn.
TEST(KeysTest, NamesAreReadWithoutCaseAndUnknownOnesAreNone) {
    const struct {
        const char* name;
        Key key;
    } cases[] = {
        {"w", Key::W},           {"left ctrl", Key::LeftCtrl}, {"KEYPAD 8", Key::Keypad8},
        {"Return", Key::Return}, {"", Key::Unknown},           {"Nope", Key::Unknown},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyNamed(c.name), c.key) << c.name;
    EXPECT_EQ(PadButtonNamed("RightShoulder"), PadButton::RightShoulder);
    EXPECT_EQ(PadButtonNamed("z"), PadButton::Invalid);
    EXPECT_EQ(KeyName(Key::Unknown), "");
}

}  // namespace
