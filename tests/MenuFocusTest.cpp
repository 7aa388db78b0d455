// Keyboard and gamepad through the menus: the focus moves over the buttons a pointer could click,
// in reading order with Tab and by direction with the arrows, Return clicks through the same hit a
// pointer takes, Escape presses the back button on top, and the movement keys stay with a scene
// that walks on them.
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "app/Registrations.h"
#include "platform/Behaviour.h"
#include "platform/Input.h"
#include "platform/Registry.h"

namespace {

// Walks on the movement keys, as a character controller does.
class Walker : public Behaviour {
public:
    float h = 0;
    void Update() override { h = Input::GetAxis("Horizontal"); }
    static void Register(Registry& r) { r.Class<Walker>("MenuFocusWalker").Base<Behaviour>(); }
};

// A button at (x, y) of the 1280×720 screen, 200×80, that shows /Clicked/NAME when clicked;
// `back` marks it as its screen's way back.
std::string ButtonJson(const std::string& name, int x, int y, bool back = false) {
    return R"({ "name": ")" + name + R"(", "components": [
        { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
          "anchoredPosition": [)" +
           std::to_string(x) + ", " + std::to_string(-y) + R"(], "sizeDelta": [200, 80] },
        { "type": "Image" },
        { "type": "Button", "back": )" +
           (back ? "true" : "false") + R"(, "onClick": [ { "target": "/Clicked/)" + name +
           R"(", "call": "GameObject.SetActive", "arg": true } ] } ] })";
}

std::string Marker(const std::string& name) {
    return R"({ "name": ")" + name + R"(", "active": false })";
}

class MenuFocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllTypes();
        if (!Registry::Get().FindType("MenuFocusWalker")) Walker::Register(Registry::Get());
        world = std::make_unique<World>(WorldOptions{});
        // Play and Shop on the first row, Quit under Play; a dialog (Yes, No, CloseBtn) over
        // them all when shown.
        LoadTestScene(*world,
                      R"({ "scene": "Menu", "objects": [
            { "name": "Clicked", "children": [ )" +
                          Marker("Play") + "," + Marker("Shop") + "," + Marker("Quit") + "," +
                          Marker("Yes") + "," + Marker("No") + "," + Marker("CloseBtn") + R"( ] },
            { "name": "Walker", "active": false, "components": [ { "type": "MenuFocusWalker" } ] },
            { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
                { "name": "Menu", "components": [
                    { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1] } ],
                  "children": [ )" +
                          ButtonJson("Play", 100, 100) + "," + ButtonJson("Shop", 600, 110) + "," +
                          ButtonJson("Quit", 100, 300) + R"( ] },
                { "name": "Dialog", "active": false, "components": [
                    { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1] },
                    { "type": "Image", "color": [0, 0, 0, 0.8] } ],
                  "children": [ )" +
                          ButtonJson("Yes", 300, 400) + "," + ButtonJson("No", 700, 400) + "," +
                          ButtonJson("CloseBtn", 1000, 50, true) + R"( ] } ] } ] })");
        world->Step();
    }
    // A press and release of a button or an axis, a frame each.
    void Tap(const char* button) {
        Input::SetButton(button, true);
        world->Step();
        Input::SetButton(button, false);
        world->Step();
    }
    void Push(const char* axis, float value) {
        Input::SetAxis(axis, value);
        world->Step();
        Input::SetAxis(axis, 0);
        world->Step();
    }
    std::string Focused() {
        GameObject* o = world->menuFocus().focused();
        return o ? o->name() : "";
    }
    bool Clicked(const std::string& name) {
        return ObjectAt(*world, "/Clicked/" + name)->activeSelf();
    }

    std::unique_ptr<World> world;
};

