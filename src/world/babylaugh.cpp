/*
 * Runs an endless routine that waits six seconds and then plays a sound.
 */
#include "world/babylaugh.h"

#include "platform/Audio.h"
#include "platform/Registry.h"

void babylaugh::Start() {
    StartRoutine(Laugh());
}

Routine babylaugh::Laugh() {
    for (;;) {
        co_await WaitForSeconds(6);
        // The source is tested on each pass, so an unset one skips the sound while the loop goes
        // on.
        if (babyLaugh) babyLaugh->Play();
    }
}

void babylaugh::Register(Registry& r) {
    r.Class<babylaugh>("babylaugh").Base<Behaviour>().Field("babyLaugh", &babylaugh::babyLaugh);
}
