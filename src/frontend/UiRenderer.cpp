/*
 * Draws the game's UI as shapes and text in Dear ImGui's draw lists. Begin opens a frame, the Draw
 * methods append to the background or foreground list, and End turns both into OpenGL calls, so
 * drawing belongs between the two. Within a list later calls cover earlier ones, and the
 * foreground list covers the background list and ImGui's own windows. Camera pictures are only
 * queued: DrawView keeps a function in views_ and the list calls it back during End, which is why
 * views_ is emptied in Begin. TargetBounds and DialogButton tell callers where things land, using
 * the same numbers as the drawing.
 */
#include "frontend/UiRenderer.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "backends/imgui_impl_opengl3.h"
#include "backends/imgui_impl_sdl.h"
#include "platform/Math.h"
#include "platform/Rendering.h"
#include "platform/UI.h"
#include "player/TextLines.h"

namespace {

// ImGui clamps each channel to 0..1 here, so the colour sums need not stay in range.
ImU32 Packed(Color c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

Color Scaled(Color c, float rgb, float alpha = 1) {
    return {c.r * rgb, c.g * rgb, c.b * rgb, c.a * alpha};
}

// Moves each channel part of the way to white and keeps alpha: 0.5 with an amount of 0.25 becomes
// 0.625.
Color Lighter(Color c, float amount) {
    return {c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount, c.a};
}

// The target marker's ring, in units of the screen's scale, and how far past it the off-screen
// arrow's tip reaches, in ring radii.
constexpr float kTargetRadius = 16;
// Counted from the ring's centre: at unit 1 the tip is 16 * 2.1 = 33.6 pixels out. DrawTarget and
// TargetBounds share it so the reported bounds follow the drawing.
constexpr float kArrowReach = 2.1f;

}  // namespace

// Works on the OpenGL context that is current, so the window must have made its own current first.
UiRenderer::UiRenderer(SDL_Window* window, void* glContext) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Keeps ImGui from writing its settings and log files into the working directory.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // The options screen's own widgets answer the keyboard and a controller too.
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_NavEnableGamepad;
    // Fonts must be in the atlas before the first NewFrame, when the OpenGL backend builds its
    // texture.
    font_ = AddUiFont(*io.Fonts, fontFile_);
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext) ||
        !ImGui_ImplOpenGL3_Init("#version 330")) {
        ImGui::DestroyContext();
        throw std::runtime_error("cannot start the UI drawing on this OpenGL context");
    }
}

// The backends go before the ImGui context they are attached to. Shutting down the OpenGL one
// deletes GL objects, so the window's context must still exist and be current.
UiRenderer::~UiRenderer() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void UiRenderer::ProcessEvent(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
}

