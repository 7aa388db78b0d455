#include "engine/MenuFocus.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Pointer.h"
#include "engine/World.h"
#include "platform/UI.h"

namespace {

// A press of an axis: its value crossing half way out from the centre.
constexpr float kAxisPress = 0.5f;
// Below this time scale the game stands still (a panel over it), and the menus have the keys.
constexpr float kStillTimeScale = 0.05f;

struct Candidate {
    GameObject* object;
    Vector2 centre;
    float height;
    float area;
    size_t drawn;  // its place in drawing order
};

// The buttons a pointer could click now, in reading order: rows top to bottom (centres closer
// than half a button's height share a row), each row left to right.
std::vector<Candidate> Clickable(const UiLayout& layout, const UiRect& screen) {
    std::vector<Candidate> all;
    const std::vector<UiElement>& elements = layout.elements();
    for (size_t i = 0; i < elements.size(); ++i) {
        GameObject* o = elements[i].object;
        if (!o->GetComponent<Button>()) continue;
        if (!AimAt(layout, screen, *o, PointerUse::Click).why.empty()) continue;
        const UiRect& r = elements[i].rect;
        all.push_back({o, {r.x + r.w / 2, r.y + r.h / 2}, r.h, r.w * r.h, i});
    }
    std::stable_sort(all.begin(), all.end(), [](const Candidate& a, const Candidate& b) {
        return a.centre.y < b.centre.y;
    });
    for (size_t row = 0; row < all.size();) {
        size_t end = row + 1;
        while (end < all.size() && all[end].centre.y - all[row].centre.y < all[row].height / 2)
            ++end;
        std::stable_sort(
            all.begin() + long(row), all.begin() + long(end),
            [](const Candidate& a, const Candidate& b) { return a.centre.x < b.centre.x; });
        row = end;
    }
    return all;
}

// A button the content marks as its screen's way back.
bool IsBack(const GameObject& o) {
    const auto* button = o.GetComponent<Button>();
    return button && button->back;
}

// Whether `o` sits on a panel: an ancestor with an image over a quarter of the screen or more,
// the way a dialog or a notice is drawn (a HUD's buttons sit on the open scene).
bool OnAPanel(const UiLayout& layout, const GameObject& o, const UiRect& screen) {
    for (const GameObject* p = o.parent(); p; p = p->parent()) {
        const auto* image = p->GetComponent<Image>();
        const UiElement* e = image && image->enabled() ? layout.Find(*p) : nullptr;
        if (e && e->rect.w * e->rect.h >= screen.w * screen.h / 4) return true;
    }
    return false;
}

// The main button of the group drawn on top (the buttons beside the one drawn last: a dialog's,
// when one is open).
// Buttons on a panel come before those on the open scene, so a HUD's buttons drawn over a
// notice never take its OK's place.
const Candidate* Default(const std::vector<Candidate>& all, const UiLayout& layout,
                         const UiRect& screen) {
    std::vector<const Candidate*> pool;
    for (const Candidate& c : all)
        if (OnAPanel(layout, *c.object, screen)) pool.push_back(&c);
    if (pool.empty())
        for (const Candidate& c : all) pool.push_back(&c);
    auto top = std::max_element(pool.begin(), pool.end(),
                                [](const auto* a, const auto* b) { return a->drawn < b->drawn; });
    if (top == pool.end()) return nullptr;
    // The group's main button: the largest, the first in reading order among equals; a back
    // button only when the group has nothing else.
    const Candidate* best = nullptr;
    auto better = [](const Candidate* c, const Candidate* than) {
        if (!than) return true;
        if (IsBack(*c->object) != IsBack(*than->object)) return !IsBack(*c->object);
        return c->area > than->area * 1.05f;
    };
    for (const Candidate* c : pool)
        if (c->object->parent() == (*top)->object->parent() && better(c, best)) best = c;
    return best;
}

// The nearest button from `from` in direction `way`, favouring those straight ahead.
const Candidate* Nearest(const std::vector<Candidate>& all, const Candidate& from, Vector2 way) {
    const Candidate* best = nullptr;
    float bestScore = 0;
    for (const Candidate& c : all) {
        Vector2 d = c.centre - from.centre;
        float along = d.x * way.x + d.y * way.y;
        if (c.object == from.object || along <= 1) continue;
        float aside = std::abs(d.x * way.y - d.y * way.x);
        float score = along + 2 * aside;
        if (!best || score < bestScore) best = &c, bestScore = score;
    }
    return best;
}

}  // namespace

