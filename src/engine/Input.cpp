/*
 * Serves the platform's input calls from the current world's InputState, where values stay as
 * written until the next write.
 */
#include "platform/Input.h"

#include <string>

#include "engine/World.h"

namespace {
// Without a world nothing is held: reads give the resting values and writes go nowhere.
InputState* State() {
    World* world = World::Current();
    return world ? &world->input() : nullptr;
}
}  // namespace

float Input::GetAxis(std::string_view name) {
    InputState* s = State();
    if (!s) return 0;
    // Noted even when the axis was never set: MenuFocus reads and clears this flag to tell whether
    // the scene uses the movement keys.
    if (name == "Horizontal" || name == "Vertical") s->movementRead = true;
    auto it = s->axes.find(name);
    return it == s->axes.end() ? 0.0f : it->second;
}

void Input::SetAxis(std::string_view name, float value) {
    if (InputState* s = State()) {
        s->axes[std::string(name)] = value;
        // Writing an unchanged value counts too; MenuFocus returns early only while this count
        // stands still and nothing is focused.
        ++s->writes;
    }
}

bool Input::GetButton(std::string_view name) {
    InputState* s = State();
    if (!s) return false;
    auto it = s->buttons.find(name);
    return it != s->buttons.end() && it->second;
}

void Input::SetButton(std::string_view name, bool down) {
    if (InputState* s = State()) {
        s->buttons[std::string(name)] = down;
        ++s->writes;
    }
}
