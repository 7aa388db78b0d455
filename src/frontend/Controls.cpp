/*
 * Turns SDL keyboard, mouse and pad input into the named axes and buttons the game reads.
 * HandleEvent gathers state as events arrive, and Apply, run after a frame's events, combines it
 * with the sticks' current positions and writes the result through keys_. Apply also uses up what
 * belongs to one frame: mouse travel, clicks and quick taps. Release and Reconfigure drop held
 * input, so nothing stays pressed across a change of settings.
 */
#include "frontend/Controls.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "frontend/SdlKeys.h"
#include "platform/Input.h"

Controls::Controls(PlayerSettings settings)
    : settings_(std::move(settings)),
      keys_(settings_.bindings),
      buttons_(ButtonsOf(keys_, settings_)) {
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK);
}

// Devices are closed before the subsystems they belong to are quit.
Controls::~Controls() {
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
    for (SDL_Joystick* j : joysticks_) SDL_JoystickClose(j);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK);
}

void Controls::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
            keys_.Set(KeyOf(event.key.keysym.scancode), true);
            tapped_.insert(KeyOf(event.key.keysym.scancode));
            break;
        case SDL_KEYUP:
            // A key let go in the frame it went down in stays down for that frame, so a quick
            // tap still reaches the game.
            if (tapped_.count(KeyOf(event.key.keysym.scancode)))
                released_.insert(KeyOf(event.key.keysym.scancode));
            else
                keys_.Set(KeyOf(event.key.keysym.scancode), false);
            break;
        case SDL_MOUSEMOTION:
            if (looking_) {
                mouseX_ += float(event.motion.xrel);
                // SDL's y grows downward, so it is subtracted to make upward travel positive.
                mouseY_ -= float(event.motion.yrel);
            }
            break;
        // Here `which` is a device index, as the open calls expect; in the removal event it is an
        // instance id, so removal compares ids. A device is opened either as a controller or as a
        // plain joystick, never both.
        case SDL_JOYDEVICEADDED:
            if (SDL_IsGameController(event.jdevice.which)) {
                if (SDL_GameController* c = SDL_GameControllerOpen(event.jdevice.which))
                    controllers_.push_back(c);
            } else if (SDL_Joystick* j = SDL_JoystickOpen(event.jdevice.which)) {
                joysticks_.push_back(j);
            }
            break;
        case SDL_JOYDEVICEREMOVED:
            std::erase_if(joysticks_, [&](SDL_Joystick* j) {
                if (SDL_JoystickInstanceID(j) != event.jdevice.which) return false;
                SDL_JoystickClose(j);
                return true;
            });
            std::erase_if(controllers_, [&](SDL_GameController* c) {
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != event.jdevice.which)
                    return false;
                SDL_GameControllerClose(c);
                return true;
            });
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            // back_ stays set until TakeBack reads it; neither Apply nor Release clears it.
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_B ||
                event.cbutton.button == SDL_CONTROLLER_BUTTON_START)
                back_ = true;
            padHeld_[PadButtonOf(event.cbutton.button)] = true;
            break;
        case SDL_CONTROLLERBUTTONUP:
            padHeld_[PadButtonOf(event.cbutton.button)] = false;
            break;
        default:
            break;
    }
}

// The device pushed furthest wins, rather than the sum of all. Beyond the dead zone the value is
// rescaled to start from 0: with a zone of 0.2, a raw 0.6 gives (0.6 - 0.2) / 0.8 = 0.5. A
// negative rawAxis leaves plain joysticks out.
float Controls::StickAxis(SDL_GameControllerAxis axis, int rawAxis) const {
    float strongest = 0;
    auto consider = [&](Sint16 raw) {
        float v = std::clamp(float(raw) / 32767.0f, -1.0f, 1.0f);
        if (std::abs(v) > std::abs(strongest)) strongest = v;
    };
    for (SDL_GameController* c : controllers_) consider(SDL_GameControllerGetAxis(c, axis));
    for (SDL_Joystick* j : joysticks_)
        if (rawAxis >= 0 && rawAxis < SDL_JoystickNumAxes(j))
            consider(SDL_JoystickGetAxis(j, rawAxis));
    if (std::abs(strongest) < kDeadZone) return 0;
    return std::copysign((std::abs(strongest) - kDeadZone) / (1 - kDeadZone), strongest);
}

