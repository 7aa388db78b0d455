#pragma once
// A baby that laughs every six seconds, from its first activation until it is first hidden.

#include "platform/Behaviour.h"
#include "platform/Ref.h"

class AudioSource;
class Registry;

class babylaugh : public Behaviour {
public:
    Ref<AudioSource> babyLaugh;

    // Starts laughing once; deactivation ends the routine for good, since Start never reruns.
    void Start() override;

    static void Register(Registry& r);

private:
    Routine Laugh();
};