void UiRenderer::Begin() {
    // The last frame's draw list held pointers to these functions; with a new frame starting they
    // are no longer called.
    views_.clear();
    // The backends go first: they supply the display size, the time and the input that
    // ImGui::NewFrame reads.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

// The camera views' painters run inside this call, so whatever they refer to must live until it
// returns.
void UiRenderer::End() {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void UiRenderer::DrawText(const std::string& text, const UiRect& rect, float size, unsigned color) {
    // Also spares the line breaking a zero or negative font size.
    if (text.empty() || size <= 0) return;
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    std::vector<TextLine> lines = BreakLines(*font_, text, rect.w, size);
    float lineHeight = size * kUiLineSpacing;
    // Centres the block of lines: two lines of 30 in a height of 100 start 20 below the top. Too
    // many lines give a negative offset and spill equally above and below.
    float top = rect.y + (rect.h - lineHeight * float(lines.size())) / 2;
    // Text may overrun its rectangle by one font size on each side before it is cut, so a slightly
    // tight widget still shows whole letters.
    ImVec4 clip(rect.x - size, rect.y - size, rect.x + rect.w + size, rect.y + rect.h + size);
    for (const TextLine& line : lines) {
        draw->AddText(font_, size, ImVec2(rect.x + (rect.w - line.width) / 2, top), color,
                      text.data() + line.from, text.data() + line.to, 0, &clip);
        top += lineHeight;
    }
}

// The texts are placed now but the picture is drawn in End. Without a draw function nothing is
// shown, not even the labels.
void UiRenderer::DrawView(const CameraView& view, const UiRect& rect, const ViewPainter& painter) {
    Camera* camera = view.camera.Get();
    if (!view.enabled() || !camera || !camera->isActiveAndEnabled() || !painter.draw) return;
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    // Each function has its own heap allocation because the draw list keeps its bare address;
    // growing views_ must not move it. The painter and the rectangle are captured by value, and
    // the camera is looked up again at drawing time in case it has gone by then.
    views_.push_back(std::make_unique<std::function<void()>>(
        [draw = painter.draw, shown = Ref<Camera>(camera), rect] {
            if (Camera* c = shown.Get()) draw(*c, rect);
        }));
    // ImGui accepts only a plain function pointer, so a lambda without captures finds the real
    // function through the user data.
    draw->AddCallback(
        [](const ImDrawList*, const ImDrawCmd* cmd) {
            (*static_cast<std::function<void()>*>(cmd->UserCallbackData))();
        },
        views_.back().get());
    // The painter leaves its own OpenGL state behind; this makes the backend restore its state
    // before the widgets that follow.
    draw->AddCallback(ImDrawCallback_ResetRenderState, nullptr);
    if (!painter.labels) return;
    // Keeps the view's texts inside its rectangle, within any clipping already in force.
    draw->PushClipRect(ImVec2(rect.x, rect.y), ImVec2(rect.x + rect.w, rect.y + rect.h), true);
    for (const WorldLabel& l : painter.labels(*camera, rect)) {
        // Shrinks with distance between fixed limits: 20 at distance 20, the full 48 nearer than
        // about 8, and 12 beyond about 33. The inner max avoids dividing by zero.
        float size = std::clamp(400 / std::max(l.distance, 1.0f), 12.0f, 48.0f);
        DrawText(l.text, {l.position.x - 200, l.position.y - size, 400, 2 * size}, size,
                 Packed(l.color));
    }
    draw->PopClipRect();
}

// Follows the layout's order, back to front. For one object the image comes first, then the camera
// view, the text and the focus ring, so a text is readable on its own button.
void UiRenderer::DrawWidgets(const UiLayout& layout, const PointerLook& pointer,
                             const ViewPainter& views) {
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    for (const UiElement& e : layout.elements()) {
        const GameObject& o = *e.object;
        const UiRect& r = e.rect;
        if (const auto* image = o.GetComponent<Image>(); image && image->enabled()) {
            Color c = image->color;
            // Only an image on the same object as the button takes its look. Not clickable wins
            // over pressed, and pressed over hovered.
            if (const auto* button = o.GetComponent<Button>(); button && button->enabled()) {
                if (!button->IsClickable())
                    c = Scaled(c, 0.6f, 0.6f);
                else if (pointer.pressed == &o)
                    c = Scaled(c, 0.7f);
                else if (pointer.hovered == &o)
                    c = Lighter(Scaled(c, 0.9f), 0.25f);
            }
            float fill = image->fillAmount();
            // An invisible image is skipped here but still catches the pointer in UiLayout as long
            // as it is enabled.
            if (c.a > 0 && fill > 0) {
                if (image->sprite)
                    DrawSprite(*image->sprite, r, c, fill, e.scale);
                else
                    draw->AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.x + r.w * fill, r.y + r.h),
                                        Packed(c));
            }
        }
        if (const auto* view = o.GetComponent<CameraView>()) DrawView(*view, r, views);
        if (const auto* text = o.GetComponent<Text>(); text && text->enabled())
            DrawText(text->text, r, float(text->fontSize) * e.scale, Packed(text->color));
        if (pointer.focused == &o) {
            // The line is 4 units thick and centred 2 units outside, so it runs outwards from
            // about the widget's edge and leaves its face uncovered. Elements later in the list
            // can still cover it.
            float inset = 2 * e.scale;
            draw->AddRect(ImVec2(r.x - inset, r.y - inset),
                          ImVec2(r.x + r.w + inset, r.y + r.h + inset),
                          Packed(Color{1, 0.85f, 0.2f, 1}), 6 * e.scale, 0, 4 * e.scale);
        }
    }
}

