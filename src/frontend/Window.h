#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core context (functions through libepoxy),
// resizable and HiDPI-aware. Sizes in window coordinates are what the pointer and the UI use;
// the drawable size is what the renderer fills.

#include <SDL.h>

#include <string>

#include "platform/Math.h"

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
};

class Window {
public:
    // Throws std::runtime_error saying what failed (no display, no OpenGL 3.3 context).
    explicit Window(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* handle() const { return window_; }
    SDL_GLContext context() const { return context_; }

    // Window coordinates (the pointer's), origin top left.
    Vector2 size() const;
    // Pixels of the framebuffer: larger than size() on a HiDPI display.
    glm::ivec2 drawableSize() const;

    void ToggleFullscreen();
    bool fullscreen() const;
    void SetFullscreen(bool on);
    // The window's size in screen pixels when it is not fullscreen.
    void SetSize(int width, int height);
    void SetVsync(bool on);
    void Swap();

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};
