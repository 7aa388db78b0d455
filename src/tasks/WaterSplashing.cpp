/*
 * Flips a sprite on a repeating timer and turns on the tub's water whenever the component is
 * enabled. Nothing here turns the water off again.
 */
#include "tasks/WaterSplashing.h"

#include "platform/Registry.h"

void WaterSplashing::Start() {
    watersprite = GetComponent<SpriteRenderer>();
    InvokeRepeating("splashing", 0.1f, 0.1f);
}

void WaterSplashing::OnEnable() {
    if (GameObject* tub = TubWater.Get()) tub->SetActive(true);
}

// Two calls make a full cycle, so the sprite looks the same again after 0.2 s.
void WaterSplashing::splashing() {
    if (SpriteRenderer* sprite = watersprite.Get()) sprite->flipX = !sprite->flipX;
}

void WaterSplashing::Register(Registry& r) {
    r.Class<WaterSplashing>("WaterSplashing")
        .Base<Behaviour>()
        .Field("TubWater", &WaterSplashing::TubWater)
        .Method("splashing", &WaterSplashing::splashing);
}
