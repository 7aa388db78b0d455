/*
 * Hands the registry to the Register functions of the two conversation types, controller first.
 */
#include "dialogue/DialogueTypes.h"

#include "dialogue/ConversationController.h"
#include "dialogue/ConversationManager.h"
#include "platform/Registry.h"

void RegisterDialogueTypes(Registry& r) {
    ConversationController::Register(r);
    ConversationManager::Register(r);
}
