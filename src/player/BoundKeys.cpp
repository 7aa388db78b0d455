/*
 * Turns a set of held keys into the axis and button values that Input carries. Set records key
 * state, Down looks an action's keys up in it, and WriteKeys pushes the results through WriteAxis
 * and WriteButton, which remember what they last wrote. Clear only empties the held set, so Input
 * sees the releases at the next WriteKeys.
 */
#include "player/BoundKeys.h"

#include <algorithm>
#include <utility>

#include "platform/Input.h"

BoundKeys::BoundKeys(KeyBindings bindings) : bindings_(std::move(bindings)) {}

void BoundKeys::Set(Key key, bool down) {
    held_[key] = down;
}

void BoundKeys::Clear() {
    held_.clear();
}

bool BoundKeys::Down(std::string_view action) const {
    auto it = bindings_.find(std::string(action));
    if (it == bindings_.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [&](Key k) {
        auto h = held_.find(k);
        return h != held_.end() && h->second;
    });
}

float BoundKeys::KeyAxis(std::string_view axis) const {
    std::string name(axis);
    // Opposite keys cancel: "+" and "-" both held give 1 - 1 = 0, and "-" alone gives -1.
    return float(Down(name + "+")) - float(Down(name + "-"));
}

std::vector<std::string> BoundKeys::Buttons() const {
    std::vector<std::string> names;
    for (const auto& [action, keys] : bindings_)
        if (action.find_first_of("+-") == std::string::npos) names.push_back(action);
    return names;
}

void BoundKeys::WriteAxis(const std::string& name, float value) {
    auto [it, added] = axes_.try_emplace(name, 0.0f);
    if (!added && it->second == value) return;
    // A first value of zero is recorded but not sent, so an axis nobody has touched stays out of
    // Input.
    if (added && value == 0) return;
    it->second = value;
    Input::SetAxis(name, value);
}

void BoundKeys::WriteButton(const std::string& name, bool down) {
    auto [it, added] = buttons_.try_emplace(name, false);
    if (!added && it->second == down) return;
    if (added && !down) return;
    it->second = down;
    Input::SetButton(name, down);
}

void BoundKeys::WriteKeys() {
    WriteAxis("Horizontal", KeyAxis("Horizontal"));
    WriteAxis("Vertical", KeyAxis("Vertical"));
    for (const std::string& button : Buttons()) WriteButton(button, Down(button));
}
