#pragma once
// Clicks and pointer presses as a player makes them. The scenario runner's `click`, `press` and
// `release` and the window's mouse and touches all go through here, so a script and a player
// reach a widget by the same rules: a script aims at the centre of the widget's rectangle in the
// same layout the window draws, and what takes the pointer there is what it reaches.

#include <functional>
#include <string>
#include <string_view>

#include "platform/Math.h"

class GameObject;
class UiLayout;
struct UiRect;

// Why `o` cannot take a pointer; empty when it can.
std::string WhyInactive(const GameObject& o);
// Why the Button on `o` cannot be clicked (none there, inactive, disabled, not interactable);
// empty when it can.
std::string WhyNotClickable(const GameObject& o);
// Clicks the Button on `o` when it can be clicked; otherwise nothing happens and the reason is
// returned.
std::string ClickButton(GameObject& o);
// Pointer down / up on the PointerEvents of `o` when it can take them; otherwise the reason.
std::string PointerDownOn(GameObject& o);
std::string PointerUpOn(GameObject& o);

// What a pointer aimed at a widget's centre reaches.
enum class PointerUse {
    Click,  // its Button
    Press,  // its PointerEvents
};
struct Aim {
    Vector2 point;    // the centre of the widget's rectangle on screen
    std::string why;  // empty when a pointer there reaches the widget; else why it does not
};
// Where a person would put the pointer to use `o` on `screen`, laid out as `layout`, and why that
// does not reach it when it does not: it is inactive, not interactable, not laid out, zero-sized,
// off screen, or covered by what takes the pointer there instead.
Aim AimAt(const UiLayout& layout, const UiRect& screen, const GameObject& o, PointerUse use);
// A click at `p` as the mouse makes one: pointer down and up there on what takes the pointer, and
// the click on the Button that the press reached.
void ClickAt(const UiLayout& layout, Vector2 p);
// Pointer down at `p` on the PointerEvents that takes it there, if any.
void PointerDownAt(const UiLayout& layout, Vector2 p);

// Hears each use of a widget that went through here, as the runner's line for it: "click",
// "press" or "release" and the object. A click's own pointer down and up on the same spot are
// part of the click and not heard apart. Empty: nobody listens.
using PointerWatcher = std::function<void(std::string_view command, const GameObject& o)>;
void WatchPointer(PointerWatcher watcher);
