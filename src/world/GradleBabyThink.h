#pragma once
// Holds the props around the cradle for the scene. It has no behaviour of its own and nothing reads
// the props.

#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Registry;

class GradleBabyThink : public Behaviour {
public:
    static inline Ref<GradleBabyThink> Instance;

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
