/*
 * Counts kills and headshots and pushes each new total to the UiController, if there is one. The
 * totals live here and the HUD only receives them, so a HUD that appears late is brought up to
 * date by ShowEnemyNum. Init prepares the round from the stored choices: it reads the mode, may
 * move the player and read the weapon, and ends by showing the counts.
 */
#include "hud/ShootingManager.h"

#include <random>

#include "gameplay/GameManager.h"
#include "hud/UiController.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Registry.h"
#include "platform/SceneManager.h"

void ShootingManager::Awake() {
    instance = this;
}

void ShootingManager::Init() {
    currentModeIndex = PlayerPrefs::GetInt("SelectedMode");
    // Both conditions must hold: another mode, or mode 0 in another scene, skips the spawn and
    // leaves currentWeaponIndex as it was.
    if (currentModeIndex == 0 && SceneManager::GetActiveSceneName() == "FreeMode") {
        GameObject* player = playerObj.Get();
        // Only an empty spawn list is reported below; a missing GameManager or player leaves the
        // player in place without a message.
        if (GameManager::instance && player != nullptr && !PlayerSpawnPoints.empty()) {
            static std::minstd_rand pick{std::random_device{}()};
            // The upper bound is inclusive: with 4 points the index runs from 0 to 3.
            std::uniform_int_distribution<size_t> any(0, PlayerSpawnPoints.size() - 1);
            // Only the position is taken over, so the player keeps its rotation. An empty slot
            // means no move.
            if (Transform* spawn = PlayerSpawnPoints[any(pick)].Get())
                player->transform().SetPosition(spawn->position());
        } else if (PlayerSpawnPoints.empty()) {
            Debug::LogWarning("ShootingManager '" + gameObject().name() +
                              "': PlayerSpawnPoints is empty; the player stays where it is");
        }
        // Read whether or not the player could be placed.
        currentWeaponIndex = PlayerPrefs::GetInt("SelectedItem");
    }
    ShowEnemyNum();
}

void ShootingManager::ShowEnemyNum() {
    UiController* ui = UiController::instance.Get();
    if (ui == nullptr) return;
    ui->EnemyCountUpdate(enemyKilled);
    ui->HeadshotCountUpdate(headshotCount);
}

// Kills and headshots are counted apart: this leaves headshotCount alone, and ShowHeadshotOnScreen
// does not add a kill.
void ShootingManager::UpdateEnemyCount() {
    ++enemyKilled;
    ShowEnemyNum();
}

// The total is raised first, so it is already on the HUD when the headshot text appears.
void ShootingManager::ShowHeadshotOnScreen() {
    UpdateHeadshotCount();
    if (UiController* ui = UiController::instance.Get()) ui->ShowHeadshotTxt();
}

// Counts even without a UiController; the total is then shown by the next update that finds one.
void ShootingManager::UpdateHeadshotCount() {
    ++headshotCount;
    if (UiController* ui = UiController::instance.Get()) ui->HeadshotCountUpdate(headshotCount);
}

void ShootingManager::Register(Registry& r) {
    // The two indexes are registered through getters as read-only, so Init stays the place that
    // sets them.
    r.Class<ShootingManager>("ShootingManager")
        .Base<Behaviour>()
        .Field("headshotCount", &ShootingManager::headshotCount)
        .Field("enemyKilled", &ShootingManager::enemyKilled)
        .ReadOnly("currentModeIndex", &ShootingManager::modeIndex)
        .ReadOnly("currentWeaponIndex", &ShootingManager::weaponIndex)
        .Field("PlayerSpawnPoints", &ShootingManager::PlayerSpawnPoints)
        .Field("playerObj", &ShootingManager::playerObj)
        .Method("Init", &ShootingManager::Init)
        .Method("ShowEnemyNum", &ShootingManager::ShowEnemyNum)
        .Method("UpdateEnemyCount", &ShootingManager::UpdateEnemyCount)
        .Method("ShowHeadshotOnScreen", &ShootingManager::ShowHeadshotOnScreen)
        .Method("UpdateHeadshotCount", &ShootingManager::UpdateHeadshotCount);
    r.Static(ShootingManager::instance);
}
