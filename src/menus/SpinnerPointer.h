#pragma once
// The wheel's pointer: its 2D trigger records on the spinner every segment that passes under
// it, so the last one before the wheel stops is the prize.

#include <string>

#include "platform/Behaviour.h"
#include "platform/Ref.h"

class GiftSpinner;
class Registry;

class SpinnerPointer : public Behaviour {
public:
    Ref<GiftSpinner> Spinner;
    std::string TargetTag = "Item";

    void OnTriggerEnter2D(Collider2D& other) override;

    static void Register(Registry& r);
};
