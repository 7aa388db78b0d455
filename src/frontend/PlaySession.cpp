/*
 * Runs the windowed game frame by frame and ties input, world, drawing and sound together. `Frame`
 * works out the time to step, sets up the world's callbacks, decides who owns the pointer, handles
 * the events, steps the world unless it is held, then draws and swaps. Event handling mostly
 * leaves flags and references behind (a wanted screenshot, a clicked Close, the pressed button)
 * that later stages of the frame or later events use up. Hit tests use `layout_` as last built,
 * which `Draw` renews each frame. The settings live in `settings_`: the options screen edits its
 * own copy, which is applied on each change and saved once the screen closes.
 */
#include "frontend/PlaySession.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <utility>

#include "engine/Pointer.h"
#include "engine/World.h"
#include "engine/simulated/Services.h"
#include "frontend/Controls.h"
#include "frontend/Mixer.h"
#include "frontend/SceneRenderer.h"
#include "frontend/Screenshot.h"
#include "frontend/SdlKeys.h"
#include "frontend/UiRenderer.h"
#include "kit/Kit.h"
#include "kit/Shooter.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace {

// How long an ad runs before closing it counts as watched.
constexpr double kAdSeconds = 5;

// The enum value is the index, so the order of the table must match the order of the enum.
const char* NetworkName(AdNetwork n) {
    return kAdNetworks[size_t(n)].displayName;
}

const char* KindName(AdKind k) {
    return kAdKinds[size_t(k)].displayName;
}

// `start` must be an earlier reading of the same counter, since the difference is unsigned. It
// becomes a double before the division, so parts of a millisecond survive: 8,350 ticks at
// 1,000,000 a second give 8.35.
double MillisecondsSince(uint64_t start) {
    return double(SDL_GetPerformanceCounter() - start) * 1000.0 /
           double(SDL_GetPerformanceFrequency());
}

}  // namespace

// The seconds left are rounded up, so the countdown never shows 0 before the reward is earned: at
// 3.2 s shown, 1.8 are left and the line says 2 s. At exactly 5 s nothing is left and it says
// earned, the same limit by which `DrawAd` grants the reward.
std::string AdDialogLine(AdNetwork network, AdKind kind, double secondsShown) {
    std::string line = std::string(NetworkName(network)) + " " + KindName(kind) + ". ";
    if (kind == AdKind::Interstitial) return line + "Close it to go on.";
    const double left = kAdSeconds - secondsShown;
    if (left <= 0) return line + "Reward earned.";
    return line + "Your reward in " + std::to_string(int(std::ceil(left))) +
           " s; closing now skips it.";
}

// The order matters. The settings come first because the window, mixer and controls are made from
// them, and the window comes before the UI renderer, which takes its handle and context. The frame
// clock starts last, so the time spent here does not count towards the first step.
PlaySession::PlaySession(PlaySessionOptions options,
                         std::function<void(LogLevel, const std::string&)> log)
    : options_(std::move(options)), log_(std::move(log)) {
    std::vector<std::string> warnings;
    settings_ = PlayerSettings::Load(ConfigFolder() / "settings.json", warnings);
    for (const std::string& w : warnings) log_(LogLevel::Warning, w);
    WindowOptions w = options_.window;
    // One missing dimension replaces both: 1280 by 0 takes width and height from the settings
    // rather than mixing the two sources.
    if (w.width <= 0 || w.height <= 0) {
        w.width = settings_.windowWidth;
        w.height = settings_.windowHeight;
    }
    w.fullscreen = w.fullscreen || settings_.fullscreen;
    // Stats time the swap too, and with vsync on that would measure the wait for the display.
    w.vsync = settings_.vsync && !options_.stats;
    window_ = std::make_unique<Window>(w);
    scene_ = std::make_unique<SceneRenderer>();
    ui_ = std::make_unique<UiRenderer>(window_->handle(), window_->context());
    if (ui_->fontFile().empty())
        log_(LogLevel::Warning,
             "no DejaVu font found (fonts-dejavu-core); texts use the built-in font");
    pauseOnFocusLoss_ = options_.player && settings_.pauseOnFocusLoss;
    std::string silent;
    mixer_ = std::make_unique<Mixer>(std::filesystem::path(options_.contentDir) / "audio", silent);
    if (!silent.empty()) log_(LogLevel::Warning, silent + "; the game plays on silently");
    mixer_->SetVolumes(settings_.masterVolume, settings_.musicVolume, settings_.effectsVolume);
    controls_ = std::make_unique<Controls>(settings_);
    lastFrame_ = SDL_GetPerformanceCounter();
}

