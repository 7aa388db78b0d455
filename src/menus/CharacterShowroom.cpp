/*
 * Steps a current character number through the models and keeps the lock, price and buttons in
 * line with it. Browsing, selecting and buying all go through characterNo(), a reference supplied
 * by the derived class, so assigning to it writes that class's own storage. Steps inside the list
 * run as routines with a short wait, while a wrap at either end happens at once. CharacterCheck
 * then reads the stored flag and chooses between the owned and the locked display. OnClickBuy
 * changes the stored coins and flag, which later checks read back.
 */
#include "menus/CharacterShowroom.h"

#include "gameplay/GameConfiguration.h"
#include "platform/Audio.h"
#include "platform/Registry.h"
#include "platform/UI.h"

namespace {
constexpr double kStepWait = 0.001;

}  // namespace

std::string CharacterShowroom::FormatPrice(int price) {
    if (price == 0) return "";
    std::string digits = std::to_string(price < 0 ? -price : price);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits still to come are a multiple of three: 12500 has five
        // digits, so at i = 2 three remain and the result is "12,500". The i > 0 test keeps 125000
        // from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return price < 0 ? "-" + out : out;
}

void CharacterShowroom::OnEnable() {
    SetActive(CharactersPrefebs, true);
}

void CharacterShowroom::Start() {
    SetActive(CharactersPrefebs, true);
    Show(characterNo(), true);
}

void CharacterShowroom::OnDisable() {
    SetActive(CharactersPrefebs, false);
}

// Model and panel are range-checked separately, so a number with a model but no detail panel still
// switches its model, and a number outside both lists does nothing.
void CharacterShowroom::Show(int n, bool value) {
    if (n >= 0 && n < int(Character_Model.size())) SetActive(Character_Model[n], value);
    if (auto* panels = DetailPanels(); panels != nullptr && n >= 0 && n < int(panels->size()))
        SetActive((*panels)[n], value);
}

// A character without a flag key also reads as 0, so callers that must tell it from a locked one
// ask HasFlag first.
int CharacterShowroom::Flag(int n) const {
    return HasFlag(n) ? GameConfiguration::GetIntegerKeyValue(FlagKey(n)) : 0;
}

void CharacterShowroom::ShowOwned(bool clearPrice) {
    SetActive(BuyBtn, false);
    SetActive(Selectbtn, true);
    SetActive(LockImage, false);
    if (clearPrice)
        if (Text* price = CashRequired.Get()) price->text = "";
}

// A number past the end of Price still gets the lock and the Buy button, but the label keeps its
// text; OnClickBuy refuses such a number.
void CharacterShowroom::ShowLocked(int n) {
    SetActive(BuyBtn, true);
    SetActive(Selectbtn, false);
    SetActive(LockImage, true);
    if (n >= 0 && n < int(Price.size()))
        if (Text* price = CashRequired.Get()) price->text = FormatPrice(Price[n]);
}

void CharacterShowroom::PlayClick() {
    if (AudioSource* click = clickSound.Get()) click->Play();
}

void CharacterShowroom::ClosePurchasePanel() {
    if (GameObject* panel = PurchasePanel(); panel != nullptr && panel->activeInHierarchy())
        panel->SetActive(false);
}

void CharacterShowroom::NextModleBtn() {
    ClosePurchasePanel();
    // The cast to int matters for an empty list: the bound becomes -1 and the wrap branch runs,
    // where an unsigned size would turn into a huge number.
    if (characterNo() < int(Character_Model.size()) - 1) {
        StartRoutine("NextCharacter");
    } else {
        // Hides the whole list, not just the current model, so that one model is left on show
        // whatever was visible before.
        for (int n = 0; n < int(Character_Model.size()); ++n) Show(n, false);
        Show(0, true);
        characterNo() = 0;
        ShowOwned(true);
        CharacterCheck();
    }
    PlayClick();
}

Routine CharacterShowroom::NextCharacter() {
    co_await WaitForSeconds(kStepWait);
    Show(characterNo(), false);
    ++characterNo();
    Show(characterNo(), true);
    CharacterCheck();
}

void CharacterShowroom::PreviousModleBtn() {
    ClosePurchasePanel();
    if (characterNo() <= 0) {
        for (int n = 0; n < int(Character_Model.size()); ++n) Show(n, false);
        // The target comes from the derived class, not from the length of Character_Model; Show
        // ignores it if it lies past the list.
        const int target = PreviousWrapTarget();
        Show(target, true);
        characterNo() = target;
        CharacterCheck();
    } else {
        StartRoutine("PreviousCharacter");
    }
    PlayClick();
}

Routine CharacterShowroom::PreviousCharacter() {
    Show(characterNo(), false);
    // Here the old model disappears before the wait; in NextCharacter it stays visible until the
    // wait is over.
    co_await WaitForSeconds(kStepWait);
    --characterNo();
    Show(characterNo(), true);
    CharacterCheck();
    // CharacterCheck leaves the price text alone for an owned character, so arriving at 0 needs
    // this extra call to empty it.
    if (characterNo() == 0) ShowOwned(true);
}