namespace {
// The largest rectangle of `aspect` (width over height) centred in `r`.
UiRect Fitted(const UiRect& r, float aspect) {
    // Written as a negation so that a NaN aspect is turned away as well. Otherwise, for an aspect
    // of 1 in a 200x100 rectangle, w = min(200, 100) = 100 and the square starts 50 from the left.
    if (!(aspect > 0) || r.h <= 0) return r;
    float w = std::min(r.w, r.h * aspect), h = w / aspect;
    return {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
}
}  // namespace

// A sprite keeps its own proportions inside the widget. There are no pictures: the padlock, the
// star, the cross-hair and the hit marker are drawn as shapes, any other sprite as a tile with a
// darker frame.
void UiRenderer::DrawSprite(const Sprite& sprite, const UiRect& widget, Color c, float fill,
                            float scale) {
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    // A sprite without a size has no proportions to keep and takes the whole widget.
    UiRect r = sprite.size.x > 0 && sprite.size.y > 0
                   ? Fitted(widget, sprite.size.x / sprite.size.y)
                   : widget;
    // The fill is a clip: the shape is drawn at full size and cut off on the right, so 0.5 shows
    // its left half undistorted.
    draw->PushClipRect(ImVec2(r.x, r.y), ImVec2(r.x + r.w * fill, r.y + r.h), true);
    if (sprite.name == "lock") {
        float u = std::min(r.w, r.h);
        ImVec2 centre(r.x + r.w / 2, r.y + r.h / 2);
        // With y down, the angles from pi to two pi trace the upper half of the circle, which
        // makes the shackle.
        draw->PathArcTo(ImVec2(centre.x, centre.y - 0.05f * u), 0.22f * u, 3.14159f, 2 * 3.14159f,
                        16);
        draw->PathStroke(Packed(c), 0, std::max(2.0f, 0.09f * u));
        // The legs continue the arc's ends down to 0.05u, past the body's top edge at 0.02u, so no
        // gap shows between them.
        draw->AddLine(ImVec2(centre.x - 0.22f * u, centre.y - 0.05f * u),
                      ImVec2(centre.x - 0.22f * u, centre.y + 0.05f * u), Packed(c),
                      std::max(2.0f, 0.09f * u));
        draw->AddLine(ImVec2(centre.x + 0.22f * u, centre.y - 0.05f * u),
                      ImVec2(centre.x + 0.22f * u, centre.y + 0.05f * u), Packed(c),
                      std::max(2.0f, 0.09f * u));
        draw->AddRectFilled(ImVec2(centre.x - 0.34f * u, centre.y + 0.02f * u),
                            ImVec2(centre.x + 0.34f * u, centre.y + 0.42f * u), Packed(c),
                            0.06f * u);
        draw->AddCircleFilled(ImVec2(centre.x, centre.y + 0.2f * u), 0.06f * u,
                              Packed(Scaled(c, 0.4f)));
    } else if (sprite.name == "crosshair" || sprite.name == "hitmarker") {
        // Four strokes round a gap: upright for the cross-hair, slanted for the hit marker.
        // Drawn over a dark outline so they read on a bright sky and dark ground alike.
        float u = std::min(r.w, r.h), gap = 0.18f * u, reach = 0.5f * u;
        float width = std::max(2.0f, 0.08f * u);
        ImVec2 centre(r.x + r.w / 2, r.y + r.h / 2);
        float turn = sprite.name == "hitmarker" ? 3.14159f / 4 : 0;
        // All dark strokes come before any coloured one, so an outline never covers a neighbouring
        // stroke. They are 2 pixels wider, which leaves 1 pixel on each side, and their alpha
        // follows the sprite's.
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < 4; ++i) {
                float a = turn + float(i) * 3.14159f / 2;
                ImVec2 d(std::cos(a), std::sin(a));
                draw->AddLine(ImVec2(centre.x + d.x * gap, centre.y + d.y * gap),
                              ImVec2(centre.x + d.x * reach, centre.y + d.y * reach),
                              pass == 0 ? Packed(Color{0, 0, 0, 0.6f * c.a}) : Packed(c),
                              pass == 0 ? width + 2 : width);
            }
        if (sprite.name == "crosshair")
            draw->AddCircleFilled(centre, std::max(1.5f, 0.05f * u), Packed(c));
    } else if (sprite.name == "star") {
        ImVec2 points[10];
        float outer = std::min(r.w, r.h) * 0.48f, inner = outer * 0.42f;
        for (int i = 0; i < 10; ++i) {
            // Ten points 36 degrees apart, tips and notches in turn. The start at minus 90 degrees
            // is straight up with y down, so point 0 is the top tip and point 1 the notch to its
            // right.
            float a = -3.14159f / 2 + float(i) * 3.14159f / 5, d = i % 2 ? inner : outer;
            points[i] = ImVec2(r.x + r.w / 2 + d * std::cos(a), r.y + r.h / 2 + d * std::sin(a));
        }
        // A concave outline: filled as a fan of triangles from the centre.
        for (int i = 0; i < 10; ++i)
            draw->AddTriangleFilled(ImVec2(r.x + r.w / 2, r.y + r.h / 2), points[i],
                                    points[(i + 1) % 10], Packed(c));
    } else {
        float rounding = std::min(r.w, r.h) * 0.12f;
        draw->AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.x + r.w, r.y + r.h), Packed(c), rounding);
        draw->AddRect(ImVec2(r.x, r.y), ImVec2(r.x + r.w, r.y + r.h), Packed(Scaled(c, 0.65f)),
                      rounding, 0, std::max(1.0f, 3 * scale));
    }
    draw->PopClipRect();
}