PlaySession::~PlaySession() = default;

// The callback keeps `this`, so the session must outlive any world that may still load a scene
// with these options.
void PlaySession::Prepare(WorldOptions& options) {
    options.beforeLoad = [this](const std::string&) { DrawLoading(); };
}

// Runs in the middle of a scene load, outside the normal draw of `Frame`, so it swaps the window
// itself. The flag is set before the check for a world, so a load with nothing to draw yet is kept
// out of the stats as well.
void PlaySession::DrawLoading() {
    loadedThisFrame_ = true;
    World* world = World::Current();
    if (!world) return;
    Draw(*world);
    // The notice goes over the frame just drawn: draw it as a second UI pass.
    ui_->Begin();
    ui_->DrawNotice("Loading...", window_->size());
    ui_->End();
    window_->Swap();
}

// Sets a world up on the first frame that plays it; later frames return at once. The pointer kept
// here also tells `ScreenRect`, `screenArea` and `DrawGuidance` which world to measure for. The
// callbacks hold `this`, so they must not be called after the session is gone.
void PlaySession::Configure(World& world) {
    if (configured_ == &world) return;
    configured_ = &world;
    Services& services = world.services();
    services.ads.loadsByThemselves = options_.player;
    services.links.opener = [this](const std::string& address) {
        std::string problem;
        if (!links_.Open(address, problem)) log_(LogLevel::Warning, problem);
    };
    // Held controls are let go first: while the screen is open, `HandleEvents` keeps key and
    // button releases from the controls, and a key held at that moment would stay down.
    services.device.optionsOpener = [this] {
        controls_->Release();
        optionsScreen_.Open(settings_);
        optionsShown_ = true;
    };
}

void PlaySession::UpdateMouselook(World& world, bool adOnShow) {
    bool wanted = false;
    if (!adOnShow && !focusPaused_ && world.timeScale() == 1)
        if (const PlayerWeapons* weapons = Object::FindObjectOfType<PlayerWeapons>()) {
            const FPSPlayer* player = FPSPlayer::instance.Get();
            wanted = weapons->playRunning() && player != nullptr && player->isActiveAndEnabled();
        }
    // Acts only on a change. Going on every frame would cancel drags and mouse fire, and pull a
    // free pointer back to the middle again and again.
    if (wanted == mouselook_) return;
    mouselook_ = wanted;
    // Press and release take different branches with and without mouselook, so a button held
    // across the switch would never have its release matched. Drags and fire are therefore ended
    // here.
    rightLook_ = dragLook_ = false;
    controls_->SetMouseFire(false);
    SDL_SetRelativeMouseMode(wanted ? SDL_TRUE : SDL_FALSE);
    // `pointer_` stood still during the capture. It is set along with the real pointer, so hover
    // is right even before the next motion event.
    if (!wanted) {
        Vector2 middle = size() * 0.5f;
        SDL_WarpMouseInWindow(window_->handle(), int(middle.x), int(middle.y));
        pointer_ = middle;
    }
}