void Controls::Apply(float seconds) {
    // Stick y grows downward; the game's Vertical grows forward.
    float h = keys_.KeyAxis("Horizontal") + StickAxis(SDL_CONTROLLER_AXIS_LEFTX, 0) +
              PadHeld(PadButton::DpadRight) - PadHeld(PadButton::DpadLeft);
    float v = keys_.KeyAxis("Vertical") - StickAxis(SDL_CONTROLLER_AXIS_LEFTY, 1) +
              PadHeld(PadButton::DpadUp) - PadHeld(PadButton::DpadDown);
    // Clamped because keys, stick and d-pad add up: a held key and a full stick would give 2.
    keys_.WriteAxis("Horizontal", std::clamp(h, -1.0f, 1.0f));
    keys_.WriteAxis("Vertical", std::clamp(v, -1.0f, 1.0f));

    // Turns pixels into a look rate, so the turn doesn't depend on frame length. At 0.1 degrees
    // per pixel and 100 degrees per second, 10 pixels in 0.02 s give 0.001 / 0.02 * 10 = 0.5, and
    // 0.5 * 100 * 0.02 is 1 degree. With no time passed, the travel is dropped.
    float perPixel = settings_.mouseDegreesPerPixel / kLookDegreesPerSecond;
    float rate = seconds > 0 ? perPixel / seconds : 0;
    float lookY = mouseY_ * rate - StickAxis(SDL_CONTROLLER_AXIS_RIGHTY, 3);
    keys_.WriteAxis("Mouse X", mouseX_ * rate + StickAxis(SDL_CONTROLLER_AXIS_RIGHTX, 2));
    keys_.WriteAxis("Mouse Y", settings_.invertY ? -lookY : lookY);
    mouseX_ = mouseY_ = 0;
    // Triggers have no raw axis number here, hence -1: only game controllers can pull them.
    const bool trigger = std::max(StickAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -1),
                                  StickAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -1)) > kTriggerPull;

    auto padDown = [&](const std::string& action) {
        auto pads = settings_.padBindings.find(action);
        if (pads != settings_.padBindings.end() &&
            std::any_of(pads->second.begin(), pads->second.end(),
                        [&](PadButton b) { return PadHeld(b) > 0; }))
            return true;
        return (trigger || mouseFire_ || mouseClicked_) && action == "Fire1";
    };
    for (const std::string& button : buttons_)
        keys_.WriteButton(button, keys_.Down(button) || padDown(button));
    // Keys tapped within the frame go up only after the buttons are written; earlier, the tap
    // would be lost.
    for (Key key : released_) keys_.Set(key, false);
    released_.clear();
    tapped_.clear();
    mouseClicked_ = false;
}

// Apply(0) writes the cleared state out at once, so buttons read as up without waiting for the
// next frame. Sticks are polled, so one still pushed keeps its value.
void Controls::Release() {
    keys_.Clear();
    tapped_.clear();
    released_.clear();
    mouseX_ = mouseY_ = 0;
    padHeld_.clear();
    mouseFire_ = mouseClicked_ = false;
    Apply(0);
}

std::string Controls::KeyNameFor(const std::string& action) const {
    auto it = settings_.bindings.find(action);
    if (it == settings_.bindings.end() || it->second.empty()) return {};
    return std::string(KeyName(it->second.front()));
}

// A number rather than a bool, so that opposite d-pad directions cancel in Apply's sums.
float Controls::PadHeld(PadButton button) const {
    auto held = padHeld_.find(button);
    return held != padHeld_.end() && held->second ? 1.0f : 0.0f;
}

// Release comes first, while buttons_ still holds the old names; an action absent from the new
// settings would otherwise never be written up.
void Controls::Reconfigure(PlayerSettings settings) {
    Release();
    settings_ = std::move(settings);
    keys_ = BoundKeys(settings_.bindings);
    buttons_ = ButtonsOf(keys_, settings_);
}

// Adds actions bound only to the pad, without duplicates, and Fire1 in any case, since the mouse
// and triggers fire it without a binding.
std::vector<std::string> Controls::ButtonsOf(const BoundKeys& keys,
                                             const PlayerSettings& settings) {
    std::vector<std::string> buttons = keys.Buttons();
    for (const auto& [action, pads] : settings.padBindings)
        if (std::find(buttons.begin(), buttons.end(), action) == buttons.end())
            buttons.push_back(action);
    if (std::find(buttons.begin(), buttons.end(), "Fire1") == buttons.end())
        buttons.push_back("Fire1");
    return buttons;
}

// Reading clears the flag, so presses since the last call are reported once.
bool Controls::TakeBack() {
    return std::exchange(back_, false);
}
