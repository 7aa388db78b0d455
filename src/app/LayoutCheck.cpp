/*
 * Checks a loaded scene's screen canvases and gathers the faults in one report. Every object is
 * first looked at alone, for its placement and for whether its text fits; then the laid-out
 * elements are compared with one another to find a full-screen cover above a button. Nothing is
 * clicked or drawn: the rectangles come from UiLayout and the line breaks from TextMeasure.
 */
#include "app/LayoutCheck.h"

#include <cmath>
#include <optional>

#include "app/ObjectTree.h"
#include "engine/UiLayout.h"
#include "engine/World.h"
#include "platform/UI.h"
#include "player/TextLines.h"

namespace {

bool IsWidget(const GameObject& o) {
    return o.GetComponent<Image>() || o.GetComponent<Text>() || o.GetComponent<Button>();
}

std::string Size(float w, float h) {
    return std::to_string(int(std::lround(w))) + "x" + std::to_string(int(std::lround(h)));
}

// A widget, or an object with a widget somewhere below it: what a screen canvas lays out. Scene
// objects kept under a canvas (a wheel drawn by a camera of its own) are not.
bool ShowsWidgets(const GameObject& o) {
    if (IsWidget(o)) return true;
    for (const GameObject* c : o.children())
        if (ShowsWidgets(*c)) return true;
    return false;
}

// Looks only below `o`; a button on `o` itself does not count.
bool HoldsButton(const GameObject& o) {
    for (const GameObject* c : o.children())
        if (c->GetComponent<Button>() || HoldsButton(*c)) return true;
    return false;
}

void CheckWidget(const GameObject& o, const TextMeasure& measure, bool strict,
                 LayoutReport& report) {
    const Canvas* canvas = ScreenCanvasOf(o);
    // Objects outside a screen canvas, and canvases themselves, are not judged.
    if (!canvas || o.GetComponent<Canvas>()) return;
    if (!o.GetComponent<RectTransform>()) {
        const GameObject* parent = o.parent();
        bool grid = UiLayout::InFallbackGrid(o) && ShowsWidgets(o);
        // A widget inside another widget, such as a label in a button, is meant to fill it, so
        // only a parent that is no widget makes this a fault.
        bool stretched = IsWidget(o) && parent && !IsWidget(*parent);
        if (grid || stretched) {
            ++report.gridWidgets;
            if (strict)
                report.faults.push_back(o.Path() + ": has no RectTransform, so " +
                                        (grid ? "the fallback grid places it"
                                              : "it stretches over all of " + parent->Path()));
        }
    }
    const auto* text = o.GetComponent<Text>();
    if (!text || text->text.empty()) return;
    Vector2 ref = canvas->referenceResolution;
    // The canvas is taken at its reference resolution, so the result does not depend on a window
    // size.
    std::optional<UiRect> rect = UiLayout::RectOf(o, {0, 0, ref.x, ref.y});
    if (!rect) return;
    float size = float(text->fontSize);
    std::vector<TextLine> lines = measure.Lines(text->text, rect->w, size);
    float width = 0;
    for (const TextLine& l : lines) width = std::max(width, l.width);
    float height = float(lines.size()) * size * kUiLineSpacing;
    // Half a unit of slack absorbs rounding: in a rectangle 100 wide, a text of 100.5 passes and
    // one of 100.6 is a fault.
    if (width > rect->w + 0.5f || height > rect->h + 0.5f)
        report.faults.push_back(o.Path() + ": its text \"" + text->text + "\" needs " +
                                Size(width, height) + " at size " + std::to_string(text->fontSize) +
                                " but has " + Size(rect->w, rect->h) + " at " + Size(ref.x, ref.y));
}

// Does nothing in a scene without a screen canvas, as there is no resolution to lay out at.
void CheckCovers(World& world, LayoutReport& report) {
    const Canvas* any = nullptr;
    for (Canvas* c : Object::FindObjectsOfType<Canvas>())
        if (!c->worldSpace) any = c;
    if (!any) return;
    Vector2 ref = any->referenceResolution;
    UiRect screen = ScreenArea(world, ref);
    UiLayout layout;
    layout.Build(screen);
    const auto& elements = layout.elements();
    for (size_t i = 0; i < elements.size(); ++i) {
        const GameObject& cover = *elements[i].object;
        const UiRect& r = elements[i].rect;
        // A cover with a button below it in the tree, such as a dialog's backdrop, is left alone.
        if (!UiLayout::CatchesPointer(cover) || HoldsButton(cover)) continue;
        // Skips an element that leaves more than one unit of the screen free on any side.
        if (r.x > screen.x + 1 || r.y > screen.y + 1 || r.x + r.w < screen.x + screen.w - 1 ||
            r.y + r.h < screen.y + screen.h - 1)
            continue;
        // Elements earlier in the list lie below later ones, so only those before the cover can
        // lose clicks to it.
        for (size_t j = 0; j < i; ++j) {
            const GameObject& below = *elements[j].object;
            const auto* button = below.GetComponent<Button>();
            // A cover inside the button is part of it, and a disabled button has no clicks to
            // lose.
            if (!button || !button->enabled() || IsInside(cover, below)) continue;
            report.faults.push_back(cover.Path() + ": covers the whole screen above " +
                                    below.Path() + " and takes the clicks meant for it");
            // One fault for each cover is enough, however many buttons it hides.
            break;
        }
    }
}

}  // namespace

LayoutReport CheckLayout(World& world, const TextMeasure& measure, bool strict) {
    LayoutReport report;
    for (const GameObject* root : world.roots())
        WalkObjects(*root, [&](const GameObject& o) { CheckWidget(o, measure, strict, report); });
    CheckCovers(world, report);
    return report;
}
