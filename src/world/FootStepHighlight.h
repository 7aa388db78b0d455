#pragma once
// A pair of footprints that take turns being green, switching every half second.

#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Registry;
class SpriteRenderer;

class FootStepHighlight : public Behaviour {
public:
    Ref<SpriteRenderer> footimg;
    Ref<SpriteRenderer> footimg1;

    void Start() override;
    void colorChange();

    static void Register(Registry& r);
};
