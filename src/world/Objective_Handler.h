#pragma once
// One step of a baby-care task in the first-person levels (pick up the baby, bring the milk,
// put the toy car down, ...). When the player presses the pick button, every active handler
// performs its action: it swaps which model the first-person hands show, may switch the
// cross-hair and the pick button, and then switches its two sets of scene objects. Only the
// clean baby put down completes anything: it ends the objective.

#include <vector>

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/Ref.h"

class Registry;

class Objective_Handler : public Behaviour {
public:
    enum class Objective {
        None = 0,
        Nob = 1,
        Kid = 2,
        Tub = 3,
        Soap = 4,
        Clothe = 5,
        Milk = 6,
        Feeding = 7,
        ToyElephent = 8,
        ToyPlane = 9,
        Food = 10,
        fatherEating = 11,
        babyPick = 12,
        babydrop = 13,
        Toyball = 14,
        ToyBallDrop = 15,
        babypickforchair = 16,
        babydropinchair = 17,
        Toycartoon = 18,
        ToyCar = 19,
        Toycartoondrop = 20,
        ToyCardrop = 21,
        Bed = 22,
        CartoonDrop = 23,
        CarDrop = 24,
        Milk2 = 25,
        BabyClean = 26,
        BabyDropClean = 27,
        MilkPack = 28,
        babyinhandNew = 29,
        babyDropNew = 30,
    };

    // The first handler created; nothing reads it.
    static inline Ref<Objective_Handler> Instance;

    Objective objectives = Objective::None;
    std::vector<Ref<GameObject>> EnableObjects;
    std::vector<Ref<GameObject>> DisableObjects;

    void Awake() override;

    // This handler's step, then EnableObjects on and DisableObjects off, each in order.
    void OnClickAction();

    static void Register(Registry& r);

private:
    void PerformStep();
};