TEST_F(MenuFocusTest, TabGoesInReadingOrderAndArrowsGoToTheNearestThatWay) {
    EXPECT_EQ(Focused(), "");
    // Shop's centre is 10 px lower than Play's: still the same row.
    std::vector<std::string> order;
    for (int i = 0; i < 4; ++i) {
        Tap("UiNext");
        order.push_back(Focused());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Play", "Shop", "Quit", "Play"}));
    Push("Horizontal", 1);
    EXPECT_EQ(Focused(), "Shop");
    Push("Vertical", -1);  // down the screen: Quit is the only button below
    EXPECT_EQ(Focused(), "Quit");
    Push("Vertical", -1);  // nothing further down: the focus stays
    EXPECT_EQ(Focused(), "Quit");
    Tap("Submit");
    EXPECT_TRUE(Clicked("Quit"));
    EXPECT_FALSE(Clicked("Play"));
}

TEST_F(MenuFocusTest, ADialogTakesTheFocusReturnPressesItsFirstButtonAndEscapeCloses) {
    Tap("UiNext");
    ObjectAt(*world, "/Canvas/Dialog")->SetActive(true);
    // The menu's buttons lie under the dialog's background now: the focus on Play is dropped,
    // and Return with nothing focused presses the dialog's first button.
    Tap("Submit");
    EXPECT_FALSE(Clicked("Play"));
    EXPECT_TRUE(Clicked("Yes"));
    Tap("Cancel");
    EXPECT_TRUE(Clicked("CloseBtn"));
    // Tab only ever visits what a pointer could reach.
    for (int i = 0; i < 4; ++i) {
        Tap("UiNext");
        EXPECT_NE(Focused(), "Play");
        EXPECT_NE(Focused(), "Quit");
    }
}

TEST_F(MenuFocusTest, TheMovementKeysStayWithAWalkingSceneAndReachOnlyItsPanels) {
    ObjectAt(*world, "/Walker")->SetActive(true);
    world->Step();
    Push("Horizontal", 1);
    EXPECT_EQ(Focused(), "");
    Tap("Submit");
    EXPECT_FALSE(Clicked("Play"));
    EXPECT_FALSE(Clicked("Shop"));
    EXPECT_FALSE(Clicked("Quit"));
    // Standing still with no panel up, the scene's own buttons (its HUD) stay out of reach.
    world->SetTimeScale(0);
    Push("Horizontal", 1);
    EXPECT_EQ(Focused(), "");
    // A panel that stops the game takes the keys: the arrows ring its main button, Return
    // presses it, and the ring goes once the game runs again.
    ObjectAt(*world, "/Canvas/Dialog")->SetActive(true);
    Push("Horizontal", 1);
    EXPECT_EQ(Focused(), "Yes");
    ObjectAt(*world, "/Canvas/Dialog")->SetActive(false);
    world->SetTimeScale(1);
    world->Step();
    world->Step();
    EXPECT_EQ(Focused(), "");
    // Tab's ring stays while the scene walks.
    Tap("UiNext");
    EXPECT_EQ(Focused(), "Play");
    world->Step();
    EXPECT_EQ(Focused(), "Play");
    Tap("Submit");
    EXPECT_TRUE(Clicked("Play"));
}

// The back action goes by the content's mark, not by a button's name: a marked "Dismiss" is
// pressed, a "BackBtn" without the mark never is.
TEST_F(MenuFocusTest, EscapePressesTheMarkedButtonWhateverItsName) {
    world.reset();
    world = std::make_unique<World>(WorldOptions{});
    LoadTestScene(*world, R"({ "scene": "Notice", "objects": [
        { "name": "Clicked", "children": [ )" +
                              Marker("Dismiss") + "," + Marker("BackBtn") + R"( ] },
        { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [ )" +
                              ButtonJson("BackBtn", 100, 100) + "," +
                              ButtonJson("Dismiss", 600, 100, true) + R"( ] } ] })");
    world->Step();
    Tap("Cancel");
    EXPECT_TRUE(Clicked("Dismiss"));
    EXPECT_FALSE(Clicked("BackBtn"));
    ObjectAt(*world, "/Canvas/Dismiss")->SetActive(false);
    Tap("Cancel");
    EXPECT_FALSE(Clicked("BackBtn"));
}

}  // namespace
