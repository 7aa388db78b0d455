#pragma once
// The two-character showroom: character 1 is owned when "PizzaGirl" is 1; Previous at 0 shows
// character 1; a back button returns to the main panel.

#include "menus/CharacterShowroom.h"

class Button;

class Player_Selection : public CharacterShowroom {
public:
    static inline Ref<Player_Selection> instance;
    static inline int character_no = 0;
    // Whether character 0 was on show at the last Select.
    static inline bool Boy_Selected = false;

    Ref<GameObject> PurchasedSuccessfulPanel;
    Ref<GameObject> AskingPanel;
    Ref<Button> backBtn;
    Ref<GameObject> MainPanel;

    void Awake() override {
        if (!instance) instance = this;
    }
    void Start() override;

    void OnClickSelectPlayer();
    void OnClickBacktoMain();

    static void Register(Registry& r);

protected:
    int& characterNo() override { return character_no; }
    std::string FlagKey(int n) const override { return n == 1 ? "PizzaGirl" : std::string(); }
    int PreviousWrapTarget() const override { return 1; }
    GameObject* PurchasePanel() const override { return PurchasedSuccessfulPanel.Get(); }

private:
    int shown() const { return character_no; }
    bool boySelected() const { return Boy_Selected; }
};
