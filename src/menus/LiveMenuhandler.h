#pragma once
// Shows a live 3D environment behind a menu panel only while that panel is active.

#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Registry;

class LiveMenuhandler : public Behaviour {
public:
    Ref<GameObject> liveEnvironment;

    void OnEnable() override;
    void OnDisable() override;

    static void Register(Registry& r);
};
