/*
 * Turns the object trees under the canvases into a flat list of window rectangles and answers
 * pointer questions from it. Build takes the enabled outermost canvases in sortingOrder, and Place
 * walks each tree depth first, so a parent comes before its children and whatever lies on top
 * comes later. The hit tests therefore read the list backwards, and they see the layout as the
 * last Build left it. RectOf does not use the list: it repeats the same child layout along one
 * chain of parents, so it also answers for objects that are inactive.
 */
#include "frontend/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/UI.h"

namespace {

// The geometric mean of the width and height ratios, so neither side alone decides: a 1000x500
// reference in a 2000x500 window gives sqrt(2 * 1), about 1.41.
float ScaleOf(const Canvas& canvas, Vector2 windowSize) {
    Vector2 ref = canvas.referenceResolution;
    // A reference without a size would divide by zero; such a canvas is laid out in window units.
    if (ref.x <= 0 || ref.y <= 0) return 1;
    return std::sqrt(windowSize.x / ref.x * (windowSize.y / ref.y));
}

// The child's rectangle inside `parent` (both in window coordinates, y down; the layout's own
// numbers are y up, in reference pixels).
UiRect Inside(const UiRect& parent, const RectTransform* rt, float scale) {
    // Without a RectTransform the child fills its parent.
    if (!rt) return parent;
    // Work y up from the parent's bottom edge.
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    // Anchors are fractions of the parent, and sizeDelta is added to the span between them. In an
    // 800 wide parent, anchors 0 and 1 with sizeDelta.x -40 at scale 2 give w = 800 - 80 = 720; a
    // pivot of 0.5 then puts left at 400 - 360 = 40.
    float minX = parent.w * rt->anchorMin.x, maxX = parent.w * rt->anchorMax.x;
    float minY = parent.h * rt->anchorMin.y, maxY = parent.h * rt->anchorMax.y;
    float w = maxX - minX + rt->sizeDelta.x * scale;
    float h = maxY - minY + rt->sizeDelta.y * scale;
    float pivotX = lerp(minX, maxX, rt->pivot.x) + rt->anchoredPosition.x * scale;
    float pivotY = lerp(minY, maxY, rt->pivot.y) + rt->anchoredPosition.y * scale;
    float left = pivotX - w * rt->pivot.x;
    float bottom = pivotY - h * rt->pivot.y;
    // Flips y: bottom + h is the top edge measured up from the parent's bottom. With parent.h 600,
    // bottom 100 and h 50 the child starts 450 below the parent's top.
    return {parent.x + left, parent.y + parent.h - (bottom + h), w, h};
}

// Objects with none of these only group others; they stay out of the flow and fill the parent.
bool HasWidget(const GameObject& o) {
    return o.GetComponent<Image>() || o.GetComponent<Text>() || o.GetComponent<Button>();
}

bool IsCaption(const GameObject& o) {
    return o.GetComponent<Text>() && !o.GetComponent<Image>() && !o.GetComponent<Button>();
}

// Widgets without a RectTransform, when a parent holds several, flow instead of all filling
// the parent: captions in full-width rows at the top, then the rest in a centred grid.
void Flow(const std::vector<GameObject*>& items, const UiRect& parent, float scale,
          std::vector<std::pair<GameObject*, UiRect>>& out) {
    float pad = 0.04f * std::min(parent.w, parent.h) + 8 * scale;
    float gap = 12 * scale;
    UiRect area{parent.x + pad, parent.y + pad, parent.w - 2 * pad, parent.h - 2 * pad};
    std::vector<GameObject*> cells;
    for (GameObject* o : items) {
        if (!IsCaption(*o)) {
            cells.push_back(o);
            continue;
        }
        // Room for one line of text; a caption that wraps is not measured here.
        float h = 1.6f * float(o->GetComponent<Text>()->fontSize) * scale;
        out.push_back({o, {area.x, area.y, area.w, h}});
        // What the captions take is cut from the area, so the grid below gets only the rest.
        area.y += h + gap;
        area.h -= h + gap;
    }
    if (cells.empty()) return;
    int n = int(cells.size());
    int columns = n <= 4 ? 1 : n <= 8 ? 2 : 3;
    // Rounds up, so a last row may be partly filled: 7 cells in 2 columns make 4 rows.
    int rows = (n + columns - 1) / columns;
    // Cells shrink to fit the area but grow no larger than 420 by 96 reference pixels.
    float w = std::min((area.w - gap * float(columns - 1)) / float(columns), 420 * scale);
    float h = std::min((area.h - gap * float(rows - 1)) / float(rows), 96 * scale);
    float gridW = w * float(columns) + gap * float(columns - 1);
    float gridH = h * float(rows) + gap * float(rows - 1);
    float left = area.x + (area.w - gridW) / 2;
    float top = area.y + std::max(0.0f, (area.h - gridH) / 2);
    for (int i = 0; i < n; ++i) {
        int row = i / columns, column = i % columns;
        out.push_back({cells[size_t(i)],
                       {left + float(column) * (w + gap), top + float(row) * (h + gap), w, h}});
    }
}

// The rectangles of the children of `parent` (at `rect`) that are laid out: the active ones,
// and `alsoInactive` when given.
void LayOutChildren(const GameObject& parent, const UiRect& rect, float scale,
                    const GameObject* alsoInactive,
                    std::vector<std::pair<GameObject*, UiRect>>& out) {
    std::vector<GameObject*> flowing;
    for (GameObject* child : parent.children()) {
        if (!child->activeSelf() && child != alsoInactive) continue;
        const auto* rt = child->GetComponent<RectTransform>();
        if (!rt && HasWidget(*child)) flowing.push_back(child);
    }
    // A lone widget does not flow; it fills the parent through Inside.
    if (flowing.size() < 2) flowing.clear();
    // Flow puts captions first, so its result is kept apart and looked up by child below. The
    // output must stay in child order, because that order decides what is drawn on top.
    std::vector<std::pair<GameObject*, UiRect>> flowed;
    Flow(flowing, rect, scale, flowed);
    for (GameObject* child : parent.children()) {
        if (!child->activeSelf() && child != alsoInactive) continue;
        auto placed = std::find_if(flowed.begin(), flowed.end(),
                                   [&](const auto& f) { return f.first == child; });
        out.push_back({child, placed != flowed.end()
                                  ? placed->second
                                  : Inside(rect, child->GetComponent<RectTransform>(), scale)});
    }
}

// Plain text lets the pointer through to what lies under it, and so does a disabled image or
// button. PointerEvents counts by its presence alone.
bool CatchesPointer(const GameObject& o) {
    if (auto* image = o.GetComponent<Image>(); image && image->enabled()) return true;
    if (auto* button = o.GetComponent<Button>(); button && button->enabled()) return true;
    return o.GetComponent<PointerEvents>() != nullptr;
}

}  // namespace

