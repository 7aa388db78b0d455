#pragma once
// A trigger volume some scenes carry. It reacts to nothing and has no effect.

#include "platform/Behaviour.h"

class Registry;

class ConversionOnTrigger : public Behaviour {
public:
    static void Register(Registry& r);
};