// Inside the switch, `break` still hands the event to the controls below, while `continue`
// swallows it. A new case must choose between them on purpose. `pointerToGame` is false while an
// ad is on show.
void PlaySession::HandleEvents(World& world, bool pointerToGame) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The UI sees each event first, even those swallowed further down, because the options
        // screen's widgets live on them.
        ui_->ProcessEvent(e);
        // Over the options screen the keys and the pointer are its own; the game gets none.
        if (optionsScreen_.open() && e.type != SDL_QUIT && e.type != SDL_WINDOWEVENT) {
            if (e.type == SDL_KEYDOWN && !e.key.repeat)
                optionsScreen_.TakeKey(KeyOf(e.key.keysym.scancode));
            if (e.type == SDL_CONTROLLERBUTTONDOWN)
                optionsScreen_.TakePadButton(PadButtonOf(e.cbutton.button));
            continue;
        }
        switch (e.type) {
            case SDL_QUIT:
                closed_ = true;
                world.quitRequested = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && pauseOnFocusLoss_) {
                    focusPaused_ = true;
                    // The releases of keys held now may go to another window, so they are let go
                    // here.
                    controls_->Release();
                    mixer_->SetPaused(true);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && focusPaused_) {
                    focusPaused_ = false;
                    mixer_->SetPaused(false);
                    lastFrame_ = SDL_GetPerformanceCounter();
                }
                break;
            case SDL_KEYDOWN:
                // Repeats do nothing but are swallowed too; otherwise holding the keys would send
                // Enter on to the controls.
                if (e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT)) {
                    if (!e.key.repeat) {
                        window_->ToggleFullscreen();
                        // Read back from the window rather than flipped, so the saved setting is
                        // what the window reports.
                        settings_.fullscreen = window_->fullscreen();
                        SaveSettings();
                    }
                    continue;
                }
                if (e.key.keysym.scancode == SDL_SCANCODE_F12) {
                    if (!e.key.repeat) screenshotWanted_ = true;
                    continue;
                }
                // An ad on show closes from the keyboard as from its Close button.
                if (!pointerToGame && !e.key.repeat &&
                    (e.key.keysym.scancode == SDL_SCANCODE_RETURN ||
                     e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER ||
                     e.key.keysym.scancode == SDL_SCANCODE_SPACE ||
                     e.key.keysym.scancode == SDL_SCANCODE_ESCAPE)) {
                    // Only a flag: `DrawAd` finishes the ad later in the frame, where the time
                    // shown is known and decides the reward.
                    adCloseClicked_ = true;
                    continue;
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
                if (!pointerToGame && (e.cbutton.button == SDL_CONTROLLER_BUTTON_A ||
                                       e.cbutton.button == SDL_CONTROLLER_BUTTON_B)) {
                    adCloseClicked_ = true;
                    continue;
                }
                break;
            case SDL_MOUSEMOTION:
                // Under mouselook the pointer has no place on screen; the motion still reaches the
                // controls below.
                if (!mouselook_) pointer_ = {float(e.motion.x), float(e.motion.y)};
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (mouselook_) {
                    if (e.button.button == SDL_BUTTON_LEFT) controls_->SetMouseFire(true);
                    break;
                }
                pointer_ = {float(e.button.x), float(e.button.y)};
                if (!pointerToGame) break;
                if (e.button.button == SDL_BUTTON_LEFT) {
                    // The press is only remembered here, as a button is clicked on release. A
                    // pointer target, by contrast, hears of the press at once.
                    pressed_ = layout_.ButtonAt(pointer_);
                    pointerDown_ = layout_.PointerTargetAt(pointer_);
                    if (GameObject* p = pointerDown_.Get()) PointerDownOn(*p);
                    // A drag that starts on no button or pointer target (the scene, a look pad)
                    // turns the view.
                    dragLook_ = !pressed_.Get() && !pointerDown_.Get();
                } else if (e.button.button == SDL_BUTTON_RIGHT) {
                    rightLook_ = true;
                    SDL_SetRelativeMouseMode(SDL_TRUE);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (mouselook_) {
                    if (e.button.button == SDL_BUTTON_LEFT) controls_->SetMouseFire(false);
                    break;
                }
                pointer_ = {float(e.button.x), float(e.button.y)};
                if (!pointerToGame && e.button.button == SDL_BUTTON_LEFT &&
                    UiRenderer::DialogButton(window_->size()).Contains(pointer_))
                    adCloseClicked_ = true;
                if (e.button.button == SDL_BUTTON_LEFT) {
                    // A click lands when the pointer comes up on the button it went down on.
                    GameObject* button = pressed_.Get();
                    if (button && pointerToGame && layout_.ButtonAt(pointer_) == button)
                        ClickButton(*button);
                    // The release goes to the target that got the press, wherever the pointer is
                    // now, so a held control is let go even after the pointer slides off it.
                    if (GameObject* p = pointerDown_.Get()) PointerUpOn(*p);
                    pressed_.Reset();
                    pointerDown_.Reset();
                    dragLook_ = false;
                } else if (e.button.button == SDL_BUTTON_RIGHT) {
                    rightLook_ = false;
                    SDL_SetRelativeMouseMode(SDL_FALSE);
                }
                break;
            default:
                break;
        }
        controls_->HandleEvent(e);
    }
    // Set once the queue is empty, so it reflects where all of this frame's presses and releases
    // ended up.
    controls_->SetLooking(dragLook_ || rightLook_ || mouselook_);
    if (controls_->TakeBack()) world.menuFocus().Back(ScreenArea(&world));
}