// Sizes texts as DrawView does, but without clipping them to a view.
void UiRenderer::DrawLabels(const std::vector<WorldLabel>& labels) {
    for (const WorldLabel& l : labels) {
        float size = std::clamp(400 / std::max(l.distance, 1.0f), 12.0f, 48.0f);
        // A box 400 wide centred on the position in both directions; longer texts wrap within it.
        DrawText(l.text, {l.position.x - 200, l.position.y - size, 400, 2 * size}, size,
                 Packed(l.color));
    }
}

void UiRenderer::DrawName(const std::string& name, Vector2 at, float unit) {
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    float size = 22 * unit;
    // The huge width and a wrap of 0 measure the name as one line, and the plate behind it is
    // sized from the result.
    ImVec2 extent = font_->CalcTextSizeA(size, 1e9f, 0, name.c_str());
    float pad = 6 * unit;
    ImVec2 from(at.x - extent.x / 2 - pad, at.y - extent.y / 2 - pad / 2);
    ImVec2 to(at.x + extent.x / 2 + pad, at.y + extent.y / 2 + pad / 2);
    draw->AddRectFilled(from, to, Packed({0.05f, 0.07f, 0.12f, 0.72f}), 6 * unit);
    draw->AddText(font_, size, ImVec2(from.x + pad, from.y + pad / 2), Packed(Color::White()),
                  name.c_str());
}

void UiRenderer::DrawTarget(const TargetLook& target, float unit) {
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    const ImU32 fill = Packed({1, 0.78f, 0.1f, 1});
    const ImU32 outline = Packed({0.1f, 0.08f, 0.02f, 0.9f});
    const float radius = kTargetRadius * unit;
    ImVec2 c(target.at.x, target.at.y);
    // Only the ring moves up; the tip stays on the target. At unit 1 the ring's centre is 35.2
    // pixels above it. The label further down follows c, so it moves along.
    if (target.onScreen) {
        // A pin whose point rests on the target: the ring floats a little above it.
        c.y -= radius * 2.2f;
        ImVec2 tip(target.at.x, target.at.y);
        ImVec2 left(c.x - radius * 0.7f, c.y + radius * 0.6f);
        ImVec2 right(c.x + radius * 0.7f, c.y + radius * 0.6f);
        draw->AddTriangleFilled(left, right, tip, fill);
        draw->AddTriangle(left, right, tip, outline, 2 * unit);
    } else {
        // An arrow on the ring's rim, pointing off the screen towards the target.
        float a = glm::radians(target.arrowDegrees);
        // arrowDegrees counts with y up and the window has y down, hence the minus: 90 degrees
        // gives (0, -1), which points up.
        ImVec2 d(std::cos(a), -std::sin(a));
        // At right angles to d; it spreads the arrow's base 0.8 radii to either side.
        ImVec2 n(-d.y, d.x);
        ImVec2 tip(c.x + d.x * radius * kArrowReach, c.y + d.y * radius * kArrowReach);
        ImVec2 baseL(c.x + d.x * radius * 0.9f + n.x * radius * 0.8f,
                     c.y + d.y * radius * 0.9f + n.y * radius * 0.8f);
        ImVec2 baseR(c.x + d.x * radius * 0.9f - n.x * radius * 0.8f,
                     c.y + d.y * radius * 0.9f - n.y * radius * 0.8f);
        draw->AddTriangleFilled(baseL, baseR, tip, fill);
        draw->AddTriangle(baseL, baseR, tip, outline, 2 * unit);
    }
    // Drawn after the triangle so that the ring hides its inner part and the two read as one
    // shape.
    draw->AddCircleFilled(c, radius, fill, 24);
    draw->AddCircle(c, radius, outline, 24, 2.5f * unit);
    draw->AddCircleFilled(c, radius * 0.38f, outline, 16);

    const TargetLabel label = LabelOf(target, {c.x, c.y}, unit);
    const float pad = 5 * unit;
    draw->AddRectFilled(
        ImVec2(label.at.x - pad, label.at.y - pad / 2),
        ImVec2(label.at.x + label.extent.x + pad, label.at.y + label.extent.y + pad / 2),
        Packed({0.05f, 0.07f, 0.12f, 0.78f}), 5 * unit);
    draw->AddText(font_, label.size, ImVec2(label.at.x, label.at.y), Packed(Color::White()),
                  label.text.c_str());
}

