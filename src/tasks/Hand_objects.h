#pragma once
// Marks the object that holds the character's hand props; the first one created keeps the slot.

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/Ref.h"

class Registry;

class Hand_objects : public Behaviour {
public:
    // The first one created; later ones do not replace it.
    static inline Ref<Hand_objects> Instance;

    Ref<GameObject> Basket;

    void Awake() override;

    static void Register(Registry& r);
};
