/*
 * Runs a coroutine that shows the listed animations in turn, waiting out each default clip; the
 * position is kept in i, which outlives the coroutine.
 */
#include "menus/Live_MenuAnimation.h"

#include "platform/Animation.h"
#include "platform/Registry.h"

void Live_MenuAnimation::OnEnable() {
    StartRoutine("Cycle");
}

void Live_MenuAnimation::OnDisable() {
    StopRoutine("Cycle");
}

// Returns 0 for an unset entry or when no clip carries the default name, which Cycle takes as a
// one-frame wait.
float Live_MenuAnimation::ClipLength(int index) const {
    const Animation* a =
        index >= 0 && index < int(_animations.size()) ? _animations[index].Get() : nullptr;
    if (a == nullptr) return 0;
    for (const Animation::Clip& clip : a->clips)
        if (clip.name == a->defaultClip) return clip.length;
    return 0;
}

Routine Live_MenuAnimation::Cycle() {
    if (_animations.empty()) co_return;
    for (;;) {
        // A cycle whose clips have no length still waits a frame per entry.
        const float length = ClipLength(i);
        if (length > 0)
            co_await WaitForSeconds(length);
        else
            co_await WaitForNextFrame();
        // The current object goes off before i moves on. With three entries i runs 0, 1, 2, 0; a
        // single entry is switched off and straight on again.
        if (Animation* shown = _animations[i].Get()) shown->gameObject().SetActive(false);
        i = (i + 1) % int(_animations.size());
        if (Animation* next = _animations[i].Get()) next->gameObject().SetActive(true);
    }
}

void Live_MenuAnimation::Register(Registry& r) {
    r.Class<Live_MenuAnimation>("Live_MenuAnimation")
        .Base<Behaviour>()
        .Field("_animations", &Live_MenuAnimation::_animations)
        .ReadOnly("i", &Live_MenuAnimation::shown)
        .Method("Cycle", &Live_MenuAnimation::Cycle);
}
