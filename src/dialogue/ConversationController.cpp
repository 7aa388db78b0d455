/*
 * Passes one objective's conversation to the ConversationManager that is current when the call is
 * made, looked up afresh each time.
 */
#include "dialogue/ConversationController.h"

#include "dialogue/ConversationManager.h"
#include "platform/Registry.h"

// Unset references are passed on as null: the manager then leaves its cameras in place or goes on
// without a second character.
void ConversationController::AssingThisConversation() {
    if (ConversationManager* manager = ConversationManager::instance.Get())
        manager->AssignNewConversation(conversations, conversationCharacter.Get(),
                                       cameraPosition.Get());
}

void ConversationController::Register(Registry& r) {
    r.Class<ConversationController>("ConversationController")
        .Base<Behaviour>()
        .Field("cameraPosition", &ConversationController::cameraPosition)
        .Field("conversationCharacter", &ConversationController::conversationCharacter)
        .Field("conversations", &ConversationController::conversations)
        .Method("AssingThisConversation", &ConversationController::AssingThisConversation);
}
