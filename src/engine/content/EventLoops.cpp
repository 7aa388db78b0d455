/*
 * Treats widget events as nodes of a graph and their persistent calls as edges, and searches
 * breadth first from each event for a way back to it. FindEventLoops starts the searches, LoopFrom
 * follows the edges that ListOf and Reaches supply, and Step words the result.
 */
#include "engine/content/EventLoops.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <utility>

#include "platform/Registry.h"
#include "platform/UI.h"

namespace {

// ListOf, Reaches and Step hard-code these positions as 0, 1 and 2, so the order must change in
// all of them together.
constexpr const char* kFields[] = {"onClick", "onPointerDown", "onPointerUp"};

// One widget event: the component and which of its events (an index into kFields).
using Node = std::pair<Component*, int>;

// Null when the component has no such event, which lets FindEventLoops try all three indexes on
// any component.
const EventList* ListOf(const Node& n) {
    if (auto* button = dynamic_cast<Button*>(n.first))
        return n.second == 0 ? &button->onClick.persistent : nullptr;
    if (auto* pointer = dynamic_cast<PointerEvents*>(n.first)) {
        if (n.second == 1) return &pointer->onPointerDown.persistent;
        if (n.second == 2) return &pointer->onPointerUp.persistent;
    }
    return nullptr;
}

// The widget event a call runs, when it runs one.
bool Reaches(const EventCall& call, Node& out) {
    Object* target = call.target.Get();
    if (call.method == nullptr) return false;
    const std::string& name = call.method->name;
    // A null target fails both casts and so counts as reaching nothing.
    if (auto* button = dynamic_cast<Button*>(target); button && name == "Click") {
        out = {button, 0};
        return true;
    }
    if (auto* pointer = dynamic_cast<PointerEvents*>(target)) {
        if (name == "PointerDown") out = {pointer, 1};
        if (name == "PointerUp") out = {pointer, 2};
        return name == "PointerDown" || name == "PointerUp";
    }
    return false;
}

std::string Step(const Node& n) {
    return n.first->gameObject().Path() + " " + n.first->type().name + "." +
           (n.second == 0   ? "Click"
            : n.second == 1 ? "PointerDown"
                            : "PointerUp");
}

// The shortest way from `start` back to itself, the nodes it runs in order (ending with
// `start`); empty when there is none.
std::vector<Node> LoopFrom(const Node& start) {
    std::map<Node, Node> cameFrom;
    std::deque<Node> queue{start};
    while (!queue.empty()) {
        Node at = queue.front();
        queue.pop_front();
        const EventList* list = ListOf(at);
        if (list == nullptr) continue;
        for (const EventCall& call : list->calls) {
            Node next;
            if (!Reaches(call, next)) continue;
            // Tested before the emplace below, so `start` never becomes a key of `cameFrom` and
            // the walk back ends there. For A to B to C to A, the walk gives A, C, B, the reverse
            // A, B, C and the rotate B, C, A.
            if (next == start) {
                std::vector<Node> route{start};
                for (Node n = at; n != start; n = cameFrom[n]) route.push_back(n);
                std::reverse(route.begin() + 1, route.end());
                std::rotate(route.begin(), route.begin() + 1, route.end());
                return route;
            }
            // Only the first arrival is queued, which keeps the route shortest and ends the search
            // when it meets a loop that misses `start`.
            if (cameFrom.emplace(next, at).second) queue.push_back(next);
        }
    }
    return {};
}

}  // namespace

std::vector<EventLoop> FindEventLoops(const std::vector<Component*>& widgets) {
    std::vector<EventLoop> loops;
    std::set<std::set<Node>> reported;
    for (Component* widget : widgets)
        for (int which = 0; which < 3; ++which) {
            const Node start{widget, which};
            if (ListOf(start) == nullptr) continue;
            std::vector<Node> route = LoopFrom(start);
            // Compared as a set because the same loop found from B starts at another node: B, A
            // and A, B count as one.
            if (route.empty() || !reported.insert({route.begin(), route.end()}).second) continue;
            std::string steps;
            for (const Node& n : route) steps += (steps.empty() ? "" : ", then ") + Step(n);
            loops.push_back({widget, kFields[which], steps});
        }
    return loops;
}
