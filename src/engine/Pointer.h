#pragma once
// Clicks and pointer presses as a player makes them. The scenario runner's `click`, `press` and
// `release` and the window's mouse and touches all go through here, so a script and a player
// reach a widget by the same rules.

#include <string>

class GameObject;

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
