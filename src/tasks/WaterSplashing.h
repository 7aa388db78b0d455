#pragma once
// A running water stream: its sprite shimmers (flips sideways every 0.1 s) while the object is
// active, and showing it fills the tub.

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Rendering.h"

class Registry;

class WaterSplashing : public Behaviour {
public:
    // The water in the tub; may be empty.
    Ref<GameObject> TubWater;

    void Start() override;
    void OnEnable() override;

    void splashing();

    static void Register(Registry& r);

private:
    Ref<SpriteRenderer> watersprite;
};
