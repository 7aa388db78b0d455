#pragma once
// Cycles the menu's live animations one at a time while enabled: each entry stays on for the
// length of its default clip, then the next one's object is switched on (after the last comes
// the first). Disabling stops the cycle where it stands; enabling goes on from that entry.

#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Animation;
class Registry;

class Live_MenuAnimation : public Behaviour {
public:
    std::vector<Ref<Animation>> _animations;

    void OnEnable() override;
    void OnDisable() override;
    Routine Cycle();

    static void Register(Registry& r);

private:
    int shown() const { return i; }
    float ClipLength(int index) const;

    int i = 0;
};
