#pragma once
// The conversation of one objective: its lines, the character the player talks to and where
// the conversation camera stands. The talking point hands it to the scene's ConversationManager.

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/Ref.h"

class Registry;

class ConversationController : public Behaviour {
public:
    Ref<Transform> cameraPosition;
    // Needs an Animator ("ConversationStart", "Talking") and a CameraPositionOnHead.
    Ref<GameObject> conversationCharacter;
    // Line 0 is the player's, line 1 the other character's, and so on in turn.
    std::vector<std::string> conversations;

    // Starts this conversation on ConversationManager.instance; nothing when the scene has none.
    void AssingThisConversation();

    static void Register(Registry& r);
};
