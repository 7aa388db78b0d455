// Where the window lays out widgets and which one a pointer reaches. Layout needs no display:
// these run headless on the window test content.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestWorld.h"
#include "app/Registrations.h"
#include "engine/Pointer.h"
#include "engine/UiLayout.h"
#include "engine/World.h"
#include "platform/UI.h"

namespace {

class UiLayoutTest : public ::testing::Test {
protected:
    void Load(const char* scene) {
        RegisterAllTypes();
        WorldOptions options;
        options.contentDir = HOUSEHOLD_SOURCE_DIR "/tests/content/window";
        world = std::make_unique<World>(std::move(options));
        ASSERT_TRUE(world->RequestLoad(scene));
        world->Step();
        world->Step();
    }
    UiRect Rect(const char* path, const UiRect& screen) {
        std::optional<UiRect> r = UiLayout::RectOf(*world->FindByPath(path), screen);
        EXPECT_TRUE(r) << path;
        return r.value_or(UiRect{});
    }
    static void ExpectRect(const UiRect& r, float x, float y, float w, float h) {
        EXPECT_NEAR(r.x, x, 0.05f);
        EXPECT_NEAR(r.y, y, 0.05f);
        EXPECT_NEAR(r.w, w, 0.05f);
        EXPECT_NEAR(r.h, h, 0.05f);
    }
    std::unique_ptr<World> world;
};

TEST_F(UiLayoutTest, AnchorsAndPivotsPlaceWidgetsScaledFromTheReferenceResolution) {
    Load("Window");
    struct Case {
        const char* path;
        UiRect screen;
        UiRect expected;
    };
    // The reference is 1280x720; the scale is the geometric mean of the two ratios. Below a
    // 50-pixel banner strip the canvas takes the 670 pixels left.
    const float tall = std::sqrt(2.0f);
    const float banner = std::sqrt(670.0f / 720);
    const Case cases[] = {
        {"/Canvas/Panel", {0, 0, 1280, 720}, {20, 20, 200, 100}},
        {"/Canvas/Panel", {0, 0, 2560, 1440}, {40, 40, 400, 200}},
        {"/Canvas/Panel", {0, 0, 1280, 1440}, {20 * tall, 20 * tall, 200 * tall, 100 * tall}},
        {"/Canvas/Panel",
         {0, 50, 1280, 670},
         {20 * banner, 50 + 20 * banner, 200 * banner, 100 * banner}},
        {"/Canvas/OpenBtn", {0, 0, 1280, 720}, {1100, 620, 160, 80}},
        {"/Canvas/OpenBtn", {0, 0, 2560, 1440}, {2200, 1240, 320, 160}},
        {"/Canvas/OpenBtn",
         {0, 0, 1280, 670},
         {1280 - 180 * banner, 670 - 100 * banner, 160 * banner, 80 * banner}},
        {"/Canvas/Opened",
         {0, 0, 1280, 720},
         {490, 310, 300, 100}},  // inactive, laid out all the same
        {"/Canvas/Panel/Label", {0, 0, 1280, 720}, {20, 20, 200, 100}},  // no RectTransform: fills
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " in " + std::to_string(int(c.screen.w)) + "x" +
                     std::to_string(int(c.screen.h)) + " at y " + std::to_string(int(c.screen.y)));
        const UiRect& e = c.expected;
        ExpectRect(Rect(c.path, c.screen), e.x, e.y, e.w, e.h);
    }
    EXPECT_FALSE(UiLayout::RectOf(*world->FindByPath("/Player"), {0, 0, 1280, 720}));
}

