/*
 * Publishes the handler that woke last through `instance`, which is registered as a static too.
 */
#include "hud/GamePlay_UI_Handler.h"

#include "platform/Registry.h"

void GamePlay_UI_Handler::Awake() {
    instance = this;
}

void GamePlay_UI_Handler::Register(Registry& r) {
    r.Class<GamePlay_UI_Handler>("GamePlay_UI_Handler").Base<Behaviour>();
    r.Static(instance);
}
