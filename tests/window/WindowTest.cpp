// The window under a display server (the CTest wrapper starts Xvfb): a scripted session with
// screenshots, and pointer, keys and sound driven through SDL's own event queue.
#include <gtest/gtest.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/ostream_sink.h>

#include <SDL.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Registrations.h"
#include "engine/Pointer.h"
#include "engine/World.h"
#include "engine/simulated/Services.h"
#include "frontend/PlaySession.h"
#include "kit/Shooter.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/UI.h"
#include "play/Play.h"
#include "player/PlayerSettings.h"

#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

namespace fs = std::filesystem;

const std::string kContent = HOUSEHOLD_SOURCE_DIR "/tests/content/window";

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    explicit Picture(const fs::path& file) {
        int channels = 0;
        unsigned char* data = stbi_load(file.c_str(), &width, &height, &channels, 3);
        if (!data) return;
        rgb.assign(data, data + size_t(width) * size_t(height) * 3);
        stbi_image_free(data);
    }
    std::array<int, 3> At(int x, int y) const {
        size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

fs::path TempFolder(const std::string& name) {
    fs::path folder =
        fs::temp_directory_path() / ("household-window-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

TEST(WindowTest, AScriptPlaysInTheWindowAndItsScreenshotsShowTheScene) {
    fs::path dir = TempFolder("script");
    fs::path script = dir / "session.scenario";
    std::ofstream(script) << "load Window\n"
                             "frames 3\n"
                             "expect /Canvas/Panel screen.rect == [20, 20, 200, 100]\n"
                             "expect /Canvas/OpenBtn screen.rect == [1100, 620, 160, 80]\n"
                             "screenshot "
                          << (dir / "before.png").string()
                          << "\n"
                             "axis Vertical 1\n"
                             "seconds 1\n"
                             "axis Vertical 0\n"
                             "screenshot "
                          << (dir / "after.png").string() << "\n";
    PlayOptions options;
    options.contentDir = kContent;
    options.script = script.string();
    options.stats = true;
    std::ostringstream out;
    spdlog::logger log("window-test", std::make_shared<spdlog::sinks::ostream_sink_st>(out, true));
    ASSERT_EQ(Play(options, log, out), 0) << out.str();
    EXPECT_NE(out.str().rfind("stats: frames="), std::string::npos) << out.str();

    Picture before(dir / "before.png"), after(dir / "after.png");
    ASSERT_EQ(before.width, 1280) << stbi_failure_reason() << "\n" << out.str();
    ASSERT_EQ(before.height, 720);
    ASSERT_EQ(after.width, 1280);
    // The panel's own colour where the panel is (a corner clear of its label).
    std::array<int, 3> panel = before.At(30, 30);
    EXPECT_NEAR(panel[0], 51, 2);
    EXPECT_NEAR(panel[1], 102, 2);
    EXPECT_NEAR(panel[2], 255, 2);
    // The red player has walked away from where it stood: pixels there have changed.
    int changed = 0;
    for (int y = 300; y < 560; y += 4)
        for (int x = 520; x < 760; x += 4) {
            auto a = before.At(x, y), b = after.At(x, y);
            if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60)
                ++changed;
        }
    EXPECT_GT(changed, 50);
    // A magenta sprite, unlit so in its own colour, and a yellow world-space text stand in the
    // scene.
    int magenta = 0, yellow = 0, cyan = 0;
    for (int y = 0; y < before.height; y += 2)
        for (int x = 0; x < before.width; x += 2) {
            auto p = before.At(x, y);
            magenta += p == std::array<int, 3>{255, 0, 255};
            yellow += p[0] > 200 && p[1] > 200 && p[2] < 60;
            cyan += p == std::array<int, 3>{0, 255, 255};
        }
    EXPECT_GT(magenta, 500);
    EXPECT_GT(yellow, 10);
    // The player's world-space board: a small bar over the player, not a screen-wide one.
    EXPECT_GT(cyan, 50);
    EXPECT_LT(cyan, 2000);
    // The meter is filled from the left to its fill amount, a half: red, then the sky.
    EXPECT_EQ(before.At(540, 40), (std::array<int, 3>{255, 0, 0}));
    EXPECT_NE(before.At(740, 40), (std::array<int, 3>{255, 0, 0}));
}

// A session driven frame by frame, with events pushed into SDL's queue as a player makes them.
class WindowSession : public ::testing::Test {
protected:
    virtual std::string Content() const { return kContent; }
    virtual bool Player() const { return false; }
    void SetUp() override {
        RegisterAllTypes();
        PlaySessionOptions options;
        options.contentDir = Content();
        options.player = Player();
        window = std::make_unique<PlaySession>(options, [](LogLevel, const std::string&) {});
        WorldOptions wo;
        wo.contentDir = Content();
        window->Prepare(wo);
        world = std::make_unique<World>(std::move(wo));
        ASSERT_TRUE(world->RequestLoad(0));
        Frames(2);
    }
    void TearDown() override {
        world.reset();
        window.reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) window->Frame(*world);
    }
    void Push(SDL_Event e) { SDL_PushEvent(&e); }
    void Click(float x, float y) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        e.button.x = int(x);
        e.button.y = int(y);
        Push(e);
        Frames(1);
        e.type = SDL_MOUSEBUTTONUP;
        e.button.state = SDL_RELEASED;
        Push(e);
        Frames(1);
    }
    void Key(SDL_Scancode code, bool down, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.key.keysym.mod = mod;
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        Push(e);
        Frames(1);
    }
    bool Active(const char* path) { return world->FindByPath(path)->activeSelf(); }
    // Clicks the middle of a widget, where the window lays it out.
    void ClickOn(const std::string& path) {
        GameObject* o = world->FindByPath(path);
        ASSERT_TRUE(o) << path;
        std::optional<UiRect> r = window->ScreenRect(*o);
        ASSERT_TRUE(r) << path;
        Click(r->x + r->w / 2, r->y + r->h / 2);
    }
    // Frames until `done` holds or `seconds` of play have passed; whether it held.
    template <class F>
    bool Until(F done, double seconds) {
        double end = world->unscaledTime() + seconds;
        while (!done() && world->unscaledTime() < end) Frames(1);
        return done();
    }

    std::unique_ptr<PlaySession> window;
    std::unique_ptr<World> world;
};

