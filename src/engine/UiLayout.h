#pragma once
// Where every widget of the active canvases lies in the window. A screen canvas fills the
// screen area (the window less the strip a banner takes) and scales its reference resolution to it
// (the geometric mean of the width and height ratios, so neither a wide nor a tall window crops the
// layout). Inside it each RectTransform places its object within its parent's rectangle by anchors,
// pivot, anchored position and size; an object without one fills its parent (as panels, widgets
// holding others that are not buttons, always do), unless the parent holds several other widgets or
// containers: then those flow top to bottom, texts alone in rows of their height, runs of other
// widgets in centred grids, containers in rows sharing the height left.
//
// Elements come in drawing order: canvases by sorting order (document order among equals),
// then each tree in document order, so a later element is drawn over an earlier one. A canvas
// inside another keeps its place in the layout but, when its sorting order differs, is drawn
// (and takes the pointer) in that order's place. A world-space canvas is laid out in the
// rectangle its board covers in the window, at 100 reference pixels to the metre; up close it
// grows no bigger than at one and a half times the screen canvases' scale, about its centre.

#include <functional>
#include <optional>
#include <vector>

#include "platform/Math.h"

class Canvas;
class GameObject;
class World;

// Window coordinates, origin top left.
struct UiRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

struct UiElement {
    GameObject* object;
    UiRect rect;
    float scale;  // window pixels per reference pixel
};

// The strip a banner takes along the top or bottom edge of a screen of `size`.
UiRect BannerStrip(Vector2 size, bool top);
// Where the screen canvases of `world` lay out on a screen of `size`: all of it, less the strip of
// a banner on show.
UiRect ScreenArea(const World& world, Vector2 size);

class UiLayout {
public:
    // Where a world-space canvas of `size` metres at `centre` shows; nothing when out of view.
    // World-space canvases belong to the scene: they are drawn under every screen canvas,
    // whatever their sorting orders, so a fader or a panel covers them too.
    using Projector = std::function<std::optional<UiRect>(Vector3 centre, Vector2 size)>;
    void Build(const UiRect& screen, const Projector& project = {});
    const std::vector<UiElement>& elements() const { return elements_; }

    // The object whose Button a press at `p` goes to: the topmost element that catches the
    // pointer (an enabled Image that is a raycast target, or a Button; a Text lets it through)
    // decides, and the press goes to the Button on it or on its nearest ancestor that has one.
    // Nothing when that element has no Button above it.
    GameObject* ButtonAt(Vector2 p) const;
    // The topmost element under `p` with PointerEvents, under the same rule.
    GameObject* PointerTargetAt(Vector2 p) const;
    // The topmost element under `p` that catches the pointer, whatever it hands the press to.
    GameObject* CatcherAt(Vector2 p) const;
    // Where `object` was laid out; nothing when it was not (inactive, on no canvas, out of view).
    const UiElement* Find(const GameObject& object) const;
    // How far to move `box`, pinned at the nearest edge of `screen`, along that edge so that it
    // covers none of the controls a player presses (shown widgets that take the pointer: a
    // button, a stick's pad; not an unseen look pad or a panel filling much of the screen):
    // the shortest slide that keeps it within the screen, or none when it is clear already or
    // no place along the edge is.
    Vector2 SlideClearOfControls(const UiRect& box, const UiRect& screen) const;

    // Whether a press on `object` stops there (an enabled Image that is a raycast target, an
    // enabled Button, PointerEvents) rather than going through to what lies below.
    static bool CatchesPointer(const GameObject& object);
    // Whether `object` is placed by the fallback flow rather than by a RectTransform of its own:
    // it has none and its parent holds other widgets or containers without one (counting them
    // whether active or not, so it says whether the object can ever flow).
    static bool InFallbackGrid(const GameObject& object);

    // The rectangle of any object under a screen canvas, active or not, for canvases filling
    // `screen`; nothing when no canvas is above it.
    static std::optional<UiRect> RectOf(const GameObject& object, const UiRect& screen);

private:
    const UiElement* TopmostCatching(Vector2 p) const;
    // The object with a `Taker` component on the topmost catching element or its nearest
    // ancestor, within its canvas.
    template <typename Taker>
    GameObject* TakerAt(Vector2 p) const;
    struct Layer {
        int order;
        std::vector<UiElement> elements;
    };
    void Place(GameObject& object, const UiRect& rect, float scale, int order,
               std::vector<Layer>& layers);

    std::vector<UiElement> elements_;
};
