/*
 * Passes the one registry to the static Register of six dialogue types in turn; what gets
 * registered for a type is decided in its own class.
 */
#include "dialogue/DialogueRegistrations.h"

#include "dialogue/ConversationController.h"
#include "dialogue/ConversationManager.h"
#include "dialogue/Dialogue.h"
#include "dialogue/DialogueManager.h"
#include "dialogue/PanelOpenAnimation.h"
#include "dialogue/TriggerAction.h"
#include "platform/Registry.h"

void RegisterDialogueTypes(Registry& r) {
    ConversationController::Register(r);
    ConversationManager::Register(r);
    DialogueManager::Register(r);
    Dialogue::Register(r);
    TriggerAction::Register(r);
    PanelOpenAnimation::Register(r);
}
