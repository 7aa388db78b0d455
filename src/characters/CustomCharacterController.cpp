#include "characters/CustomCharacterController.h"

#include "gameplay/GameManager.h"
#include "gameplay/LevelController.h"
#include "platform/Animation.h"
#include "platform/Registry.h"

namespace {

const char* ParameterOf(AnimTypeToPlay type) {
    switch (type) {
        case AnimTypeToPlay::TaskUp:
            return "TaskUp";
        case AnimTypeToPlay::TaskDown:
            return "TaskDown";
        case AnimTypeToPlay::Carry:
            return "Carry";
        case AnimTypeToPlay::PickFruit:
            return "PickFruit";
        case AnimTypeToPlay::PickUp_1:
            return "PickUp_1";
        case AnimTypeToPlay::none:
        case AnimTypeToPlay::Talking:
            break;
    }
    return nullptr;
}

}  // namespace

void CustomCharacterController::Awake() {
    instance = this;
}

void CustomCharacterController::CallForPickUp() {}

void CustomCharacterController::PlayAnimation(bool val, AnimTypeToPlay animType) {
    const char* parameter = ParameterOf(animType);
    if (parameter == nullptr) return;
    if (auto* animator = gameObject().GetComponentInChildren<Animator>(true))
        animator->SetBool(parameter, val);
    if (animType != AnimTypeToPlay::Carry || !haveObjectinHand) return;
    if (GameObject* held = objectInHand.Get()) held->SetActive(val);
}

void CustomCharacterController::CheckForNextTask() {
    GameManager* gm = GameManager::instance.Get();
    if (gm == nullptr) return;
    LevelController* level = gm->currentLevelController.Get();
    if (level != nullptr && level->isTaskBasedLevel)
        level->CheckForObjectives();
    else
        Invoke("CallForLevelComplete", 2);
}

void CustomCharacterController::CallForLevelComplete() {
    if (GameManager* gm = GameManager::instance.Get()) gm->CheckForLevelComplete();
}

void CustomCharacterController::Register(Registry& r) {
    r.Enum<AnimTypeToPlay>("AnimTypeToPlay", {{"none", AnimTypeToPlay::none},
                                              {"TaskUp", AnimTypeToPlay::TaskUp},
                                              {"TaskDown", AnimTypeToPlay::TaskDown},
                                              {"Carry", AnimTypeToPlay::Carry},
                                              {"Talking", AnimTypeToPlay::Talking},
                                              {"PickFruit", AnimTypeToPlay::PickFruit},
                                              {"PickUp_1", AnimTypeToPlay::PickUp_1}});
    r.Class<CustomCharacterController>("CustomCharacterController")
        .Base<Behaviour>()
        .Field("haveObjectinHand", &CustomCharacterController::haveObjectinHand)
        .Field("objectInHand", &CustomCharacterController::objectInHand)
        .Method("CallForPickUp", &CustomCharacterController::CallForPickUp)
        .Method("CheckForNextTask", &CustomCharacterController::CheckForNextTask)
        .Method("CallForLevelComplete", &CustomCharacterController::CallForLevelComplete);
    r.Static(instance);
}
