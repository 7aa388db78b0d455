/*
 * Blinks the food box through a repeating call that flips its renderer.
 */
#include "tasks/FoodItem.h"

#include "platform/Registry.h"
#include "platform/Rendering.h"

void FoodItem::Start() {
    InvokeRepeating("blinking", 0.5f, 0.5f);
}

// Only the renderer is switched, so the box object stays active. Two flips make a full cycle of
// one second; a missing box or renderer is skipped.
void FoodItem::blinking() {
    GameObject* box = FoodBox.Get();
    if (auto* mesh = box != nullptr ? box->GetComponent<MeshRenderer>() : nullptr)
        mesh->SetEnabled(!mesh->enabled());
}

void FoodItem::Register(Registry& r) {
    r.Class<FoodItem>("FoodItem")
        .Base<Behaviour>()
        .Field("FoodBox", &FoodItem::FoodBox)
        .Field("WrongItem", &FoodItem::WrongItem)
        .Field("ItemName", &FoodItem::ItemName)
        .Field("ItemPrice", &FoodItem::ItemPrice)
        .Method("blinking", &FoodItem::blinking);
    r.Static(CollectedItem);
}