// The order is both a dependency and a stacking. Key names are set before the layout that measures
// the widgets, and the scene is drawn before the layout that projects through it. Guidance lies
// under the widgets, then come labels, ad and options, with the pause notice on top.
void PlaySession::Draw(World& world) {
    Vector2 size = window_->size();
    glm::ivec2 drawable = window_->drawableSize();
    ShowKeys();
    scene_->Draw(world, drawable, size);
    LayOut(world);
    ui_->Begin();
    ViewPainter views{[&world](const Camera& camera, const UiRect& rect) {
                          return SceneRenderer::ViewLabels(world, camera, rect);
                      },
                      [this, &world, drawable, size](const Camera& camera, const UiRect& rect) {
                          scene_->DrawView(world, camera, rect, drawable, size);
                      }};
    DrawGuidance();
    ui_->DrawWidgets(
        layout_, {layout_.ButtonAt(pointer_), pressed_.Get(), world.menuFocus().focused()}, views);
    ui_->DrawLabels(scene_->labels());
    DrawAd(world);
    DrawOptions();
    if (focusPaused_) ui_->DrawNotice("Paused", size);
    ui_->End();
}

// Names are asked for anew every frame, so a changed binding shows on the buttons without any
// notification.
void PlaySession::ShowKeys() {
    for (ButtonKey* key : Object::FindObjectsOfType<ButtonKey>()) {
        std::string name = controls_->KeyNameFor(key->button);
        if (key->keyName != name) key->keyName = std::move(name);
    }
}

void PlaySession::DrawGuidance() {
    const UiRect area = ScreenArea(configured_);
    if (area.w <= 0 || area.h <= 0) return;
    // Scales by the tighter side against 1280 by 720, but never below half: 2560 by 1080 gives
    // min(2, 1.5) = 1.5, while 480 by 270 gives 0.375 and is raised to 0.5.
    const float unit = std::max(0.5f, std::min(area.w / 1280, area.h / 720));
    // Viewport y grows upwards and window y downwards, hence the flip: in an area 720 high
    // starting at 0, a viewport y of 0.25 lands at 540.
    auto toWindow = [&](Vector2 viewport) {
        return Vector2{area.x + viewport.x * area.w, area.y + (1 - viewport.y) * area.h};
    };
    for (NavigationMarkerSystem* system : Object::FindObjectsOfType<NavigationMarkerSystem>()) {
        if (!system->enabled()) continue;
        // The system measures for the screen it is drawn on.
        system->screenAspect = area.w / area.h;
        // Null while the target is hidden, so its marker may then show a plain name like the
        // others. When shown, it is left out of the names, as `DrawTarget` labels it.
        const NavigationMarker* target = system->targetShown() ? system->target().Get() : nullptr;
        // Names are for finding one's way; not over a text that holds the game.
        if (Time::timeScale() >= 0.5f)
            for (NavigationMarker* marker : Object::FindObjectsOfType<NavigationMarker>())
                if (marker != target && marker->onScreen() && !marker->label.empty() &&
                    marker->distance() <= system->labelRange)
                    ui_->DrawName(marker->label, toWindow(marker->viewportPosition()), unit);
        if (!target) continue;
        TargetLook look{toWindow(system->targetPosition()), system->targetOnScreen(),
                        system->targetArrow(), target->label, system->targetDistance()};
        // Held at the edge, it moves along it off the controls the player presses.
        if (!look.onScreen)
            look.at += layout_.SlideClearOfControls(ui_->TargetBounds(look, unit), area);
        ui_->DrawTarget(look, unit);
    }
}

