#pragma once
// The button to the player's options (sound volumes, display, mouse, controls): on the main
// menu and the pause panel. Where the game runs in a window, the window shows them over the
// game; Open only asks the device.

#include "platform/Behaviour.h"

class Registry;

class OptionsMenu : public Behaviour {
public:
    void Open();

    static void Register(Registry& r);
};
