#pragma once
// An item that blinks and, when the player's hand (a collider tagged "Hand") touches it,
// switches scene objects on and off. It keeps blinking after the touch.

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/UI.h"

class Collider;
class Registry;

class Items_Handler : public Behaviour {
public:
    std::string Item_Name;
    std::vector<Ref<GameObject>> nextActiveobjects;
    std::vector<Ref<GameObject>> DeactiveObjects;
    Ref<Text> textPanel;
    std::string nextTask;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    // Shows or hides the mesh of its own object, every 0.5 s.
    void blinking();

    static void Register(Registry& r);
};