// Returns the session's own layout, which the next call or drawn frame rebuilds, so callers should
// not keep the reference or its elements.
const UiLayout& PlaySession::LayOut(World& world) {
    layout_.Build(ScreenArea(&world), [this](Vector3 centre, Vector2 extent) {
        return scene_->Project(centre, extent);
    });
    return layout_;
}

void PlaySession::DrawAd(World& world) {
    SimulatedAds& ads = world.services().ads;
    if (std::optional<UiRect> strip = BannerStrip(&world))
        ui_->DrawBanner(std::string(NetworkName(ads.bannerNetwork())) + " banner", *strip);
    if (ads.OnShow().empty()) {
        // Forgets the last ad, so the next one starts its countdown afresh.
        adShownAt_ = -1;
        return;
    }
    const ShownAd ad = ads.OnShow().front();
    // A different start time means a different ad. Its countdown begins when it is first drawn and
    // runs on the performance counter, because the world's clock may stand still under an ad.
    if (ad.shownAt != adShownAt_) {
        adShownAt_ = ad.shownAt;
        adSeenAt_ = SDL_GetPerformanceCounter();
    }
    const double shown = MillisecondsSince(adSeenAt_) / 1000;
    const double left = kAdSeconds - shown;
    const std::string line = AdDialogLine(ad.network, ad.kind, shown);
    ui_->DrawNotice("", window_->size());
    UiRect close = UiRenderer::DialogButton(window_->size());
    ui_->DrawDialog("Advertisement", line, "Close", window_->size(), close.Contains(pointer_));
    // The exchange uses the click up, so one click closes one ad. Closed after 3 s, 2 are left and
    // no reward is given; from 5 s on it is.
    if (std::exchange(adCloseClicked_, false)) ads.Finish(ad.kind, left <= 0);
}

void PlaySession::DrawOptions() {
    if (optionsScreen_.Draw(window_->size())) ApplySettings(optionsScreen_.settings());
    // Compares with the last known state, which catches a close by key or pad during event
    // handling as well as one made while drawing. The changes were applied just above, so the file
    // gets the latest.
    if (optionsShown_ && !optionsScreen_.open()) {
        optionsShown_ = false;
        if (optionsScreen_.Close()) SaveSettings();
    }
}

// `settings_` is replaced first, since everything after reads from it. The stored window size is
// applied only when windowed, and a stats session keeps vsync off whatever the player picks.
void PlaySession::ApplySettings(const PlayerSettings& settings) {
    settings_ = settings;
    mixer_->SetVolumes(settings_.masterVolume, settings_.musicVolume, settings_.effectsVolume);
    if (!options_.stats) window_->SetVsync(settings_.vsync);
    window_->SetFullscreen(settings_.fullscreen);
    if (!settings_.fullscreen) window_->SetSize(settings_.windowWidth, settings_.windowHeight);
    pauseOnFocusLoss_ = options_.player && settings_.pauseOnFocusLoss;
    controls_->Reconfigure(settings_);
}

void PlaySession::SaveSettings() {
    std::string problem;
    if (!settings_.Save(ConfigFolder() / "settings.json", problem))
        log_(LogLevel::Warning, problem + "; the settings hold for this session only");
}

