#pragma once
// The nursery's shower: the shower button turns its water on and off. The water object carries
// the stream and its running sound, so showing it is what the player sees and hears; when the
// tap itself goes away (its step is over) the water stops with it.

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/Ref.h"

class Registry;

class ShowerTap : public Behaviour {
public:
    // The running water; may be empty.
    Ref<GameObject> Water;

    void OnDisable() override;

    // Turns the water on when it is off, off when it runs.
    void Turn();

    static void Register(Registry& r);
};
