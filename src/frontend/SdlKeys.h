#pragma once
// The game's key and controller button codes as SDL's: the same numbers (a key's USB usage,
// SDL's button order), checked here, so either way is a cast.

#include <SDL.h>

#include "player/Keys.h"

static_assert(int(Key::A) == SDL_SCANCODE_A && int(Key::Digit1) == SDL_SCANCODE_1 &&
              int(Key::Return) == SDL_SCANCODE_RETURN &&
              int(Key::KeypadEnter) == SDL_SCANCODE_KP_ENTER &&
              int(Key::LeftCtrl) == SDL_SCANCODE_LCTRL &&
              int(Key::EndCall) == SDL_SCANCODE_ENDCALL);
static_assert(int(PadButton::A) == SDL_CONTROLLER_BUTTON_A &&
              int(PadButton::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT &&
              int(PadButton::Touchpad) == SDL_CONTROLLER_BUTTON_TOUCHPAD &&
              int(PadButton::Invalid) == SDL_CONTROLLER_BUTTON_INVALID);

inline Key KeyOf(SDL_Scancode code) {
    return Key(code);
}
inline PadButton PadButtonOf(Uint8 button) {
    return PadButton(button);
}
