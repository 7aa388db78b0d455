// The content check's look at the screens: widgets left to the fallback layout, a whole-screen
// target over a button, a text too long for its box. Shipped content (a folder with its own
// settings) must place every widget; test content only hears it once.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/CheckContent.h"

namespace {

namespace fs = std::filesystem;

const std::string kScreens = HOUSEHOLD_SOURCE_DIR "/tests/content/screens";

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(LayoutCheckTest, ShippedScreensPlaceEveryWidgetLeaveButtonsFreeAndFitTheirTexts) {
    std::ostringstream out;
    EXPECT_EQ(CheckContent(kScreens, out), 1);
    const std::string text = out.str();
    for (const char* fault : {
             "scenes/Screens.json: /Canvas/Menu/Play: has no RectTransform, so the fallback grid "
             "places it\n",
             "scenes/Screens.json: /Canvas/Menu/Quit: has no RectTransform, so the fallback grid "
             "places it\n",
             "scenes/Screens.json: /Canvas/Hint: has no RectTransform, so it stretches over all "
             "of /Canvas\n",
             "scenes/Screens.json: /Canvas/Note: its text \"A note far too long for its box\" "
             "needs ",
             " at size 30 but has 120x40 at 1280x720\n",
             "scenes/Screens.json: /Canvas/Blind: covers the whole screen above /Canvas/Menu/Play "
             "and takes the clicks meant for it\n",
             "5 faults in ",
         })
        EXPECT_NE(text.find(fault), std::string::npos) << fault << "\n" << text;
    // A label filling its button, a world-space board, a text that fits, a fade that lets the
    // pointer through, a dialog over its own button and scene objects kept under a canvas are
    // all as meant.
    for (const char* fine : {"/Canvas/Menu/Play/Label", "/Board", "/Canvas/Fit", "/Canvas/Fade",
                             "/Canvas/Dialog", "/Canvas/Menu/Wheel", "/Canvas/Menu/Pin"})
        EXPECT_EQ(text.find(std::string(fine) + ":"), std::string::npos) << fine << "\n" << text;
}

TEST(LayoutCheckTest, TestContentMayLeaveWidgetsToTheFallbackLayoutAndHearsSoOnce) {
    fs::path folder = fs::temp_directory_path() / "household-layout-check";
    fs::remove_all(folder);
    fs::copy(kScreens, folder, fs::copy_options::recursive);
    fs::remove(folder / "settings.json");
    std::ostringstream out;
    EXPECT_EQ(CheckContent(folder.string(), out), 1);
    const std::string text = out.str();
    EXPECT_EQ(Count(text, "note: 3 widgets in "), 1u) << text;
    EXPECT_EQ(Count(text, "has no RectTransform"), 0u) << text;
    EXPECT_NE(text.find("/Canvas/Note: its text"), std::string::npos) << text;
    EXPECT_NE(text.find("/Canvas/Blind: covers the whole screen"), std::string::npos) << text;
    EXPECT_NE(text.find("2 faults in "), std::string::npos) << text;
    fs::remove_all(folder);
}

}  // namespace
