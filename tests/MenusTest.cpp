// Menu behaviours the shipped menu does not carry, in small scenes of their own: the story
// level list's twin (its welcome reward and its watch button), the alternative level list, the
// two-character showroom, and the price format of the showrooms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Registrations.h"
#include "engine/Content.h"
#include "engine/World.h"
#include "engine/simulated/Services.h"
#include "menus/CharacterShowroom.h"
#include "menus/LevelManager.h"
#include "menus/Player_Selection.h"
#include "menus/TPSLevelSelectionHandler.h"
#include "platform/Prefs.h"
#include "platform/UI.h"

namespace {

// Each test loads a scene written as JSON below, calls methods of the component under test or
// clicks a button, and then reads the outcome from PlayerPrefs, from which objects are active and
// from Text components. The World is a member, so every test starts with a new one, while the type
// registrations are made once for the suite.
class MenusTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterAllTypes(); }

    // Content errors are reported with ADD_FAILURE, which does not stop the test, so one run lists
    // them all. The step at the end gives the loaded components a first frame before the test
    // touches them.
    void Load(const std::string& text) {
        for (const ContentError& e : world.content().LoadSceneText(world, text, "test.json"))
            ADD_FAILURE() << e.ToString();
        world.Step();
    }
    // Has to find inactive objects too: tests ask for /Panel/Price and /List/Video while they are
    // hidden. The path goes into the failure message, since a mistyped path is the likeliest
    // cause.
    GameObject& At(const std::string& path) {
        GameObject* o = world.FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // Counts the parents as well as the object's own flag: /Room/Girl reads as inactive while
    // /Room is off, whatever her own flag says.
    bool Active(const std::string& path) { return At(path).activeInHierarchy(); }

    World world;
};

// L1 costs 0 and L2 costs 900. The lock and highlight indices, 0 and 1, follow the order of the
// children under L1 and L2, so the children and the indices must change together. The watch button
// carries no onClick here: whatever it does on a click comes from the component.
const char* kLevelList = R"({"scene": "t", "objects": [
  {"name": "Ads", "components": [{"type": "AdsManager", "BannerOnStart": false}]},
  {"name": "Menu", "components": [{"type": "MainMenuController", "MsgPanel": "/Msg",
                                   "msgText": "/Msg/Text"}]},
  {"name": "Msg", "active": false, "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
  {"name": "Panel", "components": [{"type": "TPSLevelSelectionHandler",
      "PlayBtn": "/Panel/Play", "LevelsBtn": ["/Panel/L1", "/Panel/L2"], "LevelsPrice": [0, 900],
      "lockIndex": 0, "HighlightIndex": 1, "LevelPricePanel": "/Panel/Price",
      "watchBtn": "/Panel/Price/Watch", "UnlockPricetext": "/Panel/Price/Text"}],
   "children": [
     {"name": "Play", "components": [{"type": "Button"}]},
     {"name": "L1", "children": [{"name": "Lock"}, {"name": "Highlight", "active": false}]},
     {"name": "L2", "children": [{"name": "Lock"}, {"name": "Highlight", "active": false}]},
     {"name": "Price", "active": false, "children": [
        {"name": "Watch", "components": [{"type": "Button"}]},
        {"name": "Text", "components": [{"type": "Text"}]}]}]}]})";

TEST_F(MenusTest, TheStoryListPaysItsWelcomeOnceASecondLaterAndItsWatchButtonAtOnce) {
    Load(kLevelList);
    // 0.9 s and then 0.2 s more put the two checks on either side of the one-second delay: nothing
    // has been paid at about 0.9, and the 500 coins are there by about 1.1.
    world.RunSeconds(0.9);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 0);
    world.RunSeconds(0.2);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 500);
    EXPECT_TRUE(Active("/Msg"));
    EXPECT_EQ(At("/Msg/Text").GetComponent<Text>()->text,
              "Congrats! You have been awarded 500 coins for playing it first time!");
    // Binding the reward again pays nothing more.
    TPSLevelSelectionHandler::instance.Get()->FirstTimeRewarding();
    // Still 500, not 1000: the first payment is remembered, so a repeated call changes nothing.
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 500);

    // Short of level 2's price: the price panel; its watch button pays 250 whatever the video
    // does (none is ready here) and closes the panel.
    PlayerPrefs::SetInt("Coins", 100);
    // The argument counts from 0, so 1 is the second level, priced 900. With 100 coins the player
    // cannot pay, and the price panel opens in place of the play button.
    TPSLevelSelectionHandler::instance.Get()->Select_Level(1);
    EXPECT_TRUE(Active("/Panel/Price"));
    EXPECT_FALSE(Active("/Panel/Play"));
    // Goes through the button rather than the handler's method, so the test also covers the link
    // between the two.
    At("/Panel/Price/Watch").GetComponent<Button>()->Click();
    // 100 coins left plus the 250 of the watch button.
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 350);
    EXPECT_FALSE(Active("/Panel/Price"));
    // No rewarded video was shown, so the coins cannot have come from a completed one.
    EXPECT_EQ(world.services().ads.shownCount(AdKind::Rewarded), 0);
}