bool MenuFocus::Pressed(const InputState& input, const char* button, bool& last) {
    auto it = input.buttons.find(button);
    bool down = it != input.buttons.end() && it->second;
    bool pressed = down && !last;
    last = down;
    return pressed;
}

bool MenuFocus::AxisPressed(const InputState& input, const char* axis, float& last) {
    auto it = input.axes.find(axis);
    float value = it == input.axes.end() ? 0.0f : it->second;
    bool pressed = std::abs(value) >= kAxisPress && std::abs(last) < kAxisPress;
    last = value;
    return pressed;
}

void MenuFocus::Update(World& world, const UiRect& screen) {
    InputState& input = world.input();
    // The movement keys belong to the scene while something in it read them last frame and the
    // game runs.
    bool walkingScene = input.movementRead;
    bool sceneMoves = walkingScene && world.timeScale() >= kStillTimeScale;
    input.movementRead = false;
    // A focus the movement keys gave goes when they drive the scene again; Tab's stays.
    if (sceneMoves && !byTab_) focused_.Reset();
    if (input.writes == lastWrites_ && !focused_.Get()) return;
    lastWrites_ = input.writes;
    // Forward on the Vertical axis is up the screen.
    Vector2 way{0, 0};
    if (AxisPressed(input, "Horizontal", lastHorizontal_))
        way = {lastHorizontal_ > 0 ? 1.0f : -1.0f, 0};
    if (AxisPressed(input, "Vertical", lastVertical_)) way = {0, lastVertical_ > 0 ? -1.0f : 1.0f};
    bool moved = !sceneMoves && (way.x != 0 || way.y != 0);
    bool next = Pressed(input, "UiNext", lastNext_);
    bool submit = Pressed(input, "Submit", lastSubmit_);
    if (Pressed(input, "Cancel", lastCancel_)) {
        focused_.Reset();
        Back(screen);
        return;
    }
    if (!moved && !next && !submit && !focused_.Get()) return;

    layout_.Build(screen);
    std::vector<Candidate> all = Clickable(layout_, screen);
    auto current = std::find_if(all.begin(), all.end(),
                                [&](const Candidate& c) { return c.object == focused_.Get(); });
    if (current == all.end()) focused_.Reset();
    const Candidate* target = nullptr;
    if (next && !all.empty())
        target = current == all.end()       ? Default(all, layout_, screen)
                 : current + 1 == all.end() ? &all.front()
                                            : &*(current + 1);
    else if (moved)
        target = current == all.end() ? Default(all, layout_, screen) : Nearest(all, *current, way);
    // In a scene the keys walk, the movement keys reach only a panel's buttons (a notice, the
    // pause panel), never the HUD's.
    if (target && !next && walkingScene && !OnAPanel(layout_, *target->object, screen))
        target = nullptr;
    if (target) {
        focused_ = Ref<GameObject>(target->object);
        byTab_ = next;
        return;
    }
    if (!submit) return;
    // Return with nothing focused presses the default; in a scene the keys walk, only a
    // panel's (a notice's OK, not a button of the HUD).
    const Candidate* pressed = current != all.end() ? &*current : Default(all, layout_, screen);
    if (pressed && current == all.end() && walkingScene &&
        !OnAPanel(layout_, *pressed->object, screen))
        pressed = nullptr;
    if (pressed) ClickAt(layout_, pressed->centre);
}

bool MenuFocus::Back(const UiRect& screen) {
    layout_.Build(screen);
    const std::vector<UiElement>& elements = layout_.elements();
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        const GameObject& o = *it->object;
        if (!IsBack(o)) continue;
        Aim aim = AimAt(layout_, screen, o, PointerUse::Click);
        if (!aim.why.empty()) continue;
        ClickAt(layout_, aim.point);
        return true;
    }
    return false;
}
