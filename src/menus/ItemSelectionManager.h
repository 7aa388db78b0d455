#pragma once
// The weapon showroom of the zombie mode: one item on show at a time with its name and stat
// bars, bought with coins, gold and gems at once (all three prices must be covered), and
// selected for play. Ownership is stored under each item's name; the choice under
// "SelectedItem".

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Button;
class Image;
class Registry;
class Text;

struct ItemStats {
    std::string statName;
    float statValue = 0;  // 0..100
    Ref<Text> statHeadingTxt;
    Ref<Image> statFillerImage;

    void Init();
    void SetHeadingTxt();
    // Empties the bar and fills it up to statValue / 100 through the bar's ExtraScript, a
    // hundredth at a time.
    void SetImageFill();
};

struct PriceAttributes {
    int coinsValue = 0;
    int goldValue = 0;
    int gemsValue = 0;
};

struct ItemAttributes {
    std::string itemName;
    int itemIndex = 0;
    Ref<GameObject> itemObject;
    std::vector<ItemStats> itemsstats;
    PriceAttributes itemPrice;

    void Init();
};

class ItemSelectionManager : public Behaviour {
public:
    static inline Ref<ItemSelectionManager> instance;

    Ref<Text> coinsTxt;
    Ref<Button> nextItemBtn, prevItemBtn, selectBtn, purchaseBtn, backBtn;
    Ref<Text> itemPriceText;
    int selectedItemNum = 0;
    Ref<GameObject> SorryPanel;
    Ref<Button> closeSorryPanelBtn;
    Ref<GameObject> itemViewCamera;
    Ref<Text> itemNameTxt;
    std::vector<ItemAttributes> itemsList;
    // The zombie mode's level list, opened by Select in place of the loading screen when set.
    Ref<GameObject> levelSelectionPanel;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    void InitItem();
    void OnNextItemClick();
    void OnPrevItemClick();
    void OnPurchaseBtnClick();
    void OnSelectBtnClick();
    void OnBackBtnCLick();
    void ShowSorryPanel();
    void CloseSorryPanel();
    void playBtnSound();

    static void Register(Registry& r);

private:
    int shown() const { return counter; }
    // The item on show, or nullptr when the list is empty.
    ItemAttributes* Current();

    int counter = 0;
};
