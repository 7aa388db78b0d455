/*
 * Finds a scene object by a slash-separated path, one level at a time from the roots, without
 * asking whether objects are active. A step may carry a zero-based index to choose among siblings
 * of the same name.
 */
#include <charconv>
#include <string_view>
#include <vector>

#include "platform/Kit.h"

namespace {

// Splits "Name[2]" into the name and the sibling index; false when the brackets are malformed.
bool ParseStep(std::string_view step, std::string_view& name, int& pick) {
    name = step;
    pick = 0;
    // A step that does not end in a bracket is all name, with index 0.
    if (step.empty() || step.back() != ']') return true;
    size_t open = step.rfind('[');
    if (open == std::string_view::npos) return false;
    std::string_view digits = step.substr(open + 1, step.size() - open - 2);
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pick);
    // Rejects "Crate[]", "Crate[x]" and numbers too large for an int.
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size())
        return false;
    name = step.substr(0, open);
    return true;
}

}  // namespace

GameObject* FindAnyByPath(std::string_view path) {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    const std::vector<GameObject*>* level = &SceneRoots();
    GameObject* found = nullptr;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        std::string_view name;
        int pick = 0;
        if (!ParseStep(step, name, pick)) return nullptr;
        found = nullptr;
        // The index drops only on a name match, so for "Crate[2]" two crates are passed over and
        // the third is taken.
        for (GameObject* o : *level)
            if (o->name() == name && pick-- == 0) {
                found = o;
                break;
            }
        if (!found) return nullptr;
        level = &found->children();
    }
    return found;
}
