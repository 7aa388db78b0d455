/*
 * Runs the item showroom, where one counter picks the item on show and the stored integers decide
 * what the player may do with it. Start turns the stored choice into that counter, and the arrow
 * buttons move it; both then call InitItem, which redraws the screen from the store. Buying writes
 * the balances, the ownership flag and the choice, then calls InitItem again, so those writes must
 * come first. Selecting stores the choice and hands over to the level list or the loading screen.
 */
#include "menus/ItemSelectionManager.h"

#include "gameplay/GameConfiguration.h"
#include "hud/ExtraScript.h"
#include "menus/MainMenuController.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/UI.h"

namespace {

// Switches the button's whole object, so a hidden button takes up no clicks; an unset button is
// skipped.
void SetButtonActive(const Ref<Button>& button, bool value) {
    if (Button* b = button.Get()) b->gameObject().SetActive(value);
}

int Get(const std::string& key) {
    return GameConfiguration::GetIntegerKeyValue(key);
}
}  // namespace

void ItemStats::Init() {
    SetHeadingTxt();
    SetImageFill();
}

void ItemStats::SetHeadingTxt() {
    if (Text* heading = statHeadingTxt.Get()) heading->text = statName;
}

// Scales statValue from 0..100 to a fill of 0..1: a stat of 75 fills the bar to 0.75.
void ItemStats::SetImageFill() {
    Image* bar = statFillerImage.Get();
    if (bar == nullptr) return;
    ExtraScript* filler = bar->GetComponent<ExtraScript>();
    if (filler == nullptr) {
        // A bar without its filler shows the value at once.
        bar->SetFillAmount(statValue / 100);
        return;
    }
    filler->ResetFillerImage();
    filler->StartFillingImg(statValue / 100);
}

// Runs each time the item comes on show, so its bars start filling again from empty.
void ItemAttributes::Init() {
    for (ItemStats& stat : itemsstats) {
        stat.SetHeadingTxt();
        stat.SetImageFill();
    }
}

void ItemSelectionManager::Awake() {
    instance = this;
    Ref<ItemSelectionManager> self(this);
    // Listeners hold a Ref and resolve it at the click, so a click that arrives once the manager
    // is gone does nothing instead of calling through a stale pointer. Buttons the scene left
    // unset are skipped.
    auto wire = [self](const Ref<Button>& button, void (ItemSelectionManager::*handler)()) {
        if (Button* b = button.Get())
            b->onClick.AddListener([self, handler] {
                if (ItemSelectionManager* m = self.Get()) (m->*handler)();
            });
    };
    wire(nextItemBtn, &ItemSelectionManager::OnNextItemClick);
    wire(prevItemBtn, &ItemSelectionManager::OnPrevItemClick);
    wire(closeSorryPanelBtn, &ItemSelectionManager::CloseSorryPanel);
    wire(selectBtn, &ItemSelectionManager::OnSelectBtnClick);
    wire(purchaseBtn, &ItemSelectionManager::OnPurchaseBtnClick);
    wire(backBtn, &ItemSelectionManager::OnBackBtnCLick);
}

// Select and the sorry panel switch the camera off, so it has to come back on whenever the screen
// is enabled again.
void ItemSelectionManager::OnEnable() {
    SetActive(itemViewCamera, true);
}

// The stored number is used as a position in itemsList, while buying and selecting store
// itemIndex. The screen reopens on the same item only if its itemIndex equals its place in the
// list.
void ItemSelectionManager::Start() {
    selectedItemNum = Get(GameConfiguration::SelectedItemKey);
    Debug::Log("this is default set Item Index : " + std::to_string(selectedItemNum));
    // A stored choice outside the list shows the first item instead of none.
    counter = selectedItemNum >= 0 && selectedItemNum < int(itemsList.size()) ? selectedItemNum : 0;
    InitItem();
}

// Reads the balance from the store each frame, so coins spent or earned elsewhere show up without
// a notification.
void ItemSelectionManager::Update() {
    if (Text* coins = coinsTxt.Get())
        coins->text = std::to_string(Get(GameConfiguration::CoinsKey));
}

// The pointer leads into itemsList itself, so it must not be kept across a change to that list.
ItemAttributes* ItemSelectionManager::Current() {
    if (counter < 0 || counter >= int(itemsList.size())) return nullptr;
    return &itemsList[counter];
}

