/*
 * Supplies the story showroom's flag keys and registers its fields on top of those of
 * CharacterShowroom.
 */
#include "menus/Character_Selection.h"

#include "platform/Registry.h"

std::string Character_Selection::FlagKey(int n) const {
    // Number 3 gives "Character3"; 0 and numbers outside 1 to 4 give an empty string, which
    // HasFlag takes as having no flag.
    return n >= 1 && n <= 4 ? "Character" + std::to_string(n) : std::string();
}

void Character_Selection::Register(Registry& r) {
    r.Class<Character_Selection>("Character_Selection")
        .Base<CharacterShowroom>()
        .Field("Character_Specification", &Character_Selection::Character_Specification)
        .Field("totalCharacters", &Character_Selection::totalCharacters)
        .Field("PurchasePanel", &Character_Selection::PurchasePanelObj)
        .Field("PurchaseAlertPanel", &Character_Selection::PurchaseAlertPanel)
        .ReadOnly("character_no", &Character_Selection::shown);
    r.Static(instance);
    r.Static(character_no);
}
