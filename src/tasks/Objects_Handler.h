#pragma once
// A one-shot switch for the player's hand: the first touch of a collider tagged "Hand" turns
// its objects on and off, then the switch deactivates itself.

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/Ref.h"

class Collider;
class Registry;

class Objects_Handler : public Behaviour {
public:
    std::string objectName;
    std::string objectivemsg;
    std::vector<Ref<GameObject>> Active_obj;
    std::vector<Ref<GameObject>> deactive_obj;

    void OnTriggerEnter(Collider& other) override;

    static void Register(Registry& r);
};