void CharacterShowroom::CharacterCheck() {
    const int n = characterNo();
    // Number 0 counts as owned before any flag is looked at. For the others only a stored 1 means
    // owned; any other value shows the lock and the price.
    if (n == 0 || (HasFlag(n) && Flag(n) == 1)) {
        ShowOwned(false);
    } else if (HasFlag(n)) {
        ShowLocked(n);
    } else {
        // A number without a flag: locked, the price left as it was.
        SetActive(BuyBtn, true);
        SetActive(Selectbtn, false);
        SetActive(LockImage, true);
    }
}

void CharacterShowroom::Characters_Selected() {
    SetActive(CharactersPrefebs, true);
    const int n = characterNo();
    // Character 0 may have no flag key; it then fails HasFlag and gets the owned display.
    if (HasFlag(n) && Flag(n) == 0)
        ShowLocked(n);
    else
        ShowOwned(true);
}

// Switches detail panels and buttons only; the models stay as they are.
void CharacterShowroom::Select_Character(int Character) {
    characterNo() = Character;
    if (auto* panels = DetailPanels())
        for (const Ref<GameObject>& panel : *panels) SetActive(panel, false);
    if (HasFlag(Character) && Flag(Character) == 0) {
        ShowLocked(Character);
    } else if (Character == 0 || HasFlag(Character)) {
        ShowOwned(true);
    } else {
        // A number other than 0 without a flag ends here: it is stored and the panels are hidden,
        // but the buttons keep their state.
        return;
    }
    if (auto* panels = DetailPanels(); panels != nullptr && Character < int(panels->size()))
        SetActive((*panels)[Character], true);
}

void CharacterShowroom::OnClickSelect() {
    gameObject().SetActive(false);
    SetActive(levelSelectionPanel, true);
    PlayClick();
}

void CharacterShowroom::OnClickBuy() {
    const int n = characterNo();
    // An owned character, one without a flag and one without a price are all turned away before
    // the coins are read, so nobody pays twice for the same character.
    if (!HasFlag(n) || Flag(n) == 1 || n >= int(Price.size())) return;
    const std::string& coins = GameConfiguration::CoinsKey;
    const int balance = GameConfiguration::GetIntegerKeyValue(coins);
    // With 300 coins and a price of 500 the video panel opens and nothing is stored. A balance
    // equal to the price is enough and leaves 0.
    if (balance < Price[n]) {
        SetActive(WatchVideopanel, true);
        return;
    }
    GameConfiguration::SetIntegerKeyValue(coins, balance - Price[n]);
    GameConfiguration::SetIntegerKeyValue(FlagKey(n), 1);
    ShowOwned(true);
    if (GameObject* panel = PurchasePanel()) panel->SetActive(true);
    PlayClick();
}

// NextCharacter and PreviousCharacter are listed under the same strings that the buttons pass to
// StartRoutine; change both together.
void CharacterShowroom::Register(Registry& r) {
    r.Class<CharacterShowroom>("CharacterShowroom")
        .Base<Behaviour>()
        .Field("CharactersPrefebs", &CharacterShowroom::CharactersPrefebs)
        .Field("Character_Model", &CharacterShowroom::Character_Model)
        .Field("Price", &CharacterShowroom::Price)
        .Field("Selectbtn", &CharacterShowroom::Selectbtn)
        .Field("BuyBtn", &CharacterShowroom::BuyBtn)
        .Field("LockImage", &CharacterShowroom::LockImage)
        .Field("WatchVideopanel", &CharacterShowroom::WatchVideopanel)
        .Field("cash", &CharacterShowroom::cash)
        .Field("CashRequired", &CharacterShowroom::CashRequired)
        .Field("levelSelectionPanel", &CharacterShowroom::levelSelectionPanel)
        .Field("clickSound", &CharacterShowroom::clickSound)
        .Method("NextModleBtn", &CharacterShowroom::NextModleBtn)
        .Method("PreviousModleBtn", &CharacterShowroom::PreviousModleBtn)
        .Method("NextCharacter", &CharacterShowroom::NextCharacter)
        .Method("PreviousCharacter", &CharacterShowroom::PreviousCharacter)
        .Method("CharacterCheck", &CharacterShowroom::CharacterCheck)
        .Method("Characters_Selected", &CharacterShowroom::Characters_Selected)
        .Method("Select_Character", &CharacterShowroom::Select_Character)
        .Method("OnClickSelect", &CharacterShowroom::OnClickSelect)
        .Method("OnClickBuy", &CharacterShowroom::OnClickBuy)
        .Method("OnClickYes", &CharacterShowroom::OnClickYes)
        .Method("textoff", &CharacterShowroom::textoff);
}
