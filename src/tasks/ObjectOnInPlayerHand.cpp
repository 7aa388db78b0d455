/*
 * Puts the character into the carrying state once, on Start, and shows the listed objects.
 * StoneController reads the same canCarry flag when a player enters its volume, before it shows
 * the drop button.
 */
#include "tasks/ObjectOnInPlayerHand.h"

#include "characters/CustomCharacterController.h"
#include "platform/Registry.h"

void ObjectOnInPlayerHand::Start() {
    player = GetComponent<Animator>();
    if (CustomCharacterController* controller = CustomCharacterController::instance.Get()) {
        controller->canCarry = true;
        controller->CarryingActive(true);
    }
    // Runs even when no controller exists; empty entries are skipped.
    for (const Ref<GameObject>& o : objectinplayerhand)
        if (GameObject* target = o.Get()) target->SetActive(true);
}

void ObjectOnInPlayerHand::Register(Registry& r) {
    r.Class<ObjectOnInPlayerHand>("ObjectOnInPlayerHand")
        .Base<Behaviour>()
        .Field("objectinplayerhand", &ObjectOnInPlayerHand::objectinplayerhand)
        .Field("player", &ObjectOnInPlayerHand::player);
}