TEST_F(UiLayoutTest, WidgetsWithoutLayoutFlowAndANestedCanvasDrawsInItsOwnOrder) {
    Load("Flow");
    const UiRect window{0, 0, 1280, 720};
    // The menu panel covers the canvas; inside it the title takes a row of its text's height and
    // the three buttons a centred column, the whole block centred in the padded panel.
    ExpectRect(Rect("/Canvas/Menu", window), 0, 0, 1280, 720);
    ExpectRect(Rect("/Canvas/Menu/Title", window), 36.8f, 166, 1206.4f, 64);
    ExpectRect(Rect("/Canvas/Menu/First", window), 430, 242, 420, 96);
    ExpectRect(Rect("/Canvas/Menu/Third", window), 430, 458, 420, 96);
    ExpectRect(Rect("/Canvas/Menu/First/Label", window), 430, 242, 420, 96);

    UiLayout layout;
    layout.Build(window);
    EXPECT_EQ(layout.ButtonAt({640, 400}), world->FindByPath("/Canvas/Menu/Second"));
    EXPECT_EQ(layout.ButtonAt({640, 290}), world->FindByPath("/Canvas/Menu/First"))
        << "a click on a button's label goes to the button";
    EXPECT_EQ(layout.ButtonAt({100, 100}), nullptr) << "the panel itself has no button";

    // The message comes earlier in the document than "Later" but draws, and takes the pointer,
    // over everything of order 0.
    world->SetActive(*world->FindByPath("/Canvas/Message"), true);
    layout.Build(window);
    EXPECT_EQ(layout.ButtonAt({640, 400}), world->FindByPath("/Canvas/Message/Ok"));
    EXPECT_EQ(layout.elements().back().object, world->FindByPath("/Canvas/Message/Ok"));

    // Its Canvas switched off, the message is neither drawn nor clicked, and says why.
    GameObject* ok = world->FindByPath("/Canvas/Message/Ok");
    world->FindByPath("/Canvas/Message")->GetComponent<Canvas>()->SetEnabled(false);
    layout.Build(window);
    EXPECT_EQ(layout.Find(*ok), nullptr);
    EXPECT_EQ(layout.ButtonAt({640, 400}), world->FindByPath("/Canvas/Menu/Second"));
    EXPECT_EQ(AimAt(layout, window, *ok, PointerUse::Click).why,
              "its Canvas /Canvas/Message is disabled");
    EXPECT_FALSE(CanvasesShown(*ok));
    EXPECT_TRUE(CanvasesShown(*world->FindByPath("/Canvas/Menu/Second")));
}

// A health bar over an enemy belongs to the scene: a fader or panel of any screen canvas covers
// it, even when the board comes later in the document with a higher sorting order.
TEST_F(UiLayoutTest, WorldSpaceCanvasesDrawUnderEveryScreenCanvas) {
    Load("Window");
    GameObject* late = MakeIn(*world, "LateBoard");
    auto& canvas = PlaceIn<Canvas>(*world, late);
    canvas.worldSpace = true;
    canvas.sortingOrder = 50;
    PlaceIn<Image>(*world, late);
    world->FinishCreation(*late);

    UiLayout layout;
    layout.Build({0, 0, 1280, 720}, [](Vector3, Vector2) { return UiRect{600, 300, 80, 20}; });
    const GameObject* screenCanvas = world->FindByPath("/Canvas");
    auto onScreenCanvas = [&](const UiElement& e) {
        for (const GameObject* at = e.object; at; at = at->parent())
            if (at == screenCanvas) return true;
        return false;
    };
    const auto& elements = layout.elements();
    auto firstScreen = std::find_if(elements.begin(), elements.end(), onScreenCanvas);
    ASSERT_NE(firstScreen, elements.end());
    for (const char* board : {"/Player/Board/Bar", "/LateBoard"}) {
        auto at = std::find_if(elements.begin(), elements.end(), [&](const UiElement& e) {
            return e.object == world->FindByPath(board);
        });
        ASSERT_NE(at, elements.end()) << board;
        EXPECT_LT(at, firstScreen) << board;
    }
}