// Both DrawTarget and TargetBounds place the label through this. It reads ImGui's DisplaySize,
// which the backend sets in Begin.
UiRenderer::TargetLabel UiRenderer::LabelOf(const TargetLook& target, Vector2 ring,
                                            float unit) const {
    // The name and distance above the ring, kept inside the window.
    const std::string metres = std::to_string(int(std::lround(target.metres))) + " m";
    TargetLabel label;
    label.text = target.label.empty() ? metres : target.label + "  " + metres;
    label.size = 24 * unit;
    const Vector2 window{ImGui::GetIO().DisplaySize.x, ImGui::GetIO().DisplaySize.y};
    const ImVec2 extent = font_->CalcTextSizeA(label.size, 1e9f, 0, label.text.c_str());
    label.extent = {extent.x, extent.y};
    // At unit 1 the label's centre is 36 pixels above the ring's; with its height of 24 that
    // leaves 8 pixels above the rim.
    const float dy = -kTargetRadius * unit - 20 * unit;
    // Keeps a margin of 4 pixels. The inner max keeps the upper limit from falling below the lower
    // one, which std::clamp requires; a label wider than the window then starts at the left
    // margin.
    label.at.x = std::clamp(ring.x - extent.x / 2, 4.0f, std::max(4.0f, window.x - extent.x - 4));
    label.at.y =
        std::clamp(ring.y + dy - extent.y / 2, 4.0f, std::max(4.0f, window.y - extent.y - 4));
    return label;
}

// Takes target.at as the ring's centre, which holds only for a marker at the edge, since
// DrawTarget lifts the on-screen one. The arrow's reach is allowed on all sides, so the bounds do
// not change as it turns.
UiRect UiRenderer::TargetBounds(const TargetLook& target, float unit) const {
    const float reach = kTargetRadius * unit * kArrowReach;
    const TargetLabel label = LabelOf(target, target.at, unit);
    // Must match the padding of the label's plate in DrawTarget.
    const float pad = 5 * unit;
    const float left = std::min(target.at.x - reach, label.at.x - pad);
    const float top = std::min(target.at.y - reach, label.at.y - pad / 2);
    const float right = std::max(target.at.x + reach, label.at.x + label.extent.x + pad);
    const float bottom = std::max(target.at.y + reach, label.at.y + label.extent.y + pad / 2);
    return {left, top, right - left, bottom - top};
}

void UiRenderer::DrawNotice(const std::string& text, Vector2 windowSize) {
    ImDrawList* draw = ImGui::GetForegroundDrawList();
    draw->AddRectFilled(ImVec2(0, 0), ImVec2(windowSize.x, windowSize.y), Packed({0, 0, 0, 0.55f}));
    // An eighteenth of the window's height but at least 24: 40 pixels in a window 720 high. The
    // text stays on one line.
    float size = std::max(24.0f, windowSize.y / 18);
    float width = font_->CalcTextSizeA(size, 1e9f, 0, text.c_str()).x;
    draw->AddText(font_, size, ImVec2((windowSize.x - width) / 2, (windowSize.y - size) / 2),
                  Packed(Color::White()), text.c_str());
}

