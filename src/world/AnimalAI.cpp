/*
 * Start checks the Animation and the clip list once, then leaves the work to a repeating call in
 * which n remembers which clip comes next.
 */
#include "world/AnimalAI.h"

#include "platform/Animation.h"
#include "platform/Log.h"
#include "platform/Registry.h"

void AnimalAI::Start() {
    Anim = GetComponent<Animation>();
    if (!Anim) {
        Debug::LogError("AnimalAI on " + gameObject().Path() + " needs an Animation beside it");
        return;
    }
    // Indices 0 and 1 are both read later, so with fewer names the repeating call is not
    // scheduled.
    if (_animtion.size() < 2) {
        Debug::LogError("AnimalAI on " + gameObject().Path() +
                        " needs at least two clip names in _animtion");
        return;
    }
    InvokeRepeating("Animal_AI", 2, 4);
}

void AnimalAI::Animal_AI() {
    // Checked again because this method is also registered by name and can run without Start
    // having passed.
    if (!Anim || _animtion.size() < 2) return;
    if (n == 0) {
        Anim->Play(_animtion[0]);
        Debug::LogDebug("Eat");
        n = 1;
    } else if (n == 1) {
        Anim->Play(_animtion[1]);
        Debug::LogDebug("Idle_1");
        n = 0;
    }
}

void AnimalAI::Register(Registry& r) {
    r.Class<AnimalAI>("AnimalAI")
        .Base<Behaviour>()
        .Field("_animtion", &AnimalAI::_animtion)
        .Method("Animal_AI", &AnimalAI::Animal_AI);
}
