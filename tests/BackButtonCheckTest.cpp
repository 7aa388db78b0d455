// The content check's look at the back buttons: one that no key reaches, two on one surface, a
// panel a button only closes with nothing beside that button marked back. The fixture holds each
// fault beside the shapes that are fine.
#include <gtest/gtest.h>

#include <sstream>

#include "app/CheckContent.h"

namespace {

TEST(BackButtonCheckTest, RefusesUnreachableCompetingAndMissingBackButtons) {
    std::ostringstream out;
    EXPECT_EQ(CheckContent(HOUSEHOLD_SOURCE_DIR "/tests/content/backbuttons", out), 1);
    const std::string text = out.str();
    for (const char* fault : {
             "scenes/Back.json: /Canvas/Menu/Exit: a second back button on /Canvas/Menu beside "
             "/Canvas/Menu/Close; the keys for back press only the one drawn last\n",
             "scenes/Back.json: /Canvas/Notice/Ok: only closes /Canvas/Notice, but no button on "
             "/Canvas/Notice is marked back, so Escape leaves it open\n",
             "scenes/Back.json: /Canvas/Shop/Close: only closes /Canvas/Shop, but no button on "
             "/Canvas/Shop is marked back, so Escape leaves it open\n",
             "scenes/Back.json: /Board/Close: is marked back but is not on a screen canvas, so no "
             "key reaches it\n",
             "scenes/Back.json: /Loose: is marked back but is not on a screen canvas, so no key "
             "reaches it\n",
             "5 faults in ",
         })
        EXPECT_NE(text.find(fault), std::string::npos) << fault << "\n" << text;
    // The first back button of a surface, a button named like one but unmarked, a dialog that
    // closes by its back button, a button that closes its panel and does more, and one that
    // hides only itself are all as meant.
    for (const char* fine :
         {"/Canvas/Menu/Close:", "/Canvas/Menu/BackBtn:", "/Canvas/Dialog", "/Canvas/Start:"})
        EXPECT_EQ(text.find(fine), std::string::npos) << fine << "\n" << text;
}

}  // namespace
