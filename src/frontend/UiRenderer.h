#pragma once
// Draws the widgets of a UiLayout over the scene with Dear ImGui: images in their colour (a
// sprite shows as a framed stand-in of its colour), fill amounts from the left, texts in the
// DejaVu font centred and wrapped in their rectangles, buttons in their normal, hovered,
// pressed and not-interactable looks, camera views (the world through a CameraView's camera, with
// its texts) in their places among them; then world labels and the window's own overlays.
//
// One frame: Begin, any Draw calls, End (which renders into the current framebuffer).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/UiLayout.h"
#include "frontend/SceneRenderer.h"
#include "platform/Assets.h"

class Camera;
class CameraView;
struct SDL_Window;
union SDL_Event;
struct ImFont;

// What a CameraView shows: its texts, placed at once, and its picture, drawn while End renders
// the UI so that it lands between the widgets before and after it.
struct ViewPainter {
    std::function<std::vector<WorldLabel>(const Camera&, const UiRect&)> labels;
    std::function<void(const Camera&, const UiRect&)> draw;
};

// The way to go as the marker system shows it, in window coordinates.
struct TargetLook {
    Vector2 at;          // the marker's centre
    bool onScreen;       // over its target; else held at the edge
    float arrowDegrees;  // towards the target when held at the edge, counter-clockwise from right
    std::string label;
    float metres;
};

struct PointerLook {
    const GameObject* hovered = nullptr;
    const GameObject* pressed = nullptr;
    const GameObject* focused = nullptr;  // the keyboard's and gamepad's focus, ringed
};

class UiRenderer {
public:
    // Throws std::runtime_error when the UI cannot be drawn on this context.
    UiRenderer(SDL_Window* window, void* glContext);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // The font file in use; empty when the built-in font stands in.
    const std::string& fontFile() const { return fontFile_; }

    void ProcessEvent(const SDL_Event& event);
    void Begin();
    void DrawWidgets(const UiLayout& layout, const PointerLook& pointer,
                     const ViewPainter& views = {});
    void DrawLabels(const std::vector<WorldLabel>& labels);
    // Under the widgets: a thing's name centred at `at`, and the target marker with its name
    // and distance. `unit` scales them with the window (1 at 1280x720).
    void DrawName(const std::string& name, Vector2 at, float unit);
    void DrawTarget(const TargetLook& target, float unit);
    // What the target marker held at the edge covers in the window: its ring, its arrow
    // whichever way it points, and its label.
    UiRect TargetBounds(const TargetLook& target, float unit) const;
    // A dimmed screen with a line of text in the middle (loading, paused).
    void DrawNotice(const std::string& text, Vector2 windowSize);
    // A banner in `strip` with a line of text in it.
    void DrawBanner(const std::string& text, const UiRect& strip);
    // A panel in the middle of the window with a title, a line and one button at
    // DialogButton(windowSize), lit when `hovered`.
    void DrawDialog(const std::string& title, const std::string& line, const std::string& button,
                    Vector2 windowSize, bool hovered);
    static UiRect DialogButton(Vector2 windowSize);
    void End();

private:
    struct TargetLabel {
        std::string text;
        float size;
        Vector2 at;  // top left
        Vector2 extent;
    };
    TargetLabel LabelOf(const TargetLook& target, Vector2 ring, float unit) const;
    void DrawSprite(const Sprite& sprite, const UiRect& widget, Color c, float fill, float scale);
    void DrawText(const std::string& text, const UiRect& rect, float size, unsigned color);

    void DrawView(const CameraView& view, const UiRect& rect, const ViewPainter& painter);

    // The pictures of this frame's camera views, called back from the draw list at End.
    std::vector<std::unique_ptr<std::function<void()>>> views_;
    std::string fontFile_;
    ImFont* font_ = nullptr;
};
