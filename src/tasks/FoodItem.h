#pragma once
// A food item on display whose box blinks every 0.5 s. Touching it does nothing; its name,
// price and the collected count are carried for the scene.

#include <string>

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/Ref.h"

class Registry;

class FoodItem : public Behaviour {
public:
    static inline int CollectedItem = 0;

    Ref<GameObject> FoodBox;
    bool WrongItem = false;
    std::string ItemName;
    int ItemPrice = 0;

    void Start() override;

    void blinking();

    static void Register(Registry& r);
};
