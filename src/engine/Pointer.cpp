/*
 * Carries out clicks and presses on widgets and says in words why one cannot be made. Each action
 * first asks a check for a reason; an empty string lets it go ahead, and the same string goes back
 * to the caller. The single watcher shared by the whole program is told before the widget's own
 * handler runs. Actions at a point first find their widget through the layout and then take the
 * same path, while AimAt uses the same checks and hit tests but sends no event.
 */
#include "engine/Pointer.h"

#include <cmath>

#include "engine/UiLayout.h"
#include "platform/Object.h"
#include "platform/UI.h"

namespace {
PointerWatcher& Watcher() {
    static PointerWatcher watcher;
    return watcher;
}
// Inside a click, whose pointer down and up belong to it.
bool& InClick() {
    static bool inClick = false;
    return inClick;
}
void Tell(std::string_view command, const GameObject& o) {
    // The watcher is tested first because calling an empty std::function throws.
    if (Watcher() && !InClick()) Watcher()(command, o);
}
}  // namespace

void WatchPointer(PointerWatcher watcher) {
    Watcher() = std::move(watcher);
}

// The object's own switch is reported before its ancestors', and of those the nearest one that is
// off, since that is the one to turn on first.
std::string WhyInactive(const GameObject& o) {
    if (o.activeInHierarchy()) return {};
    if (!o.activeSelf()) return o.Path() + " is inactive";
    const GameObject* p = o.parent();
    while (p && p->activeSelf()) p = p->parent();
    // Reached with p null when every switch up the chain is on and the object still does not count
    // as active.
    return p ? "its ancestor " + p->Path() + " is inactive" : o.Path() + " is not live";
}

std::string WhyNotClickable(const GameObject& o) {
    const auto* b = o.GetComponent<Button>();
    if (!b) return "it has no Button";
    std::string why = WhyInactive(o);
    if (why.empty() && !b->enabled()) why = "its Button is disabled";
    if (why.empty() && !b->interactable) why = "its Button is not interactable";
    return why;
}

std::string ClickButton(GameObject& o) {
    std::string why = WhyNotClickable(o);
    if (why.empty()) {
        // Told before the handler runs, so that any use the handler makes itself is heard after
        // the click that caused it.
        Tell("click", o);
        o.GetComponent<Button>()->Click();
    }
    return why;
}

namespace {
// Unlike the button check it does not look at interactable, so a widget whose Button is greyed out
// can still take a press.
std::string WhyNoPointer(const GameObject& o) {
    const auto* p = o.GetComponent<PointerEvents>();
    if (!p) return "it has no PointerEvents";
    std::string why = WhyInactive(o);
    if (why.empty() && !p->enabled()) why = "its PointerEvents is disabled";
    return why;
}
}  // namespace

std::string PointerDownOn(GameObject& o) {
    std::string why = WhyNoPointer(o);
    if (why.empty()) {
        Tell("press", o);
        o.GetComponent<PointerEvents>()->PointerDown();
    }
    return why;
}

std::string PointerUpOn(GameObject& o) {
    std::string why = WhyNoPointer(o);
    if (why.empty()) {
        Tell("release", o);
        o.GetComponent<PointerEvents>()->PointerUp();
    }
    return why;
}

namespace {
std::string Number(float v) {
    return std::to_string(int(std::lround(v)));
}
}  // namespace

Aim AimAt(const UiLayout& layout, const UiRect& screen, const GameObject& o, PointerUse use) {
    Aim aim;
    aim.why = use == PointerUse::Click ? WhyNotClickable(o) : WhyNoPointer(o);
    if (!aim.why.empty()) return aim;
    // A usable widget can still be absent from the layout; the walk up its ancestors then finds
    // which canvas to blame.
    const UiElement* e = layout.Find(o);
    if (!e) {
        const GameObject* canvas = nullptr;
        const GameObject* off = nullptr;
        for (const GameObject* p = &o; p; p = p->parent())
            if (const auto* c = p->GetComponent<Canvas>()) {
                // Overwritten at each canvas on the way up, so it ends as the outermost one, while
                // `off` keeps the nearest disabled one.
                canvas = p;
                if (!off && !c->enabled()) off = p;
            }
        if (!canvas)
            aim.why = "it is not under a Canvas";
        else if (off)
            aim.why = "its Canvas " + off->Path() + " is disabled";
        else
            aim.why = "it is not on screen (its Canvas " + canvas->Path() + " is not in view)";
        return aim;
    }
    const UiRect& r = e->rect;
    // Set before the remaining checks, so a failure from here on still reports where the centre
    // is. A rectangle at x 100 with width 40 gives 120.
    aim.point = {r.x + r.w / 2, r.y + r.h / 2};
    if (r.w <= 0 || r.h <= 0) {
        aim.why = "it is zero-sized (" + Number(r.w) + "x" + Number(r.h) + ")";
        return aim;
    }
    if (!screen.Contains(aim.point)) {
        aim.why = "it is off screen (its centre " + Number(aim.point.x) + "," +
                  Number(aim.point.y) + " is outside the " + Number(screen.w) + "x" +
                  Number(screen.h) + " screen at " + Number(screen.x) + "," + Number(screen.y) +
                  ")";
        return aim;
    }
    GameObject* reached =
        use == PointerUse::Click ? layout.ButtonAt(aim.point) : layout.PointerTargetAt(aim.point);
    // Hitting some other widget counts as a miss, even one inside `o`.
    if (reached != &o) {
        GameObject* top = layout.CatcherAt(aim.point);
        aim.why = top ? "covered by " + top->Path() : "nothing takes the pointer at its centre";
    }
    return aim;
}

void PointerDownAt(const UiLayout& layout, Vector2 p) {
    if (GameObject* target = layout.PointerTargetAt(p)) PointerDownOn(*target);
}

void ClickAt(const UiLayout& layout, Vector2 p) {
    GameObject* button = layout.ButtonAt(p);
    // Both receivers are found before any handler runs, so what the press changes cannot redirect
    // the click or the release.
    GameObject* target = layout.PointerTargetAt(p);
    // Heard as the click alone when a button takes it: replayed, the click brings its own
    // pointer down and up.
    const bool heardAsClick = button && WhyNotClickable(*button).empty();
    if (heardAsClick) Tell("click", *button);
    InClick() = heardAsClick;
    if (target) PointerDownOn(*target);
    // ClickButton checks again, so a button that the press handler has just disabled is not
    // clicked.
    if (button) ClickButton(*button);
    if (target) PointerUpOn(*target);
    InClick() = false;
}
