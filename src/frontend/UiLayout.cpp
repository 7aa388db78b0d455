#include "frontend/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/UI.h"

namespace {

float ScaleOf(const Canvas& canvas, Vector2 windowSize) {
    Vector2 ref = canvas.referenceResolution;
    if (ref.x <= 0 || ref.y <= 0) return 1;
    return std::sqrt(windowSize.x / ref.x * (windowSize.y / ref.y));
}

// The child's rectangle inside `parent` (both in window coordinates, y down; the layout's own
// numbers are y up, in reference pixels).
UiRect Inside(const UiRect& parent, const RectTransform* rt, float scale) {
    if (!rt) return parent;
    // Work y up from the parent's bottom edge.
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    float minX = parent.w * rt->anchorMin.x, maxX = parent.w * rt->anchorMax.x;
    float minY = parent.h * rt->anchorMin.y, maxY = parent.h * rt->anchorMax.y;
    float w = maxX - minX + rt->sizeDelta.x * scale;
    float h = maxY - minY + rt->sizeDelta.y * scale;
    float pivotX = lerp(minX, maxX, rt->pivot.x) + rt->anchoredPosition.x * scale;
    float pivotY = lerp(minY, maxY, rt->pivot.y) + rt->anchoredPosition.y * scale;
    float left = pivotX - w * rt->pivot.x;
    float bottom = pivotY - h * rt->pivot.y;
    return {parent.x + left, parent.y + parent.h - (bottom + h), w, h};
}

bool CatchesPointer(const GameObject& o) {
    if (auto* image = o.GetComponent<Image>(); image && image->enabled()) return true;
    if (auto* button = o.GetComponent<Button>(); button && button->enabled()) return true;
    return o.GetComponent<PointerEvents>() != nullptr;
}

}  // namespace

void UiLayout::Place(GameObject& object, const UiRect& parent, float scale) {
    UiRect rect = Inside(parent, object.GetComponent<RectTransform>(), scale);
    elements_.push_back({&object, rect, scale});
    for (GameObject* child : object.children())
        if (child->activeSelf()) Place(*child, rect, scale);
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
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    for (Canvas* c : canvases) {
        UiRect window{0, 0, windowSize.x, windowSize.y};
        float scale = ScaleOf(*c, windowSize);
        elements_.push_back({&c->gameObject(), window, scale});
        for (GameObject* child : c->gameObject().children())
            if (child->activeSelf()) Place(*child, window, scale);
    }
}

const UiElement* UiLayout::TopmostCatching(Vector2 p) const {
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it)
        if (it->rect.Contains(p) && CatchesPointer(*it->object)) return &*it;
    return nullptr;
}

bool UiLayout::Catches(Vector2 p) const {
    return TopmostCatching(p) != nullptr;
}

GameObject* UiLayout::ButtonAt(Vector2 p) const {
    const UiElement* top = TopmostCatching(p);
    for (GameObject* o = top ? top->object : nullptr; o; o = o->parent()) {
        if (o->GetComponent<Button>()) return o;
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
    std::vector<const GameObject*> chain;
    const GameObject* canvas = &object;
    while (canvas && !canvas->GetComponent<Canvas>()) {
        chain.push_back(canvas);
        canvas = canvas->parent();
    }
    if (!canvas) return std::nullopt;
    // The outermost canvas sets the scale.
    const GameObject* outer = canvas;
    for (const GameObject* p = canvas->parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) outer = p;
    float scale = ScaleOf(*outer->GetComponent<Canvas>(), windowSize);
    UiRect rect{0, 0, windowSize.x, windowSize.y};
    std::vector<const GameObject*> between;
    for (const GameObject* p = canvas; p != outer; p = p->parent()) between.push_back(p);
    for (auto it = between.rbegin(); it != between.rend(); ++it)
        rect = Inside(rect, (*it)->GetComponent<RectTransform>(), scale);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        rect = Inside(rect, (*it)->GetComponent<RectTransform>(), scale);
    return rect;
}
