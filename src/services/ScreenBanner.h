#pragma once
// A banner's placeholder on a screen; enabling and disabling it does nothing.

#include "platform/Behaviour.h"

class Registry;

class ScreenBanner : public Behaviour {
public:
    static void Register(Registry& r);
};