void PlaySession::Frame(World& world) {
    // A person playing a fixed-step session plays it at the clock's pace: never faster, however
    // fast the display shows frames.
    if (options_.fixedStep && options_.player)
        while (MillisecondsSince(lastFrame_) < world.frameStep() * 1000) SDL_Delay(1);
    // Taken after the wait above, so a person's fixed-step session does not count its idle time as
    // frame time.
    uint64_t start = SDL_GetPerformanceCounter();
    loadedThisFrame_ = false;
    double seconds = options_.fixedStep
                         ? world.frameStep()
                         : double(start - lastFrame_) / double(SDL_GetPerformanceFrequency());
    lastFrame_ = start;
    Configure(world);
    // Asked once, before the events, so the whole frame goes by one answer even if a click in it
    // brings up an ad.
    bool adOnShow = !world.services().ads.OnShow().empty();
    UpdateMouselook(world, adOnShow);
    HandleEvents(world, !adOnShow);
    links_.Reap();
    // While paused for lost focus, or under an ad a person watches, the world stands still.
    if (!focusPaused_ && !(adOnShow && options_.player)) {
        // After a 2 s hitch the controls act for only a third of a second, so a held look key
        // cannot swing the view wildly; the world still gets the full 2 s. With the options open
        // the world steps on, but without input.
        if (!optionsScreen_.open()) controls_->Apply(float(std::min(seconds, 1.0 / 3.0)));
        world.SetScreenSize(window_->size());
        world.Step(seconds);
    }
    double logic = MillisecondsSince(start);
    uint64_t drawStart = SDL_GetPerformanceCounter();
    Draw(world);
    mixer_->Update();
    // Must come before the swap, after which the contents of the back buffer are undefined.
    if (screenshotWanted_) {
        screenshotWanted_ = false;
        std::string problem;
        std::filesystem::path file = NextScreenshotFile();
        if (WriteScreenshot(file, window_->drawableSize(), problem))
            log_(LogLevel::Info, "screenshot saved to " + file.string());
        else
            log_(LogLevel::Warning, problem);
    }
    window_->Swap();
    // A frame that loaded a scene measures the load, not play; the stats leave it out.
    if (options_.stats && !loadedThisFrame_) {
        // The total runs from `start` to after the swap. The logic share covers events and the
        // step, and the render share covers drawing, mixer and swap.
        frameMs_.push_back(MillisecondsSince(start));
        logicMs_ += logic;
        renderMs_ += MillisecondsSince(drawStart);
        draws_ += scene_->draws();
    }
}

bool PlaySession::SaveScreenshot(World& world, const std::string& file, std::string& problem) {
    Draw(world);
    bool ok = WriteScreenshot(file, window_->drawableSize(), problem);
    window_->Swap();
    return ok;
}

std::optional<UiRect> PlaySession::ScreenRect(const GameObject& object) const {
    // A world-space canvas moves with the camera: where it was last drawn.
    const Canvas* outer = nullptr;
    // Walks to the root and keeps the last canvas found, so the outermost decides: a canvas nested
    // in a world-space one counts as world-space.
    for (const GameObject* o = &object; o; o = o->parent())
        if (const auto* c = o->GetComponent<Canvas>()) outer = c;
    if (outer && outer->worldSpace) {
        for (const UiElement& e : layout_.elements())
            if (e.object == &object) return e.rect;
        // The object was not in the last layout, so there is no place to report.
        return std::nullopt;
    }
    return UiLayout::RectOf(object, ScreenArea(configured_));
}

std::optional<UiRect> PlaySession::BannerStrip(const World* world) const {
    if (!world) return std::nullopt;
    const SimulatedAds& ads = world->services().ads;
    if (!ads.bannerVisible()) return std::nullopt;
    // The `::` is needed: a plain `BannerStrip` would find this member instead of the free
    // function. `ScreenArea` below does the same.
    return ::BannerStrip(size(), ads.bannerPosition() == BannerPosition::Top);
}

UiRect PlaySession::ScreenArea(const World* world) const {
    return world ? ::ScreenArea(*world, size()) : UiRect{0, 0, size().x, size().y};
}

// Averages over the kept frames; with none it returns zeros, which also avoids dividing by zero.
FrameStats PlaySession::stats() const {
    FrameStats s;
    s.frames = long(frameMs_.size());
    if (frameMs_.empty()) return s;
    double n = double(frameMs_.size());
    s.meanMs = std::accumulate(frameMs_.begin(), frameMs_.end(), 0.0) / n;
    std::vector<double> sorted = frameMs_;
    std::sort(sorted.begin(), sorted.end());
    // Takes the smallest time that at least 99% of frames do not exceed. With 250 frames, 247.5
    // rounds up to 248, so index 247; with 50, 49.5 gives index 49, the slowest frame.
    s.p99Ms = sorted[std::min(sorted.size() - 1, size_t(std::ceil(0.99 * n)) - 1)];
    s.logicMs = logicMs_ / n;
    s.renderMs = renderMs_ / n;
    s.draws = double(draws_) / n;
    return s;
}

int PlaySession::soundingVoices() const {
    return mixer_->voiceCount();
}