TEST_F(WindowSession, AClickGoesToTheTopmostButtonUnderThePointer) {
    struct Case {
        const char* what;
        float x, y;
        bool opens;
    };
    // OpenBtn lies at the bottom right; CoveredBtn at the bottom left under a half-clear Cover.
    const Case cases[] = {
        {"the open button", 1180, 660, true},
        {"a button under a cover image", 100, 660, false},
        {"the bare scene", 640, 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world->FindByPath("/Canvas/Opened")->SetActive(false);
        Click(c.x, c.y);
        EXPECT_EQ(Active("/Canvas/Opened"), c.opens);
    }
}

TEST_F(WindowSession, AButtonLooksHoveredPressedAndNotInteractable) {
    fs::path dir = TempFolder("looks");
    auto look = [&](const char* name) {
        std::string problem;
        EXPECT_TRUE(window->SaveScreenshot(*world, (dir / name).string(), problem)) << problem;
        return Picture(dir / name).At(1180, 690);  // inside OpenBtn, below its label
    };
    auto brightness = [](std::array<int, 3> p) { return p[0] + p[1] + p[2]; };
    std::array<int, 3> normal = look("normal.png");
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 1180;
    e.motion.y = 690;
    Push(e);
    Frames(1);
    std::array<int, 3> hovered = look("hovered.png");
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 1180;
    e.button.y = 690;
    Push(e);
    Frames(1);
    std::array<int, 3> pressed = look("pressed.png");
    e.type = SDL_MOUSEBUTTONUP;
    Push(e);
    Frames(1);
    world->FindByPath("/Canvas/OpenBtn")->GetComponent<Button>()->interactable = false;
    std::array<int, 3> locked = look("locked.png");
    EXPECT_GT(brightness(hovered), brightness(normal));
    EXPECT_LT(brightness(pressed), brightness(normal));
    EXPECT_LT(brightness(locked), brightness(normal));
    EXPECT_NE(locked, pressed);
    fs::remove_all(dir);
}

TEST_F(WindowSession, EscPressesTheBackButtonAndKeysHoldTheAxes) {
    Key(SDL_SCANCODE_ESCAPE, true);
    EXPECT_TRUE(Active("/Canvas/Paused"));

    Key(SDL_SCANCODE_W, true);
    EXPECT_EQ(Input::GetAxis("Vertical"), 1);
    Key(SDL_SCANCODE_LEFT, true);
    EXPECT_EQ(Input::GetAxis("Horizontal"), -1);
    Key(SDL_SCANCODE_W, false);
    Key(SDL_SCANCODE_LEFT, false);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
    // Alt+Enter is the window's own: it never reaches the game's bound keys.
    Key(SDL_SCANCODE_RETURN, true, KMOD_LALT);
    EXPECT_FALSE(Input::GetButton("Submit"));
    Key(SDL_SCANCODE_RETURN, false, KMOD_LALT);
    Key(SDL_SCANCODE_RETURN, true);
    EXPECT_TRUE(Input::GetButton("Submit"));
    Key(SDL_SCANCODE_RETURN, false);
    EXPECT_FALSE(Input::GetButton("Submit"));
    // F12 saves the window under the data folder's screenshots, and is not the game's either.
    auto pictures = [] {
        std::error_code ec;
        int n = 0;
        for (const auto& entry : fs::directory_iterator(DataFolder() / "screenshots", ec))
            n += entry.path().extension() == ".png" && Picture(entry.path()).width > 0;
        return n;
    };
    int before = pictures();
    Key(SDL_SCANCODE_F12, true);
    Key(SDL_SCANCODE_F12, false);
    EXPECT_EQ(pictures(), before + 1);
    // A value a script holds stays while the keys are left alone.
    Input::SetAxis("Vertical", 0.5f);
    Frames(2);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.5f);
}

