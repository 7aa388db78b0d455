#pragma once
// The gameplay HUD's anchor: other code finds the HUD through `instance`.

#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Registry;

class GamePlay_UI_Handler : public Behaviour {
public:
    // The most recently created handler.
    static inline Ref<GamePlay_UI_Handler> instance;

    void Awake() override;

    static void Register(Registry& r);
};
