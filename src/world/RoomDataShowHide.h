#pragma once
// A room volume: its contents are shown only while the player is inside.

#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Registry;

class RoomDataShowHide : public Behaviour {
public:
    std::vector<Ref<GameObject>> showObjects;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void Register(Registry& r);

private:
    void Show(bool value);
};
