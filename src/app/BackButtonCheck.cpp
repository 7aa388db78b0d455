#include "app/BackButtonCheck.h"

#include <map>

#include "app/ObjectTree.h"
#include "engine/World.h"
#include "platform/UI.h"

namespace {

bool IsBack(const GameObject& o) {
    const auto* button = o.GetComponent<Button>();
    return button && button->back;
}

// What a button is drawn on: the nearest ancestor with an image or a canvas of its own; the
// button itself when it is its own canvas.
const GameObject& SurfaceOf(const GameObject& o) {
    for (const GameObject* p = o.parent(); p; p = p->parent())
        if (p->GetComponent<Image>() || p->GetComponent<Canvas>()) return *p;
    return o;
}

// The panel a click on `o` closes: one of its ancestors, when every call the scene binds to the
// click hides one of them and nothing else happens.
const GameObject* ClosedByClick(const GameObject& o) {
    const auto* button = o.GetComponent<Button>();
    if (!button) return nullptr;
    const GameObject* closed = nullptr;
    for (const EventCall& call : button->onClick.persistent.calls) {
        const auto* target = dynamic_cast<const GameObject*>(call.target.Get());
        bool hides = target && target != &o && call.method && !call.method->owner &&
                     call.method->name == "SetActive" && call.arg.IsBool() && !call.arg.AsBool();
        if (!hides || !IsInside(o, *target)) return nullptr;
        closed = target;
    }
    return closed;
}

}  // namespace

std::vector<std::string> CheckBackButtons(const World& world) {
    std::vector<std::string> faults;
    std::map<const GameObject*, const GameObject*> backOf;  // a surface's first back button
    auto backs = [&](const GameObject& o) {
        if (!IsBack(o)) return;
        if (!ScreenCanvasOf(o)) {
            faults.push_back(
                o.Path() + ": is marked back but is not on a screen canvas, so no key reaches it");
            return;
        }
        const GameObject& surface = SurfaceOf(o);
        auto [first, added] = backOf.emplace(&surface, &o);
        if (!added)
            faults.push_back(o.Path() + ": a second back button on " + surface.Path() + " beside " +
                             first->second->Path() +
                             "; the keys for back press only the one drawn last");
    };
    auto closers = [&](const GameObject& o) {
        const GameObject* closed = ClosedByClick(o);
        const GameObject& surface = SurfaceOf(o);
        if (closed && !backOf.count(&surface))
            faults.push_back(o.Path() + ": only closes " + closed->Path() + ", but no button on " +
                             surface.Path() + " is marked back, so Escape leaves it open");
    };
    for (const GameObject* root : world.roots()) WalkObjects(*root, backs);
    for (const GameObject* root : world.roots()) WalkObjects(*root, closers);
    return faults;
}