// Adds the object before its children, which puts children on top. The scale is passed down
// unchanged, so a canvas inside another uses the outer one's scale.
void UiLayout::Place(GameObject& object, const UiRect& rect, float scale) {
    elements_.push_back({&object, rect, scale});
    std::vector<std::pair<GameObject*, UiRect>> children;
    LayOutChildren(object, rect, scale, nullptr, children);
    for (const auto& [child, childRect] : children) Place(*child, childRect, scale);
}

void UiLayout::Build(Vector2 windowSize) {
    elements_.clear();
    std::vector<Canvas*> canvases;
    for (Canvas* c : Object::FindObjectsOfType<Canvas>()) {
        // A canvas inside another is laid out as part of the outer one.
        const GameObject* p = c->gameObject().parent();
        while (p && !p->GetComponent<Canvas>()) p = p->parent();
        if (!p && c->enabled()) canvases.push_back(c);
    }
    // Stable, so canvases with equal sortingOrder keep the order in which they were found.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    for (Canvas* c : canvases) {
        // An outermost canvas covers the whole window; a RectTransform of its own is not
        // consulted.
        UiRect window{0, 0, windowSize.x, windowSize.y};
        float scale = ScaleOf(*c, windowSize);
        Place(c->gameObject(), window, scale);
    }
}

// The result points into elements_, so it holds only until the next Build.
const UiElement* UiLayout::TopmostCatching(Vector2 p) const {
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it)
        if (it->rect.Contains(p) && CatchesPointer(*it->object)) return &*it;
    return nullptr;
}

bool UiLayout::Catches(Vector2 p) const {
    return TopmostCatching(p) != nullptr;
}

// Climbs from the topmost catching element, so a picture inside a button counts as that button. An
// element on top that belongs to no button hides the buttons beneath it. Neither enabled() nor
// IsClickable() is asked, so a button that cannot be clicked is returned too.
GameObject* UiLayout::ButtonAt(Vector2 p) const {
    const UiElement* top = TopmostCatching(p);
    for (GameObject* o = top ? top->object : nullptr; o; o = o->parent()) {
        if (o->GetComponent<Button>()) return o;
        // Tested after the button, so a button on the canvas object itself is still found.
        if (o->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

GameObject* UiLayout::PointerTargetAt(Vector2 p) const {
    const UiElement* top = TopmostCatching(p);
    for (GameObject* o = top ? top->object : nullptr; o; o = o->parent()) {
        if (o->GetComponent<PointerEvents>()) return o;
        if (o->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

std::optional<UiRect> UiLayout::RectOf(const GameObject& object, Vector2 windowSize) {
    // From the outermost canvas down to the object.
    std::vector<const GameObject*> chain;
    // Overwritten at each canvas on the way up, so it ends as the outermost one. Parents above it
    // are then dropped, leaving the object at the front of the chain and the canvas at the back.
    const GameObject* outer = nullptr;
    for (const GameObject* o = &object; o; o = o->parent()) {
        chain.push_back(o);
        if (o->GetComponent<Canvas>()) outer = o;
    }
    if (!outer) return std::nullopt;
    while (chain.back() != outer) chain.pop_back();
    float scale = ScaleOf(*outer->GetComponent<Canvas>(), windowSize);
    UiRect rect{0, 0, windowSize.x, windowSize.y};
    // For a chain of button, panel, canvas, the first round finds the panel inside the canvas and
    // the second the button inside the panel. All siblings are laid out each time because a
    // flowing child's place depends on them. If the object is the canvas itself, the loop does not
    // run and the window is the answer.
    for (size_t i = chain.size() - 1; i > 0; --i) {
        std::vector<std::pair<GameObject*, UiRect>> children;
        LayOutChildren(*chain[i], rect, scale, chain[i - 1], children);
        for (const auto& [child, childRect] : children)
            if (child == chain[i - 1]) rect = childRect;
    }
    return rect;
}
