#pragma once
// What the two character showrooms share: one model on show at a time, Next and Previous with
// their short wait, the owned or locked display (lock, price, Buy or Select), and buying a
// locked character with coins. Character 0 is always owned; the others when their stored flag
// is 1. The twins differ in their flags, their wrap targets and their detail panels.

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"

class AudioSource;
class Registry;
class Text;

class CharacterShowroom : public Behaviour {
public:
    Ref<GameObject> CharactersPrefebs;
    std::vector<Ref<GameObject>> Character_Model;
    std::vector<int> Price;
    Ref<GameObject> Selectbtn, BuyBtn;
    Ref<GameObject> LockImage;
    Ref<GameObject> WatchVideopanel;
    Ref<Text> cash;
    Ref<Text> CashRequired;
    Ref<GameObject> levelSelectionPanel;
    Ref<AudioSource> clickSound;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void NextModleBtn();
    void PreviousModleBtn();
    Routine NextCharacter();
    Routine PreviousCharacter();
    void CharacterCheck();
    void Characters_Selected();
    void Select_Character(int Character);
    void OnClickSelect();
    // Buys the character on show when the coins cover its price.
    void OnClickBuy();
    void OnClickYes() {}
    void textoff() {}

    // "#,###": thousands grouped by commas, nothing at all for 0.
    static std::string FormatPrice(int price);

    static void Register(Registry& r);

protected:
    virtual int& characterNo() = 0;
    // The stored ownership flag of character n, or "" when n has none.
    virtual std::string FlagKey(int n) const = 0;
    virtual int PreviousWrapTarget() const = 0;
    virtual GameObject* PurchasePanel() const = 0;
    // Detail panels beside the models; none in the twin without them.
    virtual std::vector<Ref<GameObject>>* DetailPanels() { return nullptr; }

    void ShowOwned(bool clearPrice);
    void ShowLocked(int n);
    void Show(int n, bool value);
    void PlayClick();
    int Flag(int n) const;
    bool HasFlag(int n) const { return !FlagKey(n).empty(); }

private:
    int shownCharacter() { return characterNo(); }
    void ClosePurchasePanel();
};
