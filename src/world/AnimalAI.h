#pragma once
// An animal that alternates between two clips on its Animation: the first two seconds after it
// starts, then every four.

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Animation;
class Registry;

class AnimalAI : public Behaviour {
public:
    // Clip names; the first two alternate.
    std::vector<std::string> _animtion;

    void Start() override;
    void Animal_AI();

    static void Register(Registry& r);

private:
    Ref<Animation> Anim;
    int n = 0;
};
