#pragma once
// The zombie mode's counters: kills and headshots of this scene load, passed on to the HUD. The
// shooter kit calls UpdateEnemyCount when one of its enemies dies and ShowHeadshotOnScreen on a
// headshot. On the free-roaming map Init also puts the player at a random spawn point.

#include <vector>

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/Ref.h"

class Registry;

class ShootingManager : public Behaviour {
public:
    static inline Ref<ShootingManager> instance;

    int headshotCount = 0;
    int enemyKilled = 0;
    std::vector<Ref<Transform>> PlayerSpawnPoints;
    Ref<GameObject> playerObj;

    void Awake() override;

    // Reads the stored mode; in the zombie mode on "FreeMode" it spawns the player and reads
    // the stored weapon. Then shows the counts.
    void Init();
    void ShowEnemyNum();
    void UpdateEnemyCount();
    void ShowHeadshotOnScreen();
    void UpdateHeadshotCount();

    static void Register(Registry& r);

private:
    int modeIndex() const { return currentModeIndex; }
    int weaponIndex() const { return currentWeaponIndex; }
    int currentModeIndex = 0;
    int currentWeaponIndex = 0;
};
