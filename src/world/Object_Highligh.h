#pragma once
// A marker that blinks: the mesh renderer on its object is drawn every other half second.

#include "platform/Behaviour.h"

class Registry;

class Object_Highligh : public Behaviour {
public:
    void Start() override;
    void blinking();

    static void Register(Registry& r);
};
