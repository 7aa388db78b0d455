/*
 * Clicks buttons and sends pointer presses to objects, first checking that the target could
 * receive them. Each action returns the reason it was refused, and an empty string means it was
 * carried out.
 */
#include "engine/Pointer.h"

#include "platform/Object.h"
#include "platform/UI.h"

std::string WhyInactive(const GameObject& o) {
    if (o.activeInHierarchy()) return {};
    if (!o.activeSelf()) return o.Path() + " is inactive";
    // Finds the nearest ancestor that is switched off. If every ancestor is on and the object
    // still is not active, it is reported as not live.
    const GameObject* p = o.parent();
    while (p && p->activeSelf()) p = p->parent();
    return p ? "its ancestor " + p->Path() + " is inactive" : o.Path() + " is not live";
}

std::string WhyNotClickable(const GameObject& o) {
    const auto* b = o.GetComponent<Button>();
    if (!b) return "it has no Button";
    std::string why = WhyInactive(o);
    // Each test runs only while no reason is known, so the first obstacle found is the one
    // reported.
    if (why.empty() && !b->enabled()) why = "its Button is disabled";
    if (why.empty() && !b->interactable) why = "its Button is not interactable";
    return why;
}

std::string ClickButton(GameObject& o) {
    std::string why = WhyNotClickable(o);
    // An empty reason implies a Button was found, so the pointer cannot be null.
    if (why.empty()) o.GetComponent<Button>()->Click();
    return why;
}

namespace {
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
    if (why.empty()) o.GetComponent<PointerEvents>()->PointerDown();
    return why;
}

std::string PointerUpOn(GameObject& o) {
    std::string why = WhyNoPointer(o);
    if (why.empty()) o.GetComponent<PointerEvents>()->PointerUp();
    return why;
}