// A key let go before the frame that saw it go down is read: a quick tap presses a button.
TEST_F(WindowSession, AKeyTappedWithinOneFrameIsDownForThatFrame) {
    for (bool down : {true, false}) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = SDL_SCANCODE_E;
        e.key.keysym.sym = SDL_GetKeyFromScancode(SDL_SCANCODE_E);
        Push(e);
    }
    Frames(1);
    EXPECT_TRUE(Input::GetButton("Use"));
    Frames(1);
    EXPECT_FALSE(Input::GetButton("Use"));
}

TEST_F(WindowSession, ASoundingSourcePlaysThroughTheMixer) {
    if (SDL_GetCurrentAudioDriver() == nullptr) GTEST_SKIP() << "no audio driver here";
    EXPECT_EQ(window->soundingVoices(), 1);
    world->FindByPath("/Beep")->SetActive(false);
    Frames(1);
    EXPECT_EQ(window->soundingVoices(), 0);
}

}  // namespace

namespace {

TEST_F(WindowSession, AnAdOnShowClosesFromTheKeyboardAndTheGameNeverSeesTheKey) {
    SimulatedAds& ads = world->services().ads;
    ads.SetReady(AdNetwork::AdMob, AdKind::Interstitial, true);
    ASSERT_TRUE(ads.Show(AdNetwork::AdMob, AdKind::Interstitial));
    Frames(1);
    Key(SDL_SCANCODE_RETURN, true);
    Frames(1);
    Key(SDL_SCANCODE_RETURN, false);
    Frames(1);
    EXPECT_TRUE(ads.OnShow().empty());
    EXPECT_FALSE(Input::GetButton("Submit"));
}

TEST_F(WindowSession, AnAdOnShowTakesThePointerUntilItsCloseIsClicked) {
    SimulatedAds& ads = world->services().ads;
    ads.SetReady(AdNetwork::AdMob, AdKind::Interstitial, true);
    ASSERT_TRUE(ads.Show(AdNetwork::AdMob, AdKind::Interstitial));
    Frames(1);
    // The game's button under the overlay does not take the click.
    Click(1180, 660);
    EXPECT_FALSE(Active("/Canvas/Opened"));
    ASSERT_EQ(ads.OnShow().size(), 1u);
    // The dialog sits in the middle of the window, its Close button at its lower right.
    Click(800, 460);
    Frames(1);
    EXPECT_TRUE(ads.OnShow().empty());
    Click(1180, 660);
    EXPECT_TRUE(Active("/Canvas/Opened"));
}

}  // namespace

