#pragma once
// An enemy's remaining health, shown as a bar above it; the bar goes when the enemy dies. The
// shooter kit calls UpdateHealthBar each time the enemy takes damage.

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/Ref.h"

class Image;
class Registry;

class EnemyHealthBar : public Behaviour {
public:
    Ref<GameObject> enemyCanvasObj;
    Ref<Image> healthBarImg;

    // Fills the bar to currenthealth / initialHealth and removes the bar's canvas at zero or
    // below. Without a positive initial health the enemy counts as having none left.
    void UpdateHealthBar(float currenthealth, float initialHealth);

    static void Register(Registry& r);
};
