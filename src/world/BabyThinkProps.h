#pragma once
// The props the baby thinks of in the nursery scenes (the chair, cradle, tub and bed spots each
// hold a set). Nothing reads them; they are scene data kept for the scenes' authors.

#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Registry;

class BabyThinkProps : public Behaviour {
public:
    Ref<GameObject> Plane;
    Ref<GameObject> Elephent;
    Ref<GameObject> Car;
    Ref<GameObject> Cartoon;
    Ref<GameObject> Tub;
    Ref<GameObject> Bed;
    Ref<GameObject> BabyChair;
    Ref<GameObject> Ball;
    Ref<GameObject> Feeder;

    static void Register(Registry& r);
};