namespace {

// A person at the window: losing focus pauses.
// A camera view: the frame at x 100..500 shows the showroom camera's green ball and its yellow
// label, the blue cover over the frame's right half (x 300..500) lies over that picture, and the
// screen's main view stays the scene's own camera (the red cube in the middle) although the
// showroom camera is the later one tagged as a main camera.
class ViewSession : public WindowSession {
protected:
    std::string Content() const override {
        return HOUSEHOLD_SOURCE_DIR "/tests/content/cameraview";
    }
};

TEST_F(ViewSession, ACameraViewShowsItsCameraInItsPlaceAmongTheWidgets) {
    fs::path dir = TempFolder("view");
    std::string problem;
    ASSERT_TRUE(window->SaveScreenshot(*world, (dir / "view.png").string(), problem)) << problem;
    Picture shot(dir / "view.png");
    ASSERT_EQ(shot.width, 1280);
    struct Count {
        int green = 0, yellow = 0, red = 0;
    };
    auto count = [&](int x0, int x1, int y0, int y1) {
        Count c;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2) {
                auto p = shot.At(x, y);
                c.green += p[1] > 120 && p[0] < 60 && p[2] < 60;
                c.yellow += p[0] > 200 && p[1] > 200 && p[2] < 60;
                c.red += p[0] > 120 && p[1] < 60 && p[2] < 60;
            }
        return c;
    };
    Count open = count(100, 300, 160, 560), covered = count(300, 500, 160, 560);
    Count left = count(0, 100, 0, 720), right = count(500, 1280, 0, 720);
    EXPECT_GT(open.green, 100);
    EXPECT_GT(open.yellow, 5);
    EXPECT_EQ(covered.green + covered.yellow, 0);
    EXPECT_EQ(shot.At(400, 200), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(left.green + left.yellow + right.green + right.yellow, 0);
    EXPECT_GT(right.red, 100);
    fs::remove_all(dir);
}

class PlayerSession : public WindowSession {
protected:
    bool Player() const override { return true; }
    void Focus(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.windowID = 0;
        Push(e);
        Frames(1);
    }
};

TEST_F(PlayerSession, LosingFocusHoldsTheGameUntilItComesBack) {
    Focus(SDL_WINDOWEVENT_FOCUS_LOST);
    long frame = world->frameCount();
    double now = world->unscaledTime();
    Frames(5);
    EXPECT_EQ(world->frameCount(), frame);
    EXPECT_EQ(world->unscaledTime(), now);
    Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frames(2);
    EXPECT_GT(world->frameCount(), frame);
}

// The shipped game from its first scene, played with the pointer and the keyboard only.
class ShippedGame : public WindowSession {
protected:
    std::string Content() const override { return HOUSEHOLD_SOURCE_DIR "/content"; }
    bool Live(const std::string& path) {
        GameObject* o = world->FindByPath(path);
        return o && o->activeInHierarchy();
    }
    bool Clickable(const std::string& path) {
        GameObject* o = world->FindByPath(path);
        return o && WhyNotClickable(*o).empty();
    }
};

TEST_F(ShippedGame, APlayerStartsAStoryLevelWithTheMouseAndWalksWithTheKeys) {
    ASSERT_TRUE(Until([&] { return world->activeScene() == "-MainMenu"; }, 8));
    Frames(2);
    ClickOn("/Canvas/MainMenuPanel/PlayBtn");
    ASSERT_TRUE(Live("/Canvas/ModeSelectionPanel"));
    ClickOn("/Canvas/ModeSelectionPanel/StoryModeBtn");
    ClickOn("/Canvas/ModeSelectionPanel/SelectBtn");
    ASSERT_TRUE(Live("/Canvas/LevelSelectionPanel"));
    Frames(2);
    if (Live("/Canvas/MsgPanel")) ClickOn("/Canvas/MsgPanel/Container/OkBtn");
    ClickOn("/Canvas/LevelSelectionPanel/PlayBtn");
    ASSERT_TRUE(Until([&] { return world->activeScene() == "FPSGameplayChange"; }, 5));

    // The level's text waits for the player's OK; then its opening cutscene, which the player
    // skips, and the first objective's text.
    const std::string ok = "/Canvas/ObjectivePanel/OkBtn";
    const std::string skip = "/Levels/Level1/WakeUp/SkipCanvas/SkipBtn";
    ASSERT_TRUE(Until([&] { return Clickable(ok); }, 3));
    ClickOn(ok);
    ASSERT_TRUE(Until([&] { return Clickable(skip); }, 2));
    ClickOn(skip);
    ASSERT_TRUE(Until([&] { return Clickable(ok); }, 4));
    ClickOn(ok);
    ASSERT_EQ(world->timeScale(), 1);

    Vector3 start = world->FindByPath("/Characters/Father/Body")->transform().position();
    Key(SDL_SCANCODE_W, true);
    Until([&] { return false; }, 1);
    Key(SDL_SCANCODE_W, false);
    Vector3 end = world->FindByPath("/Characters/Father/Body")->transform().position();
    EXPECT_GT(glm::length(end - start), 1.5f);
}

TEST_F(ShippedGame, AZombieLevelCapturesThePointerForMouselookAndFreesItOverPanels) {
    ASSERT_TRUE(world->RequestLoad("FPSGameplay"));
    ASSERT_TRUE(Until([&] { return world->activeScene() == "FPSGameplay"; }, 2));
    const std::string ok = "/Canvas/ObjectivePanel/OkBtn";
    const std::string skip = "/Levels/Level1/Briefing/SkipCanvas/SkipBtn";
    ASSERT_TRUE(Until([&] { return Clickable(ok); }, 3));
    EXPECT_FALSE(window->mouselook());
    ClickOn(ok);
    ASSERT_TRUE(Until([&] { return Clickable(skip); }, 2));
    ClickOn(skip);
    ASSERT_TRUE(Until([&] { return Clickable(ok); }, 4));
    Frames(1);
    EXPECT_FALSE(window->mouselook());
    ClickOn(ok);
    Frames(1);
    ASSERT_TRUE(window->mouselook());
    EXPECT_TRUE(SDL_GetRelativeMouseMode());
    // The on-screen controls name the keys that do the same.
    for (auto [button, caption] :
         {std::pair{"FireBtn", "Left Ctrl Fire"}, std::pair{"ReloadBtn", "R Reload"},
          std::pair{"JumpBtn", "Space Jump"}})
        EXPECT_EQ(world->FindByPath("/CombatHUD/" + std::string(button) + "/Label")
                      ->GetComponent<Text>()
                      ->text,
                  caption);

    // Moving the mouse turns the view with no button held; the left button fires.
    Transform& eye = world->FindByPath("/FPSKit/FPSCamera")->transform();
    float yaw = eye.eulerAngles().y;
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = 100;
    Push(e);
    Frames(2);
    EXPECT_NEAR(eye.eulerAngles().y - yaw, 100 * 0.15f, 0.5f);
    auto* pistol = world->FindByPath("/FPSKit/FPSCamera/Weapons/Pistol")->GetComponent<FPSWeapon>();
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    Push(e);
    Frames(2);
    e.type = SDL_MOUSEBUTTONUP;
    Push(e);
    Frames(1);
    EXPECT_EQ(pistol->shotsFired, 1);
    // A click quicker than a frame, down and up before the game looks, fires too.
    Until([&] { return false; }, 0.4);
    e.type = SDL_MOUSEBUTTONDOWN;
    Push(e);
    e.type = SDL_MOUSEBUTTONUP;
    Push(e);
    Frames(2);
    EXPECT_EQ(pistol->shotsFired, 2);

    // Esc pauses: the pointer is free again over the pause panel, and comes back with play.
    ASSERT_TRUE(Until([&] { return Clickable("/Canvas/HUD/PlayerControls/PauseBtn"); }, 3));
    Key(SDL_SCANCODE_ESCAPE, true);
    Key(SDL_SCANCODE_ESCAPE, false);
    ASSERT_TRUE(Live("/Canvas/GamePausePanel"));
    EXPECT_FALSE(window->mouselook());
    EXPECT_FALSE(SDL_GetRelativeMouseMode());
    ClickOn("/Canvas/GamePausePanel/ResumeBtn");
    Frames(1);
    EXPECT_FALSE(Live("/Canvas/GamePausePanel"));
    EXPECT_EQ(world->timeScale(), 1);
    EXPECT_TRUE(window->mouselook());
}

// Every shipped level opens on its objective text, and the game waits for the player's OK: a
// real click at the middle of that button, where the window draws it, closes the text and play
// runs again. Nothing the level shows may lie over the button.
TEST_F(ShippedGame, EveryLevelsObjectiveOkTakesAPlayersClickAndPlayGoesOn) {
    struct Level {
        const char* scene;
        const char* key;
        int index;
    };
    const std::vector<Level> levels = {
        {"FPSGameplayChange", "SelectedLevel", 0}, {"FPSGameplayChange", "SelectedLevel", 1},
        {"FPSGameplayChange", "SelectedLevel", 2}, {"FPSGameplayChange", "SelectedLevel", 3},
        {"FPSGameplayChange", "SelectedLevel", 4}, {"FPSGameplay", "ZombieSelectedLevel", 0},
        {"FPSGameplay", "ZombieSelectedLevel", 1}, {"FPSGameplay", "ZombieSelectedLevel", 2},
    };
    const std::string ok = "/Canvas/ObjectivePanel/OkBtn";
    for (const Level& level : levels) {
        SCOPED_TRACE(std::string(level.scene) + " level " + std::to_string(level.index + 1));
        PlayerPrefs::SetInt(level.key, level.index);
        ASSERT_TRUE(world->RequestLoad(level.scene));
        ASSERT_TRUE(Until([&] { return world->activeScene() == level.scene; }, 2));
        ASSERT_TRUE(Until([&] { return Clickable(ok) && world->timeScale() == 0; }, 3));
        ClickOn(ok);
        EXPECT_FALSE(Live("/Canvas/ObjectivePanel"));
        EXPECT_EQ(world->timeScale(), 1);
        double before = world->time();
        Frames(3);
        EXPECT_GT(world->time(), before);
    }
}

}  // namespace