void ItemSelectionManager::playBtnSound() {
    if (MainMenuController* menu = MainMenuController::instance.Get()) menu->OnButtonClickSound();
}

// Hides the items other than the one at counter, then fills in name, stats, price and buttons for
// that one. An empty list leaves the screen untouched.
void ItemSelectionManager::InitItem() {
    for (int i = 0; i < int(itemsList.size()); ++i) {
        ItemAttributes& item = itemsList[i];
        if (i != counter) {
            SetActive(item.itemObject, false);
            continue;
        }
        // The first item is bought as soon as it is shown unowned. With prices of 0 this succeeds
        // on any balance that is not negative, since 0 > 0 is false; with a price the player can't
        // cover, the sorry panel opens and the item is then shown as unowned.
        if (counter == 0 && Get(item.itemName) == 0) {
            OnPurchaseBtnClick();
            // A successful purchase has shown the item already.
            if (Get(item.itemName) == 1) return;
        }
        SetActive(item.itemObject, true);
        if (Text* name = itemNameTxt.Get()) name->text = item.itemName;
        item.Init();
        const bool owned = Get(item.itemName) == 1;
        if (!owned)
            if (Text* price = itemPriceText.Get())
                price->text = std::to_string(item.itemPrice.coinsValue);
        // Exactly one of the two buttons is visible: Select for an owned item, Purchase otherwise.
        SetButtonActive(selectBtn, owned);
        SetButtonActive(purchaseBtn, !owned);
    }
}

// Reached from the Purchase button and from InitItem for an unowned first item.
void ItemSelectionManager::OnPurchaseBtnClick() {
    playBtnSound();
    ItemAttributes* item = Current();
    if (item == nullptr) return;
    const int coins = Get(GameConfiguration::CoinsKey);
    const int gold = Get(GameConfiguration::GoldKey);
    const int gems = Get(GameConfiguration::GemsKey);
    const PriceAttributes& price = item->itemPrice;
    // One short currency refuses the whole purchase before anything is deducted. A price of 500
    // coins and 2 gold against 800 coins and 1 gold fails on 2 > 1, and the 800 coins stay.
    if (price.coinsValue > coins || price.goldValue > gold || price.gemsValue > gems) {
        GameConfiguration::SetIntegerKeyValue(item->itemName, 0);
        ShowSorryPanel();
        return;
    }
    Debug::Log("Item purchased");
    GameConfiguration::SetIntegerKeyValue(GameConfiguration::CoinsKey, coins - price.coinsValue);
    GameConfiguration::SetIntegerKeyValue(GameConfiguration::GoldKey, gold - price.goldValue);
    GameConfiguration::SetIntegerKeyValue(GameConfiguration::GemsKey, gems - price.gemsValue);
    // Must be stored before InitItem runs below: with the first item still marked unowned,
    // InitItem would call this method again and charge a second time.
    GameConfiguration::SetIntegerKeyValue(item->itemName, 1);
    // A bought item becomes the choice for play at once, without a press on Select.
    GameConfiguration::SetIntegerKeyValue(GameConfiguration::SelectedItemKey, item->itemIndex);
    InitItem();
}

// The camera goes off while the panel is up; CloseSorryPanel reverses both switches.
void ItemSelectionManager::ShowSorryPanel() {
    SetActive(itemViewCamera, false);
    SetActive(SorryPanel, true);
}

void ItemSelectionManager::CloseSorryPanel() {
    playBtnSound();
    SetActive(SorryPanel, false);
    SetActive(itemViewCamera, true);
}

// Wraps past the end: with 3 items, counter goes from 2 to 3 and back to 0. Arriving at 0 also
// brings InitItem's purchase attempt when the first item is unowned.
void ItemSelectionManager::OnNextItemClick() {
    ++counter;
    playBtnSound();
    if (counter >= int(itemsList.size())) counter = 0;
    InitItem();
}

// Wraps below zero: with 3 items, 0 becomes -1 and then 2. An empty list leaves counter at -1, for
// which Current returns nullptr.
void ItemSelectionManager::OnPrevItemClick() {
    --counter;
    playBtnSound();
    if (counter < 0) counter = int(itemsList.size()) - 1;
    InitItem();
}

