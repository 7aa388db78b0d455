#pragma once
// Keyboard and gamepad through the menus. A focus moves over the buttons a person could click
// now (active, interactable, laid out on screen and not covered), and the keys act on it the
// way a pointer would, through the same topmost hit:
//
//   Tab (the "UiNext" button)             the next button in reading order, wrapping round;
//                                         the first Tab rings the main button
//   arrows, WASD, D-pad, left stick       the nearest button that way
//   Return ("Submit"), pad A              a click on the focused button; with none focused, on
//                                         the main button of the group on top (a dialog's or
//                                         the menu's largest button; the first of equals)
//   Escape ("Cancel"), pad B or Start     back: the topmost button the content marks `back`
//                                         (a Close, a Resume, a Later, a Skip)
//
// The movement keys belong to whatever reads them: while anything in the scene reads the
// Horizontal or Vertical axis (a character walking, a car) and the game runs, they move that,
// not the focus. In such a scene the movement keys and Return with nothing focused reach only a
// panel's buttons (a notice, the pause panel), never the HUD's, and a focus they gave is dropped
// once the game runs again. Tab always moves the focus. A focus whose button goes away (covered,
// closed) is dropped, and the next key starts afresh.

#include "engine/InputState.h"
#include "engine/UiLayout.h"
#include "platform/Ref.h"

class GameObject;
class World;

class MenuFocus {
public:
    // Once a frame, before the frame's updates: reads this frame's presses from the world's
    // held input and acts on them, on the screen canvases laid out on `screen`.
    void Update(World& world, const UiRect& screen);
    // Clicks the topmost button marked `back` that a pointer could click; false when there is
    // none.
    bool Back(const UiRect& screen);

    // The focused button; null when none.
    GameObject* focused() const { return focused_.Get(); }

private:
    static bool Pressed(const InputState& input, const char* button, bool& last);
    static bool AxisPressed(const InputState& input, const char* axis, float& last);

    Ref<GameObject> focused_;
    UiLayout layout_;
    bool lastSubmit_ = false, lastCancel_ = false, lastNext_ = false;
    float lastHorizontal_ = 0, lastVertical_ = 0;
    unsigned long lastWrites_ = 0;
    bool byTab_ = false;  // the focus came from Tab, not from the movement keys
};
