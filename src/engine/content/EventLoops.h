#pragma once
// Widget events whose bound calls lead back to themselves: a Button's onClick and a
// PointerEvents' onPointerDown and onPointerUp reach one another through the calls
// Button.Click, PointerEvents.PointerDown and PointerEvents.PointerUp. Such a loop would run
// without end but for the runtime's guard, so the loader reports each one it can see. Calls
// made from code (listeners, behaviours) are out of its sight.

#include <string>
#include <vector>

class Component;

struct EventLoop {
    Component* owner;   // the widget whose event starts the loop
    std::string field;  // onClick, onPointerDown or onPointerUp
    std::string route;  // the calls that lead back, "/B Button.Click, then /A Button.Click"
};

// Every loop through an event of one of `widgets` (other components are passed over), each
// reported once, at the first of its widgets in the given order.
std::vector<EventLoop> FindEventLoops(const std::vector<Component*>& widgets);
