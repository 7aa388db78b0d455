/*
 * Owns the game's window, its OpenGL 3.3 core context and SDL's video subsystem. The constructor
 * brings them up in that dependency order, starting with the video driver, and throws when a step
 * fails; the destructor takes them down in reverse. The other methods pass requests to SDL and
 * keep no copy of its state, so size and fullscreen are right even after the window manager
 * changes them. Size is in window coordinates and drawableSize in pixels, and the two may differ
 * on a high-DPI display.
 */
#include "frontend/Window.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "frontend/Icon.h"

namespace {
[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + ": " + SDL_GetError());
}

// Starts SDL's video on a display a player can see: the driver SDL_VIDEODRIVER names when set,
// else X11 or Wayland as the environment offers them, each tried a few times (a busy display
// server may turn a connection away). SDL alone would fall back to a driver that shows nothing,
// and the player would wait in front of an empty screen.
void StartVideo() {
    // With 200 ms between tries, a driver that keeps failing costs about 0.8 seconds before the
    // next one; the last try is not followed by a wait.
    constexpr int kAttempts = 5;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // A driver asked for by name gets one try and no substitute, so a wrong name is reported at
    // once.
    if (asked && *asked) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            Fail(std::string("cannot start the video driver '") + asked + "'");
        return;
    }
    // A variable that is set but empty counts as absent.
    auto offered = [](const char* variable) {
        const char* v = std::getenv(variable);
        return v && *v;
    };
    std::vector<const char*> drivers;
    // X11 goes first; with both on offer, Wayland is tried only after all the X11 attempts have
    // failed.
    if (offered("DISPLAY")) drivers.push_back("x11");
    if (offered("WAYLAND_DISPLAY")) drivers.push_back("wayland");
    if (drivers.empty())
        throw std::runtime_error(
            "no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset); set "
            "SDL_VIDEODRIVER=offscreen to play without one");
    std::string reasons;
    for (const char* driver : drivers)
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            // SDL reads this hint while video starts, so it has to be set before each init.
            SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
            if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return;
            // Only the last attempt's error is kept, which gives one reason for each driver in the
            // final message.
            if (attempt < kAttempts - 1)
                SDL_Delay(200);
            else
                reasons +=
                    std::string(reasons.empty() ? "" : "; ") + driver + ": " + SDL_GetError();
        }
    throw std::runtime_error("no display to open the window on (" + reasons + ")");
}

void SetIcon(SDL_Window* window) {
    constexpr int kSize = 64;
    // The surface borrows these pixels instead of copying them, so the vector must outlive it. A
    // row is kSize * 4 = 256 bytes.
    std::vector<std::uint8_t> pixels = DrawIcon(kSize);
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kSize, kSize, 32,
                                                           kSize * 4, SDL_PIXELFORMAT_RGBA32);
    // The icon is a nicety: without it the window opens all the same.
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}
}  // namespace

Window::Window(const WindowOptions& options) {
    // Set before StartVideo because SDL looks at it while video starts; "0" keeps the screen saver
    // off during play.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    StartVideo();
    // These must precede SDL_CreateWindow, which picks the window's pixel format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // The desktop kind of fullscreen keeps the monitor's resolution and stretches the window to
    // it.
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Household", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (!window_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        Fail("cannot open the window");
    }
    SetIcon(window_);
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        // The text is built before the clean-up, since later SDL calls may replace the error.
        std::string why = std::string("cannot make an OpenGL 3.3 core context: ") + SDL_GetError() +
                          " (the graphics driver needs OpenGL 3.3)";
        SDL_DestroyWindow(window_);
        // The display works, so the player may not be looking at a terminal: say it there too.
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Household cannot start", why.c_str(),
                                 nullptr);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error(why);
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Adaptive sync where the driver has it, else plain vsync.
    SetVsync(options.vsync);
}

// The context goes before its window, and both before the video subsystem. Anything that frees
// OpenGL objects must be destroyed earlier.
Window::~Window() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Vector2 Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {float(w), float(h)};
}

// The framebuffer's size, the one for viewports: a 1280x720 window may have 2560x1440 pixels.
glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

bool Window::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::ToggleFullscreen() {
    SetFullscreen(!fullscreen());
}

void Window::SetFullscreen(bool on) {
    if (on != fullscreen())
        SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::SetSize(int width, int height) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // Returns before centring, so asking for the present size does not move a window the player
    // has placed.
    if (w == width && h == height) return;
    SDL_SetWindowSize(window_, width, height);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

// Acts on the current OpenGL context, so the constructor calls it after SDL_GL_MakeCurrent. An
// interval of -1 asks for adaptive sync, and a nonzero result means it was refused.
void Window::SetVsync(bool on) {
    if (on && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!on) SDL_GL_SetSwapInterval(0);
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}
