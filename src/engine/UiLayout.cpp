#include "engine/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/World.h"
#include "engine/simulated/Services.h"
#include "platform/UI.h"

namespace {

constexpr float kPixelsPerMetre = 100;
// The most window pixels a world-space board shows per reference pixel, as a share of the
// screen canvases' own scale.
constexpr float kMostBoardScale = 1.5f;

float ScaleOf(const Canvas& canvas, const UiRect& screen) {
    Vector2 ref = canvas.referenceResolution;
    if (ref.x <= 0 || ref.y <= 0) return 1;
    return std::sqrt(screen.w / ref.x * (screen.h / ref.y));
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

bool HasWidget(const GameObject& o) {
    return o.GetComponent<Image>() || o.GetComponent<Text>() || o.GetComponent<Button>();
}

bool IsCaption(const GameObject& o) {
    return o.GetComponent<Text>() && !o.GetComponent<Image>() && !o.GetComponent<Button>();
}

// A container: no widget of its own, holding children that are not laid out by a RectTransform
// (one whose children all have one is a layer over its parent instead).
bool IsContainer(const GameObject& o) {
    if (HasWidget(o)) return false;
    return std::any_of(o.children().begin(), o.children().end(),
                       [](const GameObject* c) { return !c->GetComponent<RectTransform>(); });
}

// A panel (a widget holding others, not a button) covers its parent like a screen of its own.
bool IsPanel(const GameObject& o) {
    return HasWidget(o) && !o.children().empty() && !o.GetComponent<Button>();
}

// Widgets and containers without a RectTransform, when a parent holds several, flow instead of
// all filling the parent. Top to bottom in document order: a caption (a text alone) takes a
// full-width row of its text's height, a run of other widgets a centred grid of cells, and a
// container a full-width row; the containers share what height is left.
void Flow(const std::vector<GameObject*>& items, const UiRect& parent, float scale,
          std::vector<std::pair<GameObject*, UiRect>>& out) {
    float pad = 0.04f * std::min(parent.w, parent.h) + 8 * scale;
    float gap = 12 * scale;
    UiRect area{parent.x + pad, parent.y + pad, parent.w - 2 * pad, parent.h - 2 * pad};
    struct Block {
        std::vector<GameObject*> members;
        float height = 0;  // 0: a container, sharing what is left
        int columns = 1;
    };
    std::vector<Block> blocks;
    for (GameObject* o : items) {
        if (IsCaption(*o)) {
            blocks.push_back({{o}, 1.6f * float(o->GetComponent<Text>()->fontSize) * scale});
        } else if (IsContainer(*o)) {
            blocks.push_back({{o}, 0});
        } else {
            if (blocks.empty() || blocks.back().height == 0 || IsCaption(*blocks.back().members[0]))
                blocks.push_back({{}, 0.0001f});
            blocks.back().members.push_back(o);
        }
    }
    int containers = 0;
    const float gaps = gap * float(blocks.size() - 1);
    float fixed = gaps;
    for (Block& b : blocks) {
        if (b.height == 0) {
            ++containers;
            continue;
        }
        if (IsCaption(*b.members[0])) {
            fixed += b.height;
            continue;
        }
        int n = int(b.members.size());
        b.columns = n <= 4 ? 1 : n <= 8 ? 2 : 3;
        int rows = (n + b.columns - 1) / b.columns;
        b.height = float(rows) * 96 * scale + float(rows - 1) * gap;
        fixed += b.height;
    }
    // Rows give way when they do not fit (the gaps stay); containers share the rest.
    float squeeze =
        fixed > area.h && fixed > gaps ? std::max(0.0f, area.h - gaps) / (fixed - gaps) : 1;
    float share = containers > 0 ? std::max(0.0f, area.h - fixed) / float(containers) : 0;
    float y = area.y + (containers == 0 ? std::max(0.0f, (area.h - fixed) / 2) : 0);
    for (const Block& b : blocks) {
        float h = b.height == 0 ? share : b.height * squeeze;
        if (b.height == 0 || IsCaption(*b.members[0])) {
            out.push_back({b.members[0], {area.x, y, area.w, h}});
        } else {
            int n = int(b.members.size());
            int rows = (n + b.columns - 1) / b.columns;
            float cellH = (h - gap * float(rows - 1)) / float(rows);
            float cellW =
                std::min((area.w - gap * float(b.columns - 1)) / float(b.columns), 420 * scale);
            float gridW = cellW * float(b.columns) + gap * float(b.columns - 1);
            float left = area.x + (area.w - gridW) / 2;
            for (int i = 0; i < n; ++i) {
                int row = i / b.columns, column = i % b.columns;
                out.push_back({b.members[size_t(i)],
                               {left + float(column) * (cellW + gap),
                                y + float(row) * (cellH + gap), cellW, cellH}});
            }
        }
        y += h + gap;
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
        if (!rt && !IsPanel(*child) && (HasWidget(*child) || IsContainer(*child)))
            flowing.push_back(child);
    }
    if (flowing.size() < 2) flowing.clear();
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

}  // namespace

UiRect BannerStrip(Vector2 size, bool top) {
    float h = std::max(40.0f, size.y / 14);
    return {0, top ? 0 : size.y - h, size.x, h};
}

UiRect ScreenArea(const World& world, Vector2 size) {
    UiRect area{0, 0, size.x, size.y};
    const SimulatedAds& ads = world.services().ads;
    if (ads.bannerVisible()) {
        UiRect strip = BannerStrip(size, ads.bannerPosition() == BannerPosition::Top);
        area.h -= strip.h;
        if (strip.y == 0) area.y = strip.h;
    }
    return area;
}

void UiLayout::Place(GameObject& object, const UiRect& rect, float scale, int order,
                     std::vector<Layer>& layers) {
    const auto* c = object.GetComponent<Canvas>();
    // A canvas inside another that is switched off hides its subtree.
    if (c && !c->enabled()) return;
    // A canvas inside another with an order of its own is drawn in that order's place.
    if (c && c->sortingOrder != order) {
        layers.push_back({c->sortingOrder, {}});
        order = c->sortingOrder;
    }
    size_t layer = layers.size() - 1;
    layers[layer].elements.push_back({&object, rect, scale});
    std::vector<std::pair<GameObject*, UiRect>> children;
    LayOutChildren(object, rect, scale, nullptr, children);
    for (const auto& [child, childRect] : children) {
        Place(*child, childRect, scale, order, layers);
        // What follows a nested canvas's subtree goes on in this layer's order.
        if (layers.size() - 1 != layer) {
            layers.push_back({layers[layer].order, {}});
            layer = layers.size() - 1;
        }
    }
}

void UiLayout::Build(const UiRect& screen, const Projector& project) {
    elements_.clear();
    std::vector<Layer> sceneLayers, screenLayers;
    for (Canvas* c : Object::FindObjectsOfType<Canvas>()) {
        // A canvas inside another is laid out as part of the outer one.
        const GameObject* p = c->gameObject().parent();
        while (p && !p->GetComponent<Canvas>()) p = p->parent();
        if (p || !c->enabled()) continue;
        UiRect rect = screen;
        float scale = ScaleOf(*c, screen);
        std::vector<Layer>& layers = c->worldSpace ? sceneLayers : screenLayers;
        if (c->worldSpace) {
            const auto* rt = c->GetComponent<RectTransform>();
            Vector2 size = rt ? rt->sizeDelta : Vector2{100, 100};
            std::optional<UiRect> board =
                project && size.x > 0 && size.y > 0
                    ? project(c->transform().position(), size / kPixelsPerMetre)
                    : std::nullopt;
            if (!board) continue;
            // Up close a board would fill the screen: it grows no further than a little past
            // the screen canvases' own scale, about its centre.
            const float most = kMostBoardScale * scale;
            rect = *board;
            scale = rect.w / size.x;
            if (scale > most) {
                const float shrink = most / scale;
                rect = {rect.x + rect.w * (1 - shrink) / 2, rect.y + rect.h * (1 - shrink) / 2,
                        rect.w * shrink, rect.h * shrink};
                scale = most;
            }
        }
        layers.push_back({c->sortingOrder, {}});
        Place(c->gameObject(), rect, scale, c->sortingOrder, layers);
    }
    for (std::vector<Layer>* layers : {&sceneLayers, &screenLayers}) {
        std::stable_sort(layers->begin(), layers->end(),
                         [](const Layer& a, const Layer& b) { return a.order < b.order; });
        for (const Layer& l : *layers)
            elements_.insert(elements_.end(), l.elements.begin(), l.elements.end());
    }
}

const UiElement* UiLayout::TopmostCatching(Vector2 p) const {
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it)
        if (it->rect.Contains(p) && CatchesPointer(*it->object)) return &*it;
    return nullptr;
}

template <typename Taker>
GameObject* UiLayout::TakerAt(Vector2 p) const {
    const UiElement* top = TopmostCatching(p);
    for (GameObject* o = top ? top->object : nullptr; o; o = o->parent()) {
        if (o->GetComponent<Taker>()) return o;
        if (o->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

GameObject* UiLayout::ButtonAt(Vector2 p) const {
    return TakerAt<Button>(p);
}

GameObject* UiLayout::PointerTargetAt(Vector2 p) const {
    return TakerAt<PointerEvents>(p);
}

GameObject* UiLayout::CatcherAt(Vector2 p) const {
    const UiElement* top = TopmostCatching(p);
    return top ? top->object : nullptr;
}

const UiElement* UiLayout::Find(const GameObject& object) const {
    for (const UiElement& e : elements_)
        if (e.object == &object) return &e;
    return nullptr;
}

Vector2 UiLayout::SlideClearOfControls(const UiRect& box, const UiRect& screen) const {
    std::vector<UiRect> controls;
    for (const UiElement& e : elements_) {
        if (!CatchesPointer(*e.object) || e.rect.w * e.rect.h > screen.w * screen.h / 4) continue;
        const auto* image = e.object->GetComponent<Image>();
        const bool shown = image && image->enabled() ? image->color.a > 0.05f
                                                     : e.object->GetComponent<Button>() != nullptr;
        if (shown) controls.push_back(e.rect);
    }
    auto clearAt = [&](Vector2 shift) {
        const UiRect moved{box.x + shift.x, box.y + shift.y, box.w, box.h};
        return std::none_of(controls.begin(), controls.end(), [&](const UiRect& c) {
            return moved.x < c.x + c.w && c.x < moved.x + moved.w && moved.y < c.y + c.h &&
                   c.y < moved.y + moved.h;
        });
    };
    if (clearAt({0, 0})) return {0, 0};
    // Along a side edge the box moves up and down; along the top or bottom, sideways.
    const float fromSide = std::min(box.x - screen.x, screen.x + screen.w - box.x - box.w);
    const float fromEnd = std::min(box.y - screen.y, screen.y + screen.h - box.y - box.h);
    const Vector2 along = fromSide <= fromEnd ? Vector2{0, 1} : Vector2{1, 0};
    // A box already past the screen's end may stay there, no further.
    const float low = std::min(0.0f, along.y != 0 ? screen.y - box.y : screen.x - box.x);
    const float high = std::max(0.0f, along.y != 0 ? screen.y + screen.h - box.y - box.h
                                                   : screen.x + screen.w - box.x - box.w);
    // Every slide that brings an edge of the box just past an edge of a control, nearest first.
    std::vector<float> slides;
    for (const UiRect& c : controls) {
        const float start = along.y != 0 ? c.y - box.y : c.x - box.x;
        const float size = along.y != 0 ? c.h : c.w;
        const float length = along.y != 0 ? box.h : box.w;
        slides.push_back(start - length - 1);
        slides.push_back(start + size + 1);
    }
    std::sort(slides.begin(), slides.end(),
              [](float a, float b) { return std::abs(a) < std::abs(b); });
    for (float slide : slides)
        if (slide >= low && slide <= high && clearAt(along * slide)) return along * slide;
    return {0, 0};
}

bool UiLayout::CatchesPointer(const GameObject& o) {
    if (auto* image = o.GetComponent<Image>(); image && image->enabled() && image->raycastTarget)
        return true;
    if (auto* button = o.GetComponent<Button>(); button && button->enabled()) return true;
    return o.GetComponent<PointerEvents>() != nullptr;
}

bool UiLayout::InFallbackGrid(const GameObject& object) {
    auto flows = [](const GameObject& o) {
        return !o.GetComponent<RectTransform>() && !IsPanel(o) && (HasWidget(o) || IsContainer(o));
    };
    const GameObject* parent = object.parent();
    if (!parent || !flows(object)) return false;
    return std::count_if(parent->children().begin(), parent->children().end(),
                         [&](const GameObject* c) { return flows(*c); }) >= 2;
}

std::optional<UiRect> UiLayout::RectOf(const GameObject& object, const UiRect& screen) {
    // From the outermost canvas down to the object.
    std::vector<const GameObject*> chain;
    const GameObject* outer = nullptr;
    for (const GameObject* o = &object; o; o = o->parent()) {
        chain.push_back(o);
        if (o->GetComponent<Canvas>()) outer = o;
    }
    if (!outer) return std::nullopt;
    while (chain.back() != outer) chain.pop_back();
    float scale = ScaleOf(*outer->GetComponent<Canvas>(), screen);
    UiRect rect = screen;
    for (size_t i = chain.size() - 1; i > 0; --i) {
        std::vector<std::pair<GameObject*, UiRect>> children;
        LayOutChildren(*chain[i], rect, scale, chain[i - 1], children);
        for (const auto& [child, childRect] : children)
            if (child == chain[i - 1]) rect = childRect;
    }
    return rect;
}
