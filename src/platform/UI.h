#pragma once
// The UI widgets: events, layout rectangles, canvases, texts, images, buttons and pointer events.
//
//   Event          content-bound calls plus listeners added at run time
//   RectTransform  anchors, pivot, position and size of a widget inside its parent
//   Canvas         the root of a UI tree; switched off, nothing under it shows
//   Text, Image    what a widget shows; an image's fill is always kept within 0..1
//   Button         clickable while enabled, active in hierarchy and interactable; one marked
//                  `back` is what Escape and the pad's B or Start press on its screen
//   PointerEvents  pointer down / up on a widget

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Assets.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Registry.h"

class Event {
public:
    // Bound in the scene; stays across RemoveAllListeners.
    EventList persistent;

    // Returns an id for RemoveListener.
    int AddListener(std::function<void()> listener);
    // An unknown id is ignored.
    void RemoveListener(int id);
    // Removes the run-time listeners only; the calls bound in the scene stay.
    void RemoveAllListeners();
    // The scene's calls first, then the run-time listeners, each on a copy of the list taken
    // before the first call, so a listener may add or remove listeners safely. An event already
    // running is not run again from inside itself: the repeat is skipped with one warning,
    // which names `field` of `owner` when given.
    void Invoke(const Component* owner = nullptr, const char* field = nullptr) const;
    int listenerCount() const { return int(listeners_.size()); }

private:
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextId_ = 1;
    mutable RunningFlag running_;
};

// Reads and writes the calls bound in the scene.
template <>
const FieldCodec& CodecOf<Event>();

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    static void Register(Registry& r);
};

class Canvas : public Component {
public:
    // Higher orders draw on top.
    int sortingOrder = 0;
    // The screen size the layout was made for; the window scales it to its own size.
    Vector2 referenceResolution{1280, 720};
    // Drawn in the scene at its object, facing the camera, its RectTransform's size at 100
    // reference pixels to the metre (a health bar over an enemy); else over the whole screen.
    bool worldSpace = false;

    static void Register(Registry& r);
};

// No Canvas at or above `o` is switched off. A switched-off canvas, nested ones included, draws
// none of its widgets and lets none of them be clicked, pressed or keyed.
inline bool CanvasesShown(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (const auto* c = p->GetComponent<Canvas>(); c && !c->enabled()) return false;
    return true;
}

class Text : public Component {
public:
    std::string text;
    Color color = Color::Black();
    int fontSize = 14;

    static void Register(Registry& r);
};

class Image : public Component {
public:
    Asset<Sprite> sprite;
    Color color = Color::White();
    // Takes the pointer where it lies; a fade or a cross-hair that only shows lets it through.
    bool raycastTarget = true;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1 on every write; not-a-number reads as 0.
    void SetFillAmount(float value);

    static void Register(Registry& r);

private:
    float fillAmount_ = 1;
};

class Button : public Component {
public:
    bool interactable = true;
    // The screen's way back (close, resume, later, skip): the keys for "back" press the topmost
    // marked button a pointer could click. At most one on a surface; check-content says so.
    bool back = false;
    Event onClick;

    // Enabled, active in hierarchy and interactable.
    bool IsClickable() const;
    // Invokes onClick when clickable; false (and nothing invoked) otherwise.
    bool Click();

    static void Register(Registry& r);

private:
    void ClickByName() { Click(); }
};

class PointerEvents : public Component {
public:
    Event onPointerDown;
    Event onPointerUp;

    // Each invokes its event only while enabled and active in hierarchy.
    void PointerDown();
    void PointerUp();

    static void Register(Registry& r);
};
