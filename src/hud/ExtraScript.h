#pragma once
// A small helper of the combat maps and menus: spins a wheel object, puts a fresh health
// pickup at a random spawner every 20 s (replacing the one lying there), and fills the image
// on its own object step by step up to a target.

#include <vector>

#include "platform/Assets.h"
#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

class Registry;

class ExtraScript : public Behaviour {
public:
    Ref<GameObject> wheelObject;
    float speed = 5;  // degrees per second
    bool canRotate = false;
    bool canSpawnHealth = false;
    std::vector<Ref<Transform>> HealthSpawners;
    Asset<Template> healthPrefab;

    void Start() override;
    void Update() override;

    void ResetFillerImage();
    // Fills the image on this object by 0.01 a step up to `amount` (0..1), then stops every
    // routine of this behaviour.
    void StartFillingImg(float amount);
    Routine StartFilling(float amount);
    Routine SpawnHealth();

    static void Register(Registry& r);

private:
    Ref<GameObject> currentObject;
};
