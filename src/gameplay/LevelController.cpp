/*
 * Prepares a level's objects and leads the player through its objectives one at a time.
 * currentObjective is the shared state: Init sets it to 0, EnableNextObject starts the objective
 * it points at, and ObjectiveComplete moves it on until it passes the end of the list. At that
 * point GameManager is told that the level is over. GameManager also supplies the player, the HUD
 * and the start of play, while its task reports come back through CheckForObjectives.
 */
#include "gameplay/LevelController.h"

#include <string>

#include "gameplay/GameManager.h"
#include "gameplay/ObjecttiveController.h"
#include "hud/UiController.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Registry.h"

// The controller that woke last holds this reference; GameManager uses its own
// currentLevelController instead.
void LevelController::Awake() {
    instance = this;
}

// Hiding comes first, so an object in both lists ends up shown.
void LevelController::OnEnable() {
    HideAllObjectsForThisLevel();
    ShowAllObjectsForThisLevel();
}

void LevelController::HideAllObjectsForThisLevel() {
    for (const Ref<GameObject>& object : ObjectsToHideForThisLevel)
        if (object) object->SetActive(false);
}

void LevelController::ShowAllObjectsForThisLevel() {
    for (const Ref<GameObject>& object : ObjectsToShowForThisLevel)
        if (object) object->SetActive(true);
}

// The first objective starts before the player is activated. Without a cutscene that works because
// StartGamePlay shows the player 0.5 s later, when ActivatePlayer has already chosen one.
void LevelController::Init() {
    if (isTaskBasedLevel) {
        currentObjective = 0;
        DisableAllObjectives();
        EnableNextObject();
    }
    GameManager* gm = GameManager::instance.Get();
    if (gm == nullptr) return;
    gm->ActivatePlayer(startingControllerType, startingCharacterType, playerSpawnPos.Get());
    // A level without objectives is played from here on: its controls show, as an objective's
    // do when it starts, or the player would have nothing to drive it by on a touch screen.
    if (!isTaskBasedLevel)
        if (UiController* ui = gm->uiController.Get())
            if (GameObject* controls = ui->PlayerControlsObj.Get()) controls->SetActive(true);
}

void LevelController::DisableAllObjectives() {
    for (const Ref<GameObject>& objective : objectivesForThisLevel)
        if (objective) objective->SetActive(false);
}

// Starts the objective at currentObjective itself; the caller has already moved the index. With
// three objectives, index 3 completes the level, and an empty list completes it at once.
void LevelController::EnableNextObject() {
    GameManager* gm = GameManager::instance.Get();
    if (currentObjective >= int(objectivesForThisLevel.size())) {
        if (gm != nullptr) gm->CheckForLevelComplete();
        return;
    }
    GameObject* objective = objectivesForThisLevel[currentObjective].Get();
    if (objective == nullptr) {
        Debug::LogError("LevelController '" + gameObject().name() + "': objective " +
                        std::to_string(currentObjective) +
                        " of objectivesForThisLevel is not set; the level cannot go on");
        // Cleared so that the reference does not keep naming the previous objective. The index
        // stays put: the missing entry is not skipped.
        currentObjectiveController.Reset();
        return;
    }
    ObjecttiveController* controller = objective->GetComponent<ObjecttiveController>();
    currentObjectiveController = controller;
    GameObject* cutscene =
        controller != nullptr ? controller->cutSceneForThisObjective.Get() : nullptr;

    if (cutscene == nullptr) {
        ShowEachObjectiveText();
        objective->SetActive(true);
        UiController* ui = gm != nullptr ? gm->uiController.Get() : nullptr;
        GameObject* controls = ui != nullptr ? ui->PlayerControlsObj.Get() : nullptr;
        if (controls != nullptr && !controls->activeSelf()) controls->SetActive(true);
        // ActivateNewController takes over from here, so StartGamePlay is left out on this path.
        // An objective without a controller component takes the ordinary path below.
        if (controller != nullptr && controller->ChangerPlayerController) {
            controller->ActivateNewController();
            return;
        }
        if (gm != nullptr) gm->StartGamePlay(nullptr);
        return;
    }

    // With a cutscene, the text, the controls and StartGamePlay are not triggered here; the
    // objective is merely active while the scene runs.
    objective->SetActive(true);
    cutscene->SetActive(true);
    // The player may be walked by the cutscene, so physics must not hold it in place.
    VaroControllerManager::PlayableCharacters* player =
        gm != nullptr ? gm->currentPlayer() : nullptr;
    if (GameObject* character = player != nullptr ? player->characterPrefab.Get() : nullptr)
        if (auto* body = character->GetComponent<Rigidbody>()) body->isKinematic = false;
}

