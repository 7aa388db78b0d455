#pragma once
// One objective of a level: the objects it hides and shows, objects revealed after a delay, a
// switch of player character, and for combat objectives the enemies that must all die before
// play moves on. It also holds what other behaviours read of the objective: its cutscene, its
// keypad panel and whether it contains a conversation.

#include <vector>

#include "characters/VaroControllerManager.h"
#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

class Registry;

class ObjecttiveController : public Behaviour {
public:
    std::vector<Ref<GameObject>> ObjectsToHideForThisLevel;
    std::vector<Ref<GameObject>> ObjectsToShowForThisLevel;
    bool ChangerPlayerController = false;
    VaroControllerManager::ControllerType controllerType =
        VaroControllerManager::ControllerType::none;
    VaroControllerManager::CharacterType characterType = VaroControllerManager::CharacterType::none;
    Ref<Transform> spawnPosition;
    Ref<GameObject> cutSceneForThisObjective;
    bool hasCodePanel = false;
    Ref<GameObject> CodePanel;
    bool hasConversation = false;
    bool hasObjects = false;
    float objectsActivationTime = 1;
    std::vector<Ref<GameObject>> ObjectsToShow;
    std::vector<Ref<GameObject>> objectsToHideForThisObjective;
    bool hasEnemies = false;
    // A slot is cleared when its enemy's death is reported.
    std::vector<Ref<GameObject>> Enemies;
    int totalNumOfEnemies = 0;

    void OnEnable() override;
    void Start() override;

    // 0.5 s later the objective's character becomes the player; nothing unless this
    // objective switches the character.
    void ActivateNewController();
    void EnemyKilled(GameObject* currEnemyKilled);
    // Once every slot is empty (reported, never set or destroyed), moves on 3 s later.
    void CheckForAllEnemiesKilled();
    void GoTONextTask();
    void Enableobjects();
    void ShowCutSceneOfThisObjective();
    void HideAllObjectsForThisLevel();
    void ShowAllObjectsForThisLevel();
    Routine ActivateController();
    // Waits for the objective panel to close, then hands the view to the camera brain.
    Routine CheckObjectivePanel();

    static void Register(Registry& r);
};
