#pragma once
// A play session in the window: each frame reads the player's input, steps the world by the
// time the last frame took (the world keeps its fixed physics step and time scale, as headless),
// draws the scene and the canvases and shows the frame. The game never sees any of this: it
// reads held axes and buttons, and its buttons are clicked as the runner clicks them.
//
// Keys of the window itself, never passed to the game: Alt+Enter (fullscreen), F12 (a PNG
// under $XDG_DATA_HOME/household/screenshots). Esc, and a controller's back or start button,
// press the topmost live back button (resume, pause, close, back, later).
//
// An ad on show covers the game with its countdown and a Close button; closing it before the
// countdown ends skips it. Links the game opens go to the desktop through LinkOpener.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/UiLayout.h"
#include "frontend/LinkOpener.h"
#include "frontend/OptionsScreen.h"
#include "frontend/Window.h"
#include "platform/Log.h"
#include "platform/Ref.h"
#include "platform/Services.h"
#include "player/PlayerSettings.h"

class Controls;
class Mixer;
class SceneRenderer;
class UiRenderer;
class World;
struct WorldOptions;

struct PlaySessionOptions {
    // A width or height of 0 takes the player's settings; fullscreen when either asks for it.
    WindowOptions window;
    std::string contentDir = "content";
    // A person plays: losing focus pauses (when the settings say so), ads load by themselves
    // and the game holds while one is on show. A scripted session runs on regardless.
    bool player = true;
    bool stats = false;  // vsync off, every frame's times kept
    // Each shown frame steps the world by its fixed frame step rather than by the time the last
    // frame took, so a recorded session's frames are its time. A person's session then waits
    // out the rest of each step (never faster than the clock); a slow display plays it slower.
    bool fixedStep = false;
};

struct FrameStats {
    long frames = 0;
    double meanMs = 0, p99Ms = 0, logicMs = 0, renderMs = 0, draws = 0;
};

// What the ad dialog says of an ad shown `secondsShown` seconds ago: its network and kind, then
// for a rewarded one how long until the reward (closing it sooner skips the reward) or that it
// is earned. An interstitial waits for its Close, which may be pressed at any moment, so it only
// ever asks for that.
std::string AdDialogLine(AdNetwork network, AdKind kind, double secondsShown);

class PlaySession {
public:
    // `log` takes the window's own lines (no sound, a faulty settings file, a screenshot).
    // Throws std::runtime_error when no window can be opened.
    PlaySession(PlaySessionOptions options, std::function<void(LogLevel, const std::string&)> log);
    ~PlaySession();
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    // Shows a loading frame before each scene load of the world made with these options.
    void Prepare(WorldOptions& options);
    // One frame of play.
    void Frame(World& world);
    // The player closed the window.
    bool closed() const { return closed_; }

    // Draws the world as it stands and saves it; false and `problem` when it cannot.
    bool SaveScreenshot(World& world, const std::string& file, std::string& problem);
    std::optional<UiRect> ScreenRect(const GameObject& object) const;
    // Lays the widgets of `world` out again as the next frame will draw them.
    const UiLayout& LayOut(World& world);
    // The part of the window the screen canvases fill.
    UiRect screenArea() const { return ScreenArea(configured_); }
    FrameStats stats() const;
    // Voices the mixer plays; 0 without an audio device.
    int soundingVoices() const;
    Vector2 size() const { return window_->size(); }
    // The pointer is captured for mouselook: hidden, its movement turning the view, its left
    // button firing. So while a shooter's player lives and plays runs (no panel open).
    bool mouselook() const { return mouselook_; }

private:
    void Configure(World& world);
    void HandleEvents(World& world, bool pointerToGame);
    // Captures or frees the pointer as play starts and stops; freed, it appears mid-window.
    void UpdateMouselook(World& world, bool adOnShow);
    void DrawAd(World& world);
    // The options screen over the game: drawn, its changes applied, the file written on close.
    void DrawOptions();
    void ApplySettings(const PlayerSettings& settings);
    void SaveSettings();
    // Each on-screen button with a key says which key it is.
    void ShowKeys();
    // The way to go and the names of things near the player, under the widgets.
    void DrawGuidance();
    // A banner takes a strip of the window; screen canvases lay out in the rest (all of it
    // before a world is configured).
    std::optional<UiRect> BannerStrip(const World* world) const;
    UiRect ScreenArea(const World* world) const;
    void Draw(World& world);
    void DrawLoading();

    PlaySessionOptions options_;
    std::function<void(LogLevel, const std::string&)> log_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<Controls> controls_;
    PlayerSettings settings_;
    OptionsScreen optionsScreen_;
    bool optionsShown_ = false;
    std::unique_ptr<Mixer> mixer_;
    UiLayout layout_;

    LinkOpener links_;
    const World* configured_ = nullptr;
    double adShownAt_ = -1;  // unscaled time of the world the ad on show was first drawn at
    uint64_t adSeenAt_ = 0;  // performance counter when it was first drawn
    bool adCloseClicked_ = false;
    bool pauseOnFocusLoss_ = true;
    bool closed_ = false;
    bool focusPaused_ = false;
    bool screenshotWanted_ = false;
    bool loadedThisFrame_ = false;
    Vector2 pointer_{-1, -1};
    Ref<GameObject> pressed_;      // the button the pointer went down on
    Ref<GameObject> pointerDown_;  // the PointerEvents it went down on
    bool dragLook_ = false, rightLook_ = false;
    bool mouselook_ = false;
    uint64_t lastFrame_ = 0;

    std::vector<double> frameMs_;
    double logicMs_ = 0, renderMs_ = 0;
    long draws_ = 0;
};
