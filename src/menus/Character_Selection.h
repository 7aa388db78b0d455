#pragma once
// The story mode's character showroom: characters 0 to 4, each with a detail panel
// beside its model; ownership flags "Character1" to "Character4".

#include "menus/CharacterShowroom.h"

class Character_Selection : public CharacterShowroom {
public:
    // The first showroom created.
    static inline Ref<Character_Selection> instance;
    static inline int character_no = 0;

    std::vector<Ref<GameObject>> Character_Specification;
    // Number of the last character; Previous at 0 wraps to it.
    int totalCharacters = 4;
    Ref<GameObject> PurchasePanelObj;
    Ref<GameObject> PurchaseAlertPanel;

    void Awake() override {
        if (!instance) instance = this;
    }

    static void Register(Registry& r);

protected:
    int& characterNo() override { return character_no; }
    std::string FlagKey(int n) const override;
    int PreviousWrapTarget() const override { return totalCharacters; }
    GameObject* PurchasePanel() const override { return PurchasePanelObj.Get(); }
    std::vector<Ref<GameObject>>* DetailPanels() override { return &Character_Specification; }

private:
    int shown() const { return character_no; }
};
