/*
 * Answers each question about the running world by searching its objects afresh, keeping nothing
 * from one call to the next. Buttons are filtered twice, first by the canvas they sit on and then
 * by a pointer aim at them, while markers, words, bodies and enemies come straight from their
 * components. The results carry raw pointers into the world, so they are good only while those
 * objects live.
 */
#include "app/BotSight.h"

#include <algorithm>
#include <cmath>

#include "engine/Pointer.h"
#include "engine/UiLayout.h"
#include "kit/Kit.h"
#include "kit/Shooter.h"
#include "platform/Object.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/UI.h"

namespace {

// On a canvas drawn over the screen (not one standing in the world).
bool OnScreenCanvas(const GameObject& o) {
    // The nearest canvas decides, counting one on the object itself; an outer canvas is not
    // consulted.
    for (const GameObject* p = &o; p; p = p->parent())
        if (const Canvas* c = p->GetComponent<Canvas>()) return !c->worldSpace;
    return false;
}

std::string CaptionOf(const GameObject& o) {
    const Text* t = o.GetComponentInChildren<Text>();
    return t ? t->text : std::string();
}

}  // namespace

std::vector<SeenButton> VisibleButtons(const UiLayout& layout, const UiRect& screen) {
    std::vector<SeenButton> seen;
    auto consider = [&](GameObject& o, PointerUse use) {
        if (!OnScreenCanvas(o)) return;
        Aim aim = AimAt(layout, screen, o, use);
        // An empty `why` is what counts as reachable; with a reason given, the control is left
        // out.
        if (aim.why.empty())
            seen.push_back({&o, CaptionOf(o), use == PointerUse::Press, aim.point});
    };
    for (Button* b : Object::FindObjectsOfType<Button>())
        if (b->IsClickable()) consider(b->gameObject(), PointerUse::Click);
    for (PointerEvents* p : Object::FindObjectsOfType<PointerEvents>())
        if (p->isActiveAndEnabled()) consider(p->gameObject(), PointerUse::Press);
    return seen;
}

std::vector<std::string> TextsUnder(const GameObject& panel) {
    std::vector<std::string> texts;
    for (Text* t : panel.GetComponentsInChildren<Text>())
        if (!t->text.empty()) texts.push_back(t->text);
    return texts;
}

std::optional<SeenMarker> ShownTarget() {
    for (NavigationMarkerSystem* system : Object::FindObjectsOfType<NavigationMarkerSystem>()) {
        if (!system->isActiveAndEnabled() || !system->targetShown()) continue;
        // A system whose target is gone is passed over, and the search goes on to the next one.
        if (NavigationMarker* m = system->target().Get())
            return SeenMarker{m->transform().position(), m->label};
    }
    return std::nullopt;
}

std::vector<SeenWords> WordsInTheScene() {
    std::vector<SeenWords> seen;
    for (TextMesh* t : Object::FindObjectsOfType<TextMesh>())
        if (t->enabled() && !t->text.empty()) seen.push_back({t->transform().position(), t->text});
    // The widest range among active systems applies to all labels. With no active system it stays
    // 0, and the distance test below then lets no label through.
    float range = 0;
    for (NavigationMarkerSystem* system : Object::FindObjectsOfType<NavigationMarkerSystem>())
        if (system->isActiveAndEnabled()) range = std::max(range, system->labelRange);
    for (NavigationMarker* m : Object::FindObjectsOfType<NavigationMarker>())
        if (!m->label.empty() && m->distance() > 0 && m->distance() <= range)
            seen.push_back({m->transform().position(), m->label});
    return seen;
}

// The order sets the priority: first-person rig, then car, then walker. A rig without a body does
// not count, nor does a walker whose Rigidbody is missing or kinematic.
SeenBody ControlledBody() {
    for (FirstPersonRig* rig : Object::FindObjectsOfType<FirstPersonRig>())
        if (rig->isActiveAndEnabled())
            if (Transform* body = rig->body())
                return {Driving::FirstPerson, body, &rig->transform(), rig->lookSpeed};
    for (CarController* car : Object::FindObjectsOfType<CarController>())
        if (car->isActiveAndEnabled()) return {Driving::Car, &car->transform(), nullptr, 0};
    for (ThirdPersonMovement* walker : Object::FindObjectsOfType<ThirdPersonMovement>()) {
        if (!walker->isActiveAndEnabled()) continue;
        const auto* body = walker->GetComponent<Rigidbody>();
        if (body && !body->isKinematic) return {Driving::Walker, &walker->transform(), nullptr, 0};
    }
    return {};
}

std::vector<SeenEnemy> StandingEnemies() {
    std::vector<SeenEnemy> seen;
    for (Enemy* e : Object::FindObjectsOfType<Enemy>()) {
        if (e->dead) continue;
        Vector3 feet = e->transform().position();
        // Stands in when there is no HeadZone; with several, the last one wins. The chest lies 70%
        // of the way up from the feet, so a head at 1.6 gives a chest at 1.12.
        Vector3 head = feet + Vector3{0, 1.6f, 0};
        for (HeadZone* zone : e->gameObject().GetComponentsInChildren<HeadZone>(true))
            head = zone->transform().position();
        seen.push_back({e, head, feet + (head - feet) * 0.7f});
    }
    return seen;
}

// Height is ignored and neither vector need be normalised. Forward (0, 0, 1) and to (1, 0, 0) give
// cross 1 and dot 0, hence +90.
float YawTo(const Vector3& forward, const Vector3& to) {
    float cross = forward.z * to.x - forward.x * to.z;
    float dot = forward.x * to.x + forward.z * to.z;
    return glm::degrees(std::atan2(cross, dot));
}

// Each vector's angle above the horizontal is taken separately, so their headings do not matter:
// from (0, 0, 1) to (1, 1, 0) is +45.
float PitchTo(const Vector3& forward, const Vector3& to) {
    auto elevation = [](const Vector3& v) {
        float flat = std::sqrt(v.x * v.x + v.z * v.z);
        return glm::degrees(std::atan2(v.y, flat));
    };
    return elevation(to) - elevation(forward);
}
