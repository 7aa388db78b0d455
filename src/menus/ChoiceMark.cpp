/*
 * Compares the stored integer with this tile's value every frame and switches the mark to match; a
 * mark that no longer resolves is skipped.
 */
#include "menus/ChoiceMark.h"

#include "gameplay/GameConfiguration.h"
#include "platform/Registry.h"

void ChoiceMark::Update() {
    if (GameObject* shown = mark.Get())
        shown->SetActive(GameConfiguration::GetIntegerKeyValue(key) == value);
}

void ChoiceMark::Register(Registry& r) {
    r.Class<ChoiceMark>("ChoiceMark")
        .Base<Behaviour>()
        .Field("key", &ChoiceMark::key, Required)
        .Field("value", &ChoiceMark::value)
        .Field("mark", &ChoiceMark::mark, Required);
}