void ItemSelectionManager::OnSelectBtnClick() {
    playBtnSound();
    // Ownership is checked again here because the method is also registered for calls other than
    // the button's; an unowned item leaves the stored choice as it was.
    if (ItemAttributes* item = Current(); item != nullptr && Get(item->itemName) == 1) {
        Debug::Log("Item Selected : " + item->itemName);
        GameConfiguration::SetIntegerKeyValue(GameConfiguration::SelectedItemKey, item->itemIndex);
    }
    SetActive(itemViewCamera, false);
    // A level list, when set, takes over, and the loading screen is not opened from here.
    if (GameObject* levels = levelSelectionPanel.Get()) {
        levels->SetActive(true);
        return;
    }
    if (MainMenuController* menu = MainMenuController::instance.Get()) menu->ShowLoadingScreen(0);
}

// The panel to close belongs to the main menu, so without a menu nothing happens. The stored
// choice is not touched.
void ItemSelectionManager::OnBackBtnCLick() {
    MainMenuController* menu = MainMenuController::instance.Get();
    if (menu == nullptr) return;
    menu->OnButtonClickSound();
    SetActive(menu->ItemSelectionPanel, false);
}

void ItemSelectionManager::Register(Registry& r) {
    r.Record<ItemStats>("ItemStats")
        .Field("statName", &ItemStats::statName)
        .Field("statValue", &ItemStats::statValue)
        .Field("statHeadingTxt", &ItemStats::statHeadingTxt)
        .Field("statFillerImage", &ItemStats::statFillerImage);
    r.Record<PriceAttributes>("PriceAttributes")
        .Field("coinsValue", &PriceAttributes::coinsValue)
        .Field("goldValue", &PriceAttributes::goldValue)
        .Field("gemsValue", &PriceAttributes::gemsValue);
    r.Record<ItemAttributes>("ItemAttributes")
        .Field("itemName", &ItemAttributes::itemName)
        .Field("itemIndex", &ItemAttributes::itemIndex)
        .Field("itemObject", &ItemAttributes::itemObject)
        .Field("itemsstats", &ItemAttributes::itemsstats)
        .Field("itemPrice", &ItemAttributes::itemPrice);
    // A selectedItemNum filled in by the scene does not last, as Start overwrites it from the
    // store. The private counter goes out through the getter shown.
    r.Class<ItemSelectionManager>("ItemSelectionManager")
        .Base<Behaviour>()
        .Field("coinsTxt", &ItemSelectionManager::coinsTxt)
        .Field("nextItemBtn", &ItemSelectionManager::nextItemBtn)
        .Field("prevItemBtn", &ItemSelectionManager::prevItemBtn)
        .Field("selectBtn", &ItemSelectionManager::selectBtn)
        .Field("purchaseBtn", &ItemSelectionManager::purchaseBtn)
        .Field("backBtn", &ItemSelectionManager::backBtn)
        .Field("itemPriceText", &ItemSelectionManager::itemPriceText)
        .Field("selectedItemNum", &ItemSelectionManager::selectedItemNum)
        .Field("SorryPanel", &ItemSelectionManager::SorryPanel)
        .Field("closeSorryPanelBtn", &ItemSelectionManager::closeSorryPanelBtn)
        .Field("itemViewCamera", &ItemSelectionManager::itemViewCamera)
        .Field("itemNameTxt", &ItemSelectionManager::itemNameTxt)
        .Field("itemsList", &ItemSelectionManager::itemsList)
        .Field("levelSelectionPanel", &ItemSelectionManager::levelSelectionPanel)
        .ReadOnly("counter", &ItemSelectionManager::shown)
        .Method("InitItem", &ItemSelectionManager::InitItem)
        .Method("OnNextItemClick", &ItemSelectionManager::OnNextItemClick)
        .Method("OnPrevItemClick", &ItemSelectionManager::OnPrevItemClick)
        .Method("OnPurchaseBtnClick", &ItemSelectionManager::OnPurchaseBtnClick)
        .Method("OnSelectBtnClick", &ItemSelectionManager::OnSelectBtnClick)
        .Method("OnBackBtnCLick", &ItemSelectionManager::OnBackBtnCLick)
        .Method("ShowSorryPanel", &ItemSelectionManager::ShowSorryPanel)
        .Method("CloseSorryPanel", &ItemSelectionManager::CloseSorryPanel)
        .Method("playBtnSound", &ItemSelectionManager::playBtnSound);
    r.Static(instance);
}