// All four buttons start disabled and all four locks start visible, so a button found enabled or a
// lock found hidden was changed by the component. The panel with the video offer starts hidden for
// the same reason.
const char* kAlternativeList = R"({"scene": "t", "objects": [
  {"name": "List", "components": [{"type": "LevelManager",
      "Levels": ["/List/L0", "/List/L1", "/List/L2", "/List/L3"],
      "LevelLocks": ["/List/L0/Lock", "/List/L1/Lock", "/List/L2/Lock", "/List/L3/Lock"],
      "WatchVideoPanel": "/List/Video", "msgTxt": "/List/Video/Text"}],
   "children": [
     {"name": "L0", "components": [{"type": "Button", "enabled": false}],
      "children": [{"name": "Lock"}]},
     {"name": "L1", "components": [{"type": "Button", "enabled": false}],
      "children": [{"name": "Lock"}]},
     {"name": "L2", "components": [{"type": "Button", "enabled": false}],
      "children": [{"name": "Lock"}]},
     {"name": "L3", "components": [{"type": "Button", "enabled": false}],
      "children": [{"name": "Lock"}]},
     {"name": "Video", "active": false,
      "children": [{"name": "Text", "components": [{"type": "Text"}]}]}]}]})";

// One stored progress value and the locks expected for it. The vector leaves level 0 out, so level
// i is at locks[i - 1].
struct LockCase {
    int progress;
    std::vector<bool> locks;  // levels 1..3; level 0 is left as the scene has it
};

class AlternativeLocks : public MenusTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(AlternativeLocks, LevelsPastTheProgressShowTheirLocks) {
    // Stored before the scene loads, so the value is in place however early the component reads
    // it.
    PlayerPrefs::SetInt("FPSCompletedLevels", GetParam().progress);
    Load(kAlternativeList);
    LevelManager& list = *At("/List").GetComponent<LevelManager>();
    list.FPSUnlockCompletedLevels();
    // One more than the stored value, with no cap at the length of the list: progress 9 gives 10
    // although there are four levels.
    EXPECT_EQ(list.currLevelsCompleted, GetParam().progress + 1);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(Active("/List/L" + std::to_string(i) + "/Lock"), GetParam().locks[i - 1]) << i;
        // Locked levels get an enabled button too. They must stay clickable, because a click on a
        // locked level is what brings up the video offer.
        EXPECT_TRUE(At("/List/L" + std::to_string(i)).GetComponent<Button>()->enabled());
        EXPECT_EQ(list.FPSisLevelLocked(i), GetParam().locks[i - 1]) << i;
    }
    // Level 0 counts as open at any progress, yet its button keeps the disabled state from the
    // scene: the unlocking starts at level 1.
    EXPECT_FALSE(list.FPSisLevelLocked(0));
    EXPECT_FALSE(At("/List/L0").GetComponent<Button>()->enabled());
}

// Nothing completed locks levels 1 to 3, one completed level opens level 1 alone, and 9 lies past
// the end of the list, where all of them must open without an index running out of range.
INSTANTIATE_TEST_SUITE_P(Progress, AlternativeLocks,
                         ::testing::Values(LockCase{0, {true, true, true}},
                                           LockCase{1, {false, true, true}},
                                           LockCase{9, {false, false, false}}));

