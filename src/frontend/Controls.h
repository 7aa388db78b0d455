#pragma once
// Keyboard, mouse and game controllers turned into the game's held axes and buttons.
//
//   Horizontal, Vertical   bound keys (WASD and the arrows by default) plus the left stick
//   Mouse X, Mouse Y       mouse movement while looking, plus the right stick; full axis is
//                          the look speed the camera rigs turn at, so the mouse turns the view
//                          by a fixed angle per pixel whatever the frame rate
//   buttons                bound keys by action name, and the controller buttons bound to it
//                          (by default south as "Jump" and "Submit", west as "Use", "Pick" and
//                          "Reload", north as "Drop", the right shoulder as "Door" and
//                          "Shower"); either trigger as "Fire1", and the left mouse button as
//                          "Fire1" while the pointer is captured for mouselook
//
// A controller SDL knows is used as a game controller; any other joystick falls back to its
// raw axes 0/1 (move) and 2/3 (look).
//
// An axis or button is written only when what the player does to it changes, so a value held
// by a script (`axis Vertical 1`) stays while the player leaves the keys alone.

#include <SDL.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "player/BoundKeys.h"
#include "player/PlayerSettings.h"

class Controls {
public:
    explicit Controls(PlayerSettings settings);
    ~Controls();
    Controls(const Controls&) = delete;
    Controls& operator=(const Controls&) = delete;

    void HandleEvent(const SDL_Event& event);
    // Mouse movement turns the view while this holds (a drag that began off the widgets, the
    // right button held, or the pointer captured for mouselook).
    void SetLooking(bool looking) { looking_ = looking; }
    // The left mouse button held while the pointer is captured: it fires. A click that goes
    // down and up between two frames still fires once.
    void SetMouseFire(bool down) {
        mouseFire_ = down;
        mouseClicked_ = mouseClicked_ || down;
    }
    // Writes this frame's axes and buttons into the current world. `seconds` is the frame's
    // length, which turns the mouse's pixels into a rate.
    void Apply(float seconds);
    // Everything up, every axis at rest (the window lost focus).
    void Release();
    // Plays on with new settings (the options screen changed them): everything let go first.
    void Reconfigure(PlayerSettings settings);

    // The controller's east or start button was pressed since the last call.
    bool TakeBack();

    // The first key bound to `action` as the player would read it on a button ("E"); empty
    // when none is.
    std::string KeyNameFor(const std::string& action) const;

private:
    static constexpr float kLookDegreesPerSecond = 180;
    static constexpr float kDeadZone = 0.2f;
    static constexpr float kTriggerPull = 0.5f;  // of a trigger's travel past the dead zone

    // The strongest of the controllers' `axis` and the joysticks' raw axis `rawAxis` (none
    // when negative), past the dead zone.
    float StickAxis(SDL_GameControllerAxis axis, int rawAxis) const;

    // The buttons Apply writes: those keys are bound to, the controller's, and "Fire1", which
    // the mouse and the triggers press whether or not a key is bound to it.
    static std::vector<std::string> ButtonsOf(const BoundKeys& keys,
                                              const PlayerSettings& settings);

    PlayerSettings settings_;
    BoundKeys keys_;
    std::vector<std::string> buttons_;
    std::set<Key> tapped_;    // went down since the last Apply
    std::set<Key> released_;  // of those, let go again: up after this Apply
    float mouseX_ = 0, mouseY_ = 0;
    bool looking_ = false;
    bool back_ = false;
    // 1 while the controller's `button` is held, else 0.
    float PadHeld(PadButton button) const;
    std::map<PadButton, bool> padHeld_;
    bool mouseFire_ = false;
    bool mouseClicked_ = false;  // went down since the last Apply
    std::vector<SDL_GameController*> controllers_;
    std::vector<SDL_Joystick*> joysticks_;
};
