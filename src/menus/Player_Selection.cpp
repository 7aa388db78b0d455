/*
 * Adds a back button and a record of the chosen character to the shared showroom, which does the
 * browsing and selecting through the overrides in the header. The shown index is static, so it
 * outlives any one panel.
 */
#include "menus/Player_Selection.h"

#include "platform/Registry.h"
#include "platform/UI.h"

void Player_Selection::Start() {
    CharacterShowroom::Start();
    if (Button* back = backBtn.Get())
        back->onClick.AddListener([self = Ref<Player_Selection>(this)] {
            if (Player_Selection* p = self.Get()) p->OnClickBacktoMain();
        });
}

// The flag is set before the inherited OnClickSelect runs: character_no 0 gives true, 1 gives
// false.
void Player_Selection::OnClickSelectPlayer() {
    Boy_Selected = character_no == 0;
    OnClickSelect();
}

void Player_Selection::OnClickBacktoMain() {
    if (GameObject* main = MainPanel.Get()) main->SetActive(true);
    gameObject().SetActive(false);
    PlayClick();
}

void Player_Selection::Register(Registry& r) {
    r.Class<Player_Selection>("Player_Selection")
        .Base<CharacterShowroom>()
        .Field("PurchasedSuccessfulPanel", &Player_Selection::PurchasedSuccessfulPanel)
        .Field("AskingPanel", &Player_Selection::AskingPanel)
        .Field("backBtn", &Player_Selection::backBtn)
        .Field("MainPanel", &Player_Selection::MainPanel)
        .ReadOnly("character_no", &Player_Selection::shown)
        .ReadOnly("Boy_Selected", &Player_Selection::boySelected)
        .Method("OnClickSelect", &Player_Selection::OnClickSelectPlayer)
        .Method("OnClickBacktoMain", &Player_Selection::OnClickBacktoMain);
    r.Static(instance);
    r.Static(character_no);
    r.Static(Boy_Selected);
}
