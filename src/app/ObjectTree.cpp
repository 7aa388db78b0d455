/*
 * Answers questions about a scene's object tree, either by recursing down the children or by
 * climbing the parent pointers to the root.
 */
#include "app/ObjectTree.h"

#include "platform/Object.h"
#include "platform/UI.h"

void WalkObjects(const GameObject& o, const std::function<void(const GameObject&)>& visit) {
    visit(o);
    for (const GameObject* c : o.children()) WalkObjects(*c, visit);
}

bool IsInside(const GameObject& o, const GameObject& ancestor) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

const Canvas* ScreenCanvasOf(const GameObject& o) {
    const Canvas* outer = nullptr;
    for (const GameObject* p = &o; p; p = p->parent())
        if (const auto* c = p->GetComponent<Canvas>()) {
            // One world-space canvas at any height rules out the screen, even after an inner
            // screen canvas was found.
            if (c->worldSpace) return nullptr;
            outer = c;
        }
    return outer;
}
