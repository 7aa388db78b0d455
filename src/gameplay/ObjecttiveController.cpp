/*
 * Holds what is special to one objective: the objects it swaps, an optional change of character
 * and its enemies. Enabling the object applies the first pair of lists, and Start may schedule a
 * second pair. EnemyKilled empties the enemy's slots; once all are empty, GoTONextTask runs 3 s
 * later and asks the current player's CustomCharacterController to move on. LevelController and
 * the cutscene code read its cutscene and character settings and call ActivateNewController.
 */
#include "gameplay/ObjecttiveController.h"

#include "characters/CustomCharacterController.h"
#include "gameplay/GameManager.h"
#include "hud/UiController.h"
#include "platform/Log.h"
#include "platform/Registry.h"

void ObjecttiveController::OnEnable() {
    HideAllObjectsForThisLevel();
    ShowAllObjectsForThisLevel();
}

// Runs once, unlike OnEnable, so the delayed swap is scheduled only for the first activation.
// totalNumOfEnemies is a copy of the size at that time; completion is judged from the Enemies
// slots instead.
void ObjecttiveController::Start() {
    if (hasObjects) Invoke("Enableobjects", objectsActivationTime);
    if (hasEnemies) totalNumOfEnemies = int(Enemies.size());
}

void ObjecttiveController::HideAllObjectsForThisLevel() {
    for (const Ref<GameObject>& object : ObjectsToHideForThisLevel)
        if (object) object->SetActive(false);
}

void ObjecttiveController::ShowAllObjectsForThisLevel() {
    for (const Ref<GameObject>& object : ObjectsToShowForThisLevel)
        if (object) object->SetActive(true);
}

// Shows before it hides, the reverse of OnEnable, so an object in both of these lists ends up
// hidden.
void ObjecttiveController::Enableobjects() {
    for (const Ref<GameObject>& object : ObjectsToShow)
        if (object) object->SetActive(true);
    for (const Ref<GameObject>& object : objectsToHideForThisObjective)
        if (object) object->SetActive(false);
}

void ObjecttiveController::ShowCutSceneOfThisObjective() {
    if (GameObject* cutscene = cutSceneForThisObjective.Get()) cutscene->SetActive(true);
}

// Does nothing unless the objective asks for a switch. The routine is started by name, so the
// string must match the name given in Register.
void ObjecttiveController::ActivateNewController() {
    if (ChangerPlayerController) StartRoutine("ActivateController");
}

Routine ObjecttiveController::ActivateController() {
    if (!GameManager::instance) co_return;
    co_await WaitForSeconds(0.5);
    // Fetched again after the wait, because the manager seen before it may be gone half a second
    // later.
    if (GameManager* gm = GameManager::instance.Get())
        gm->ActivatePlayer(controllerType, characterType, spawnPosition.Get());
}

// A null argument must stop here, since it would match the slots already emptied. The loop goes on
// after a match to clear duplicates: for A, B, A, killing A empties two slots and leaves B.
// Reporting the same enemy again matches nothing and has no effect.
void ObjecttiveController::EnemyKilled(GameObject* currEnemyKilled) {
    if (currEnemyKilled == nullptr) return;
    for (Ref<GameObject>& slot : Enemies) {
        if (slot.Get() != currEnemyKilled) continue;
        slot.Reset();
        CheckForAllEnemiesKilled();
    }
}

// An unset slot counts as a dead enemy, including one left empty in the scene. With three slots,
// two empty ones do nothing and the third schedules the next task. An empty list passes the test
// too, but EnemyKilled never gets here with one, as it has no slot to match.
void ObjecttiveController::CheckForAllEnemiesKilled() {
    int empty = 0;
    for (const Ref<GameObject>& slot : Enemies)
        if (!slot) ++empty;
    // An enemy listed twice must not move play on twice: that would skip an objective.
    if (empty >= int(Enemies.size()) && !IsInvoking("GoTONextTask")) Invoke("GoTONextTask", 3);
}

