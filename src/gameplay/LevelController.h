#pragma once
// One level of a gameplay scene: the objects it hides and shows, its objective text and its
// ordered objectives. In a task-based level it enables the objectives one at a time and, after
// the last, reports the level complete; task objects report progress with CheckForObjectives.

#include <string>
#include <vector>

#include "characters/VaroControllerManager.h"
#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/Ref.h"

class ObjecttiveController;
class Registry;

class LevelController : public Behaviour {
public:
    // Set when the level object is first activated: in practice the active level's.
    static inline Ref<LevelController> instance;

    VaroControllerManager::ControllerType startingControllerType =
        VaroControllerManager::ControllerType::none;
    VaroControllerManager::CharacterType startingCharacterType =
        VaroControllerManager::CharacterType::none;
    std::vector<Ref<GameObject>> ObjectsToHideForThisLevel;
    std::vector<Ref<GameObject>> ObjectsToShowForThisLevel;
    std::string objectString;
    Ref<GameObject> LevelCompleteCutScene;
    Ref<Transform> playerSpawnPos;
    Ref<Transform> playerInitialLook;
    Ref<GameObject> IntroCutSceneObj;
    std::vector<Ref<GameObject>> objectivesForThisLevel;
    // The text of objective i is entry i.
    std::vector<std::string> ObjectivesDescription;
    bool isTaskBasedLevel = false;
    // Equals the objective count once every objective is done.
    int currentObjective = 0;
    Ref<ObjecttiveController> currentObjectiveController;
    bool isTimelinePlaying = false;

    void Awake() override;
    void OnEnable() override;

    // Enables the first objective (task-based levels), then activates the starting character.
    void Init();
    void DisableAllObjectives();
    void HideAllObjectsForThisLevel();
    void ShowAllObjectsForThisLevel();
    void EnableNextObject();
    // Marks the objective panel as coming at once and opens it 0.5 s later.
    void ShowEachObjectiveText();
    void ShowPanel();
    // The current objective's text; empty (with a warning) when there is none.
    std::string LoadDescription() const;
    void ObjectiveComplete();
    // Nothing in a level that is not task based.
    void CheckForObjectives();

    static void Register(Registry& r);
};
