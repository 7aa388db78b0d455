/*
 * Copies the integer stored under key into the Text beside it on each update, and does nothing
 * without a Text.
 */
#include "menus/BalanceText.h"

#include "gameplay/GameConfiguration.h"
#include "platform/Registry.h"
#include "platform/UI.h"

void BalanceText::Update() {
    if (Text* text = GetComponent<Text>())
        text->text = std::to_string(GameConfiguration::GetIntegerKeyValue(key));
}

void BalanceText::Register(Registry& r) {
    r.Class<BalanceText>("BalanceText").Base<Behaviour>().Field("key", &BalanceText::key);
}