void ObjecttiveController::GoTONextTask() {
    GameManager* gm = GameManager::instance.Get();
    if (gm == nullptr) return;
    // Looked up now rather than at the last kill, so a switch of character during the 3 s delay is
    // respected.
    VaroControllerManager::PlayableCharacters* player = gm->currentPlayer();
    GameObject* character = player != nullptr ? player->characterPrefab.Get() : nullptr;
    auto* hands =
        character != nullptr ? character->GetComponent<CustomCharacterController>() : nullptr;
    // Without that component the objective stays open, as the next task is reached only through it
    // here.
    if (hands == nullptr) {
        Debug::LogWarning("ObjecttiveController '" + gameObject().name() +
                          "': the current player has no CustomCharacterController to move the "
                          "objective on");
        return;
    }
    hands->CheckForNextTask();
}

// Waits for the objective panel to close, then moves the view from the player to the cutscene
// camera. While the flag is set, each round ends by starting a fresh routine, which gives one
// check about every 0.1 s. A missing UiController counts as a closed panel.
Routine ObjecttiveController::CheckObjectivePanel() {
    co_await WaitForSeconds(0.1);
    GameManager* gm = GameManager::instance.Get();
    if (gm == nullptr) co_return;
    UiController* ui = gm->uiController.Get();
    if (ui != nullptr && ui->isObjectivePanelActive) {
        StartRoutine("CheckObjectivePanel");
        co_return;
    }
    if (VaroControllerManager::PlayableCharacters* player = gm->currentPlayer())
        player->ShowCharacter(false);
    gm->ShowCineCamera(true);
    // Raising the flag again makes any later CheckObjectivePanel wait until something clears it.
    if (ui != nullptr) ui->isObjectivePanelActive = true;
    // Stops every routine of this component, so an ActivateController still in its 0.5 s wait is
    // cancelled as well.
    StopAllRoutines();
}

// The names given to Method include those passed as strings to Invoke and StartRoutine above, such
// as GoTONextTask and ActivateController; rename both together.
void ObjecttiveController::Register(Registry& r) {
    r.Class<ObjecttiveController>("ObjecttiveController")
        .Base<Behaviour>()
        .Field("ObjectsToHideForThisLevel", &ObjecttiveController::ObjectsToHideForThisLevel)
        .Field("ObjectsToShowForThisLevel", &ObjecttiveController::ObjectsToShowForThisLevel)
        .Field("ChangerPlayerController", &ObjecttiveController::ChangerPlayerController)
        .Field("controllerType", &ObjecttiveController::controllerType)
        .Field("characterType", &ObjecttiveController::characterType)
        .Field("spawnPosition", &ObjecttiveController::spawnPosition)
        .Field("cutSceneForThisObjective", &ObjecttiveController::cutSceneForThisObjective)
        .Field("hasCodePanel", &ObjecttiveController::hasCodePanel)
        .Field("CodePanel", &ObjecttiveController::CodePanel)
        .Field("hasConversation", &ObjecttiveController::hasConversation)
        .Field("hasObjects", &ObjecttiveController::hasObjects)
        .Field("objectsActivationTime", &ObjecttiveController::objectsActivationTime)
        .Field("ObjectsToShow", &ObjecttiveController::ObjectsToShow)
        .Field("objectsToHideForThisObjective",
               &ObjecttiveController::objectsToHideForThisObjective)
        .Field("hasEnemies", &ObjecttiveController::hasEnemies)
        .Field("Enemies", &ObjecttiveController::Enemies)
        .Field("totalNumOfEnemies", &ObjecttiveController::totalNumOfEnemies)
        .Method("ActivateNewController", &ObjecttiveController::ActivateNewController)
        .Method("EnemyKilled", &ObjecttiveController::EnemyKilled)
        .Method("CheckForAllEnemiesKilled", &ObjecttiveController::CheckForAllEnemiesKilled)
        .Method("GoTONextTask", &ObjecttiveController::GoTONextTask)
        .Method("Enableobjects", &ObjecttiveController::Enableobjects)
        .Method("ShowCutSceneOfThisObjective", &ObjecttiveController::ShowCutSceneOfThisObjective)
        .Method("HideAllObjectsForThisLevel", &ObjecttiveController::HideAllObjectsForThisLevel)
        .Method("ShowAllObjectsForThisLevel", &ObjecttiveController::ShowAllObjectsForThisLevel)
        .Method("ActivateController", &ObjecttiveController::ActivateController)
        .Method("CheckObjectivePanel", &ObjecttiveController::CheckObjectivePanel);
}