// Goes to the background list, so widgets drawn after it lie over it.
void UiRenderer::DrawBanner(const std::string& text, const UiRect& strip) {
    ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(strip.x, strip.y),
                                                  ImVec2(strip.x + strip.w, strip.y + strip.h),
                                                  Packed({0.15f, 0.15f, 0.15f, 0.9f}));
    DrawText(text, strip, strip.h * 0.45f, Packed(Color::White()));
}

namespace {
float DialogUnit(Vector2 windowSize) {
    // The tighter side decides, so the panel fits both ways: 1920x1080 gives 1.5. Below 0.5 it
    // stops shrinking to keep the text legible.
    return std::max(0.5f, std::min(windowSize.x / 1280, windowSize.y / 720));
}
UiRect DialogRect(Vector2 windowSize) {
    float unit = DialogUnit(windowSize);
    float w = 560 * unit, h = 280 * unit;
    return {(windowSize.x - w) / 2, (windowSize.y - h) / 2, w, h};
}
}  // namespace

// Depends on the window's size alone, so a caller can test the pointer against the same rectangle
// that DrawDialog paints. At 1280x720 the panel starts at (360, 220) and the button at (740, 420),
// 20 units in from the right and bottom edges.
UiRect UiRenderer::DialogButton(Vector2 windowSize) {
    float unit = DialogUnit(windowSize);
    UiRect d = DialogRect(windowSize);
    return {d.x + d.w - 180 * unit, d.y + d.h - 80 * unit, 160 * unit, 60 * unit};
}

void UiRenderer::DrawDialog(const std::string& title, const std::string& line,
                            const std::string& button, Vector2 windowSize, bool hovered) {
    ImDrawList* draw = ImGui::GetForegroundDrawList();
    float unit = DialogUnit(windowSize);
    UiRect d = DialogRect(windowSize);
    draw->AddRectFilled(ImVec2(d.x, d.y), ImVec2(d.x + d.w, d.y + d.h),
                        Packed({0.96f, 0.96f, 0.93f, 1}), 12 * unit);
    draw->AddRectFilled(ImVec2(d.x, d.y), ImVec2(d.x + d.w, d.y + 56 * unit),
                        Packed({0.85f, 0.3f, 0.2f, 1}), 12 * unit, ImDrawFlags_RoundCornersTop);
    // Wraps by itself because DrawText centres its lines and writes to the background list, while
    // the dialog needs text from the top left in the foreground. The rectangle's height is not
    // enforced, so a long text runs on downwards.
    auto text = [&](const std::string& t, UiRect r, float size, Color c) {
        // The wrap function takes a factor of the font's loaded size, not a size in pixels.
        float scale = size / font_->FontSize;
        const char* end = t.c_str() + t.size();
        float y = r.y;
        for (const char* at = t.c_str(); at < end;) {
            const char* cut = font_->CalcWordWrapPositionA(scale, at, end, r.w);
            // When not even one character fits, the cut does not advance; taking one byte anyway
            // keeps the loop from running forever.
            if (cut == at) cut = at + 1;
            draw->AddText(font_, size, ImVec2(r.x, y), Packed(c), at, cut);
            y += size * 1.2f;
            // The space at a break stays at the head of the rest and is skipped next, so the new
            // line starts flush left.
            at = cut;
            while (at < end && *at == ' ') ++at;
        }
    };
    text(title, {d.x + 20 * unit, d.y + 12 * unit, d.w - 40 * unit, 40 * unit}, 30 * unit,
         Color::White());
    text(line, {d.x + 20 * unit, d.y + 80 * unit, d.w - 40 * unit, 100 * unit}, 26 * unit,
         {0.15f, 0.15f, 0.15f, 1});
    UiRect b = DialogButton(windowSize);
    Color face = hovered ? Color{0.3f, 0.8f, 0.4f, 1} : Color{0.2f, 0.65f, 0.3f, 1};
    draw->AddRectFilled(ImVec2(b.x, b.y), ImVec2(b.x + b.w, b.y + b.h), Packed(face), 8 * unit);
    float size = 28 * unit;
    float width = font_->CalcTextSizeA(size, 1e9f, 0, button.c_str()).x;
    draw->AddText(font_, size, ImVec2(b.x + (b.w - width) / 2, b.y + (b.h - size) / 2),
                  Packed(Color::White()), button.c_str());
}
