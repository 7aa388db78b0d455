#pragma once
// The player's options over the game, drawn with Dear ImGui's own widgets so the keyboard (Tab,
// arrows, Space) and a controller reach every control as well as the mouse:
//
//   Sound      master, music and effects volume
//   Display    fullscreen, window size, vsync
//   Mouse      look speed, invert up and down
//   Controls   every action's key and controller button, changed by pressing the new one; a
//              key or button that two actions share is shown beside both
//
// Every change applies at once (the window reads `settings()` when Draw says so). Closing writes
// nothing itself: Close says whether the player changed anything since it opened, and the
// window writes the file only then.

#include <map>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "player/PlayerSettings.h"

class OptionsScreen {
public:
    void Open(const PlayerSettings& current);
    bool open() const { return open_; }
    // Draws the screen; true when the player changed a setting this frame.
    bool Draw(Vector2 windowSize);
    // A key or controller button pressed while the screen is open: taken as the new binding of
    // the action waiting for one (Escape cancels the wait), or, with none waiting, Escape and the
    // controller's B close the screen. False when the screen has no use for it.
    bool TakeKey(Key key);
    bool TakePadButton(PadButton button);
    // Closes the screen; true when the player changed anything since it opened.
    bool Close();

    const PlayerSettings& settings() const { return settings_; }

private:
    void DrawControls();
    // A code pressed for `waiting`'s action (`keep` cancels), or, with none waiting, `close`.
    template <typename Code>
    bool Take(Code code, Code keep, Code close, std::string& waiting,
              std::map<std::string, std::vector<Code>>& bindings);

    bool open_ = false;
    PlayerSettings settings_;
    std::string waitingKey_, waitingPad_;  // the action whose new key or button comes next
    bool changed_ = false;
};