// A board over a thing far off shows where it falls; up close it stops growing, about its
// centre, rather than stretching across the screen.
TEST_F(UiLayoutTest, AWorldSpaceBoardUpCloseStopsGrowing) {
    Load("Window");
    GameObject* bar = MakeIn(*world, "HealthBar");
    auto& canvas = PlaceIn<Canvas>(*world, bar);
    canvas.worldSpace = true;
    PlaceIn<RectTransform>(*world, bar).sizeDelta = {80, 10};
    PlaceIn<Image>(*world, bar);
    world->FinishCreation(*bar);
    struct Case {
        const char* what;
        UiRect screen, projected, shown;
    };
    const Case cases[] = {
        {"far off", {0, 0, 1280, 720}, {600, 300, 40, 5}, {600, 300, 40, 5}},
        {"at the most", {0, 0, 1280, 720}, {580, 300, 120, 15}, {580, 300, 120, 15}},
        {"up close", {0, 0, 1280, 720}, {240, 0, 800, 100}, {580, 42.5f, 120, 15}},
        {"up close, twice the window",
         {0, 0, 2560, 1440},
         {480, 0, 1600, 200},
         {1160, 85, 240, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiLayout layout;
        layout.Build(c.screen, [&](Vector3, Vector2) { return c.projected; });
        const UiElement* shown = layout.Find(*bar);
        ASSERT_TRUE(shown);
        ExpectRect(shown->rect, c.shown.x, c.shown.y, c.shown.w, c.shown.h);
    }
}

// A marker held at the screen's edge slides along it off the shown controls: a stick's pad
// and a button, not a look pad nobody sees nor a button that is not up.
class ClearOfControlsTest : public WorldTest {
protected:
    void SetUp() override { RegisterAllTypes(); }
    GameObject* Widget(const char* name, GameObject* canvas, Vector2 anchor, Vector2 position,
                       Vector2 size, float alpha, bool button, bool active = true) {
        GameObject* o = Make(name, canvas, active);
        auto* rect = Add<RectTransform>(o);
        rect->anchorMin = rect->anchorMax = rect->pivot = anchor;
        rect->anchoredPosition = position;
        rect->sizeDelta = size;
        Add<Image>(o)->color = {1, 1, 1, alpha};
        if (button) Add<Button>(o);
        return o;
    }
};

TEST_F(ClearOfControlsTest, AMarkerAtTheEdgeSlidesPastTheShownControlsItCovers) {
    GameObject* hud = Make("HUD");
    Add<Canvas>(hud);
    Widget("Joystick", hud, {0, 0}, {40, 40}, {160, 160}, 0.35f, false);
    Widget("PauseBtn", hud, {1, 1}, {-20, -20}, {72, 72}, 0.85f, true);
    Widget("HiddenBtn", hud, {0, 0.5f}, {0, 0}, {200, 200}, 0.85f, true, false);
    GameObject* look = Widget("LookPad", hud, {1, 0.5f}, {0, 0}, {640, 720}, 0, false);
    look->GetComponent<RectTransform>()->pivot = {1, 0.5f};
    world.FinishCreation(*hud);
    world.Step();
    const UiRect screen{0, 0, 1280, 720};
    UiLayout layout;
    layout.Build(screen);

    struct Case {
        const char* what;
        UiRect box;
        Vector2 slide;
    };
    const Case cases[] = {
        {"clear at the left edge", {4, 300, 120, 60}, {0, 0}},
        {"left edge, on the stick: up past it", {4, 560, 120, 60}, {0, -101}},
        {"bottom edge, on the stick: right past it", {150, 650, 120, 66}, {51, 0}},
        {"right edge, on the pause button: down past it", {1150, 40, 120, 60}, {0, 53}},
        {"on the unseen look pad alone", {1150, 300, 120, 60}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vector2 slide = layout.SlideClearOfControls(c.box, screen);
        EXPECT_NEAR(slide.x, c.slide.x, 0.01f);
        EXPECT_NEAR(slide.y, c.slide.y, 0.01f);
    }
}

}  // namespace