// The panel counts as active at once though it appears 0.5 s later, so code that checks the flag
// already sees it during the gap.
void LevelController::ShowEachObjectiveText() {
    if (GameManager* gm = GameManager::instance.Get())
        if (UiController* ui = gm->uiController.Get()) ui->isObjectivePanelActive = true;
    Invoke("ShowPanel", 0.5f);
}

void LevelController::ShowPanel() {
    // The text is looked up when the delay ends, so it belongs to the objective current at that
    // moment.
    if (UiController* ui = UiController::instance.Get()) ui->ShowObjectivePanel(LoadDescription());
}

// Texts pair with objectives by position: ObjectivesDescription[2] belongs to
// objectivesForThisLevel[2]. A missing text gives an empty string and a warning, and the level
// goes on.
std::string LevelController::LoadDescription() const {
    if (currentObjective < 0 || currentObjective >= int(ObjectivesDescription.size())) {
        Debug::LogWarning("LevelController '" + gameObject().name() +
                          "': ObjectivesDescription has no text for objective " +
                          std::to_string(currentObjective));
        return {};
    }
    return ObjectivesDescription[currentObjective];
}

// With three objectives the third call moves the index from 2 to 3 and ends the level. A fourth
// finds 3 < 3 false, so the level is not completed twice.
void LevelController::ObjectiveComplete() {
    DisableAllObjectives();
    if (currentObjective < int(objectivesForThisLevel.size())) {
        ++currentObjective;
        EnableNextObject();
    }
}

// The flag is tested here as well as in GameManager, because this method is registered and can be
// called without going through it.
void LevelController::CheckForObjectives() {
    if (isTaskBasedLevel) ObjectiveComplete();
}

// LoadDescription is registered as a read-only value, so reading it runs the lookup and may log
// its warning.
void LevelController::Register(Registry& r) {
    r.Class<LevelController>("LevelController")
        .Base<Behaviour>()
        .Field("startingControllerType", &LevelController::startingControllerType)
        .Field("startingCharacterType", &LevelController::startingCharacterType)
        .Field("ObjectsToHideForThisLevel", &LevelController::ObjectsToHideForThisLevel)
        .Field("ObjectsToShowForThisLevel", &LevelController::ObjectsToShowForThisLevel)
        .Field("objectString", &LevelController::objectString)
        .Field("LevelCompleteCutScene", &LevelController::LevelCompleteCutScene)
        .Field("playerSpawnPos", &LevelController::playerSpawnPos)
        .Field("playerInitialLook", &LevelController::playerInitialLook)
        .Field("IntroCutSceneObj", &LevelController::IntroCutSceneObj)
        .Field("objectivesForThisLevel", &LevelController::objectivesForThisLevel)
        .Field("ObjectivesDescription", &LevelController::ObjectivesDescription)
        .Field("isTaskBasedLevel", &LevelController::isTaskBasedLevel)
        .Field("currentObjective", &LevelController::currentObjective)
        .Field("currentObjectiveController", &LevelController::currentObjectiveController)
        .Field("isTimelinePlaying", &LevelController::isTimelinePlaying)
        .ReadOnly("LoadDescription", &LevelController::LoadDescription)
        .Method("Init", &LevelController::Init)
        .Method("DisableAllObjectives", &LevelController::DisableAllObjectives)
        .Method("HideAllObjectsForThisLevel", &LevelController::HideAllObjectsForThisLevel)
        .Method("ShowAllObjectsForThisLevel", &LevelController::ShowAllObjectsForThisLevel)
        .Method("EnableNextObject", &LevelController::EnableNextObject)
        .Method("ShowEachObjectiveText", &LevelController::ShowEachObjectiveText)
        .Method("ShowPanel", &LevelController::ShowPanel)
        .Method("ObjectiveComplete", &LevelController::ObjectiveComplete)
        .Method("CheckForObjectives", &LevelController::CheckForObjectives);
    r.Static(instance);
}
