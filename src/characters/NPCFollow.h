#pragma once
// Rides along with another object at a fixed offset in world axes (it does not turn with the
// followed object). Placed and parented each time it is enabled; kept in place after every
// update while IsFollowing, otherwise it moves only as the followed object's child.

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/Ref.h"

class Registry;

class NPCFollow : public Behaviour {
public:
    Ref<GameObject> _player;
    bool IsFollowing = false;
    float x = 0, y = 0, z = 0;
    // Carried along by the scene; nothing here reads it.
    Ref<GameObject> CofeCup;

    // Without _player there is nothing to follow (a warning says so).
    void OnEnable() override;
    void LateUpdate() override;

    static void Register(Registry& r);

private:
    void Place(GameObject& followed);
};