TEST_F(MenusTest, ALockedLevelOfTheAlternativeListOffersAVideoAndAnOpenOneIsSelected) {
    // With progress 1, level 1 is open and level 3 is locked, so one scene serves both kinds of
    // click.
    PlayerPrefs::SetInt("FPSCompletedLevels", 1);
    Load(kAlternativeList);
    LevelManager& list = *At("/List").GetComponent<LevelManager>();
    list.FPSLevelClicked(3);
    EXPECT_TRUE(Active("/List/Video"));
    EXPECT_EQ(At("/List/Video/Text").GetComponent<Text>()->text,
              "You Dont have enough coins to unlock this Level! Watch ad to get coins!");
    // 0 is what GetInt gives for a key that was not set, so the click on the locked level stored
    // no selection. The later click on level 1 has to change it.
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedLevel"), 0);
    list.FPSLevelClicked(1);
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedLevel"), 1);
    list.OnCancelBtnClick();
    EXPECT_FALSE(Active("/List/Video"));
}

// Index 0 is the boy, for free, and index 1 the girl, for 25000; models and prices share the
// index. The room, the level panel and the main panel start inactive, so a test can tell which of
// them the component opened.
const char* kTwoCharacters = R"({"scene": "t", "objects": [
  {"name": "Room", "active": false, "children": [{"name": "Boy"}, {"name": "Girl", "active": false}]},
  {"name": "Panel", "components": [{"type": "Player_Selection", "CharactersPrefebs": "/Room",
      "Character_Model": ["/Room/Boy", "/Room/Girl"], "Price": [0, 25000],
      "Selectbtn": "/Panel/Select", "BuyBtn": "/Panel/Buy", "LockImage": "/Panel/Lock",
      "CashRequired": "/Panel/Price", "levelSelectionPanel": "/Levels", "MainPanel": "/Main",
      "backBtn": "/Panel/Back"}],
   "children": [{"name": "Select"}, {"name": "Buy", "active": false}, {"name": "Lock", "active": false},
                {"name": "Price", "components": [{"type": "Text"}]},
                {"name": "Back", "components": [{"type": "Button"}]}]},
  {"name": "Levels", "active": false}, {"name": "Main", "active": false}]})";

TEST_F(MenusTest, TheTwoCharacterShowroomWrapsToTheGirlAndShowsHerLockedUntilHerFlag) {
    Load(kTwoCharacters);
    auto& room = *At("/Panel").GetComponent<Player_Selection>();
    // The scene has /Room switched off, so this also shows that the component opened the room
    // while loading.
    EXPECT_TRUE(Active("/Room/Boy"));
    room.PreviousModleBtn();  // from 0 straight to 1
    EXPECT_EQ(Player_Selection::character_no, 1);
    EXPECT_TRUE(Active("/Room/Girl"));
    EXPECT_FALSE(Active("/Room/Boy"));
    // The girl's flag has not been stored yet, so her lock, the buy button and her price are on
    // show.
    EXPECT_TRUE(Active("/Panel/Lock"));
    EXPECT_TRUE(Active("/Panel/Buy"));
    EXPECT_EQ(At("/Panel/Price").GetComponent<Text>()->text, "25,000");
    // Storing the flag alone does not redraw the panel. CharacterCheck reads it again and swaps
    // the lock for the select button; no coins are involved.
    PlayerPrefs::SetInt("PizzaGirl", 1);
    room.CharacterCheck();
    EXPECT_FALSE(Active("/Panel/Lock"));
    EXPECT_TRUE(Active("/Panel/Select"));
    room.OnClickSelectPlayer();
    // The choice is kept in a static, which outlives this panel and the test's world. Selecting
    // also closes the room and opens the level list.
    EXPECT_FALSE(Player_Selection::Boy_Selected);
    EXPECT_TRUE(Active("/Levels"));
    EXPECT_FALSE(Active("/Room"));
}

// The cases sit on the borders: 999 has no comma, 1000 is the first price with one, and 1234567
// needs two. A price of 0 gives an empty text, not "0".
TEST(CharacterPrice, GroupsThousandsAndShowsNothingForZero) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0, ""},         {7, "7"},          {999, "999"},
        {1000, "1,000"}, {12500, "12,500"}, {1234567, "1,234,567"}};
    for (const auto& [price, text] : cases) EXPECT_EQ(CharacterShowroom::FormatPrice(price), text);
}

}  // namespace
