/*
 * Turns a health reading into a bar fill and drops the bar's canvas once nothing is left.
 */
#include "hud/EnemyHealthBar.h"

#include "platform/Registry.h"
#include "platform/UI.h"

void EnemyHealthBar::UpdateHealthBar(float currenthealth, float initialHealth) {
    // 30 of 120 gives 0.25. An initial health of 0 gives 0 without dividing, which also removes
    // the canvas below.
    float r = initialHealth > 0 ? currenthealth / initialHealth : 0;
    if (r <= 0)
        if (GameObject* canvas = enemyCanvasObj.Get()) Object::Destroy(canvas);
    if (Image* bar = healthBarImg.Get()) bar->SetFillAmount(r);
}

void EnemyHealthBar::Register(Registry& r) {
    r.Class<EnemyHealthBar>("EnemyHealthBar")
        .Base<Behaviour>()
        .Field("enemyCanvasObj", &EnemyHealthBar::enemyCanvasObj)
        .Field("healthBarImg", &EnemyHealthBar::healthBarImg)
        .Method("UpdateHealthBar", &EnemyHealthBar::UpdateHealthBar);
}
