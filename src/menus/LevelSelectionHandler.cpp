/*
 * Drives a level list in which a single stored number, the highest open level, decides what is
 * locked. Start loads that number into unlocked and selects that level; later clicks go through
 * Select_Level, which either stores an open level for play, offers a purchase or explains the
 * missing coins. A purchase must pass through Select_Level first, because buy_Level acts only on
 * the level whose confirmation is open. Derived lists supply the storage keys, the scene choice
 * and the rewards.
 */
#include "menus/LevelSelectionHandler.h"

#include "gameplay/GameConfiguration.h"
#include "hud/SoundManager.h"
#include "menus/MainMenuController.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/UI.h"

namespace {
int Balance() {
    return GameConfiguration::GetIntegerKeyValue(GameConfiguration::CoinsKey);
}
}  // namespace

// Wires the buttons before the first selection, then brings the panel in line with the stored
// progress.
void LevelSelectionHandler::Start() {
    Ref<LevelSelectionHandler> self(this);
    // The Ref is resolved at the click, so a listener that outlives this panel does nothing.
    auto wire = [self](const Ref<Button>& button, void (LevelSelectionHandler::*handler)()) {
        if (Button* b = button.Get())
            b->onClick.AddListener([self, handler] {
                if (LevelSelectionHandler* h = self.Get()) (h->*handler)();
            });
    };
    wire(PlayBtn, &LevelSelectionHandler::GameStart);
    wire(cancelBtn, &LevelSelectionHandler::OnCancelBtnClick);
    wire(watchBtn, &LevelSelectionHandler::OnWatchBtnClick);
    wire(noBtn, &LevelSelectionHandler::OnNoBtnClick);
    wire(yesBtn, &LevelSelectionHandler::buy_Level);

    unlocked = GameConfiguration::GetIntegerKeyValue(progressKey());
    // The upper bound comes first and the lower one second, so an empty list ends at 0 and not at
    // -1. With 10 buttons, a stored progress of 12 gives 9; the stored number itself stays 12.
    if (unlocked >= int(LevelsBtn.size())) unlocked = int(LevelsBtn.size()) - 1;
    if (unlocked < 0) unlocked = 0;
    for (int level = 0; level <= unlocked; ++level)
        if (GameObject* lock = Part(level, lockIndex)) lock->SetActive(false);
    if (GameObject* highlight = Part(unlocked, HighlightIndex)) highlight->SetActive(true);
    // Opening the panel also stores the highest open level as the chosen one, in place of an
    // earlier choice, and plays the click sound.
    Select_Level(unlocked);
    // The reward is scheduled by name, so a renamed method needs this string changed too.
    // PayWelcome checks the same flag again when the call arrives.
    if (schedulesWelcome() &&
        GameConfiguration::GetIntegerKeyValue(GameConfiguration::FirstTimePlayedKey) == 0)
        Invoke("FirstTimeRewarding", 1);
}

// Hiding the locks again each frame is what clears levels skipped by a purchase: with unlocked at
// 2, buying level 5 hides lock 5 directly, and locks 3 and 4 go here. Progress stored elsewhere is
// not picked up, since unlocked changes only in Start and buy_Level.
void LevelSelectionHandler::Update() {
    if (Text* coins = Coins.Get()) coins->text = std::to_string(Balance());
    for (int level = 0; level <= unlocked && level < int(LevelsBtn.size()); ++level)
        if (GameObject* lock = Part(level, lockIndex)) lock->SetActive(false);
}

// lockIndex and HighlightIndex are child positions under a level button, so reordering those
// children in the scene means changing the indices as well. Callers must expect nullptr.
GameObject* LevelSelectionHandler::Part(int level, int index) const {
    if (level < 0 || level >= int(LevelsBtn.size())) return nullptr;
    GameObject* button = LevelsBtn[level].Get();
    Transform* child = button != nullptr ? button->transform().GetChild(index) : nullptr;
    return child != nullptr ? &child->gameObject() : nullptr;
}

// A level without an entry in the price list costs 0.
int LevelSelectionHandler::Price(int level) const {
    return level >= 0 && level < int(LevelsPrice.size()) ? LevelsPrice[level] : 0;
}

void LevelSelectionHandler::SetPlayVisible(bool value) {
    if (Button* play = PlayBtn.Get()) play->gameObject().SetActive(value);
}

void LevelSelectionHandler::HidePricePanel() {
    if (GameObject* panel = LevelPricePanel.Get()) panel->SetActive(false);
}

// Level_No and lockedlevel follow the click even to a locked level; the stored choice changes only
// for an open one.
void LevelSelectionHandler::Select_Level(int L_No) {
    if (L_No < 0 || L_No >= int(LevelsBtn.size())) {
        Debug::LogWarning("LevelSelectionHandler: there is no level " + std::to_string(L_No) +
                          " among " + std::to_string(LevelsBtn.size()) + " level buttons");
        return;
    }
    Level_No = L_No;
    lockedlevel = L_No;
    // A confirmation belongs to the level it was raised for: choosing another level (a click
    // that reached the list in the frame the alert opened) closes it unanswered.
    if (alertLevel != L_No) CloseAlert();
    if (L_No > unlocked) {
        // With a price of 500, a balance of 300 opens the price panel and hides Play, while
        // exactly 500 is enough to raise the confirmation.
        if (Balance() < Price(L_No)) {
            if (Text* text = UnlockPricetext.Get())
                text->text = "You need " + std::to_string(Price(L_No)) +
                             " coins to unlock this level, you can watch video to earn coins.";
            if (GameObject* panel = LevelPricePanel.Get()) panel->SetActive(true);
            SetPlayVisible(false);
        } else if (GameObject* alert = unlockAlertPanel.Get()) {
            alert->SetActive(true);
            // Remembers which level the question is about; buy_Level refuses when this does not
            // match.
            alertLevel = L_No;
        }
    } else {
        SetPlayVisible(true);
        HidePricePanel();
        GameConfiguration::SetIntegerKeyValue(selectedLevelKey(), L_No);
    }
    // Clearing the whole list first leaves a single highlight, whichever level had it before.
    for (int level = 0; level < int(LevelsBtn.size()); ++level)
        if (GameObject* highlight = Part(level, HighlightIndex)) highlight->SetActive(false);
    if (GameObject* highlight = Part(L_No, HighlightIndex)) highlight->SetActive(true);
    if (SoundManager* sm = SoundManager::instance.Get()) sm->PlaySounds(SoundType::btn_click);
}

void LevelSelectionHandler::buy_Level() {
    // Only the locked level the confirmation was raised for is bought, and only while it is
    // still locked: a level already open costs nothing, and the progress never falls.
    const int progress = GameConfiguration::GetIntegerKeyValue(progressKey());
    // Level_No is static and shared between lists while lockedlevel belongs to this panel, so a
    // selection made in another list can part the two. The balance is checked again because it may
    // have changed since the confirmation opened.
    if (lockedlevel != Level_No || alertLevel != lockedlevel || lockedlevel <= progress ||
        Balance() < Price(lockedlevel))
        return;
    // Cleared before paying, so a second press on Yes fails the check above and is not charged.
    alertLevel = -1;
    GameConfiguration::SetIntegerKeyValue(GameConfiguration::CoinsKey,
                                          Balance() - Price(lockedlevel));
    // Progress is one number, so buying level 5 with progress at 2 also opens 3 and 4 for the
    // price of level 5 alone.
    GameConfiguration::SetIntegerKeyValue(progressKey(), lockedlevel);
    GameConfiguration::SetIntegerKeyValue(selectedLevelKey(), lockedlevel);
    if (GameObject* lock = Part(Level_No, lockIndex)) lock->SetActive(false);
    if (Text* coins = Coins.Get()) coins->text = std::to_string(Balance());
    if (GameObject* alert = unlockAlertPanel.Get()) alert->SetActive(false);
    SetPlayVisible(true);
    // Read back after the write above; from the next Update on, the locks up to the new level are
    // hidden.
    unlocked = GameConfiguration::GetIntegerKeyValue(progressKey());
}

// Unlike OnNoBtnClick it makes no sound, as it runs inside another selection, and it does nothing
// when no confirmation is open.
void LevelSelectionHandler::CloseAlert() {
    if (alertLevel < 0) return;
    alertLevel = -1;
    if (GameObject* alert = unlockAlertPanel.Get()) alert->SetActive(false);
}

void LevelSelectionHandler::ClickSound() {
    if (MainMenuController* menu = MainMenuController::instance.Get()) menu->OnButtonClickSound();
}

// Declining clears the pending level, so buy_Level refuses until a locked level is selected again.
// The highlight stays where it was.
void LevelSelectionHandler::OnNoBtnClick() {
    alertLevel = -1;
    if (GameObject* alert = unlockAlertPanel.Get()) alert->SetActive(false);
    ClickSound();
}

// Play stays hidden after this until an open level is selected.
void LevelSelectionHandler::OnCancelBtnClick() {
    HidePricePanel();
    ClickSound();
}

// Passes on the scene choice alone; the level to play was already stored by Select_Level or
// buy_Level.
void LevelSelectionHandler::GameStart() {
    MainMenuController* menu = MainMenuController::instance.Get();
    if (menu == nullptr) return;
    menu->OnButtonClickSound();
    menu->ShowLoadingScreen(sceneChoice());
}

// Returns a reference, so an override must hand back a string that outlives the call.
const std::string& LevelSelectionHandler::selectedLevelKey() const {
    return GameConfiguration::SelectedLevelKey;
}

// Adds val to the balance instead of replacing it: 200 coins and a val of 250 give 450.
void LevelSelectionHandler::SetCoins(int val) {
    GameConfiguration::SetIntegerKeyValue(GameConfiguration::CoinsKey, Balance() + val);
}

void LevelSelectionHandler::PayWelcome(int coins) {
    // Paid once per installation: a second panel (or a second scheduled call) finds it paid.
    if (GameConfiguration::GetIntegerKeyValue(GameConfiguration::FirstTimePlayedKey) == 1) return;
    GameConfiguration::SetIntegerKeyValue(GameConfiguration::FirstTimePlayedKey, 1);
    SetCoins(coins);
    // Without a main menu the coins are still paid, just without the message.
    if (MainMenuController* menu = MainMenuController::instance.Get())
        menu->ShowMsgPanel("Congrats! You have been awarded " + std::to_string(coins) +
                           " coins for playing it first time!");
}

// OnWatchBtnClick and FirstTimeRewarding are pure virtual here; calls through these member
// pointers reach the derived list's override.
void LevelSelectionHandler::Register(Registry& r) {
    r.Class<LevelSelectionHandler>("LevelSelectionHandler")
        .Base<Behaviour>()
        .Field("LevelSelection", &LevelSelectionHandler::LevelSelection)
        .Field("PlayBtn", &LevelSelectionHandler::PlayBtn)
        .Field("LoadingPanel", &LevelSelectionHandler::LoadingPanel)
        .Field("Coins", &LevelSelectionHandler::Coins)
        .Field("LevelsBtn", &LevelSelectionHandler::LevelsBtn)
        .Field("LevelsPrice", &LevelSelectionHandler::LevelsPrice)
        .Field("lockIndex", &LevelSelectionHandler::lockIndex)
        .Field("HighlightIndex", &LevelSelectionHandler::HighlightIndex)
        .Field("LevelPricePanel", &LevelSelectionHandler::LevelPricePanel)
        .Field("cancelBtn", &LevelSelectionHandler::cancelBtn)
        .Field("watchBtn", &LevelSelectionHandler::watchBtn)
        .Field("unlockAlertPanel", &LevelSelectionHandler::unlockAlertPanel)
        .Field("noBtn", &LevelSelectionHandler::noBtn)
        .Field("yesBtn", &LevelSelectionHandler::yesBtn)
        .Field("UnlockPricetext", &LevelSelectionHandler::UnlockPricetext)
        .ReadOnly("unlocked", &LevelSelectionHandler::highestOpen)
        .Method("Select_Level", &LevelSelectionHandler::Select_Level)
        .Method("buy_Level", &LevelSelectionHandler::buy_Level)
        .Method("GameStart", &LevelSelectionHandler::GameStart)
        .Method("OnNoBtnClick", &LevelSelectionHandler::OnNoBtnClick)
        .Method("OnCancelBtnClick", &LevelSelectionHandler::OnCancelBtnClick)
        .Method("OnWatchBtnClick", &LevelSelectionHandler::OnWatchBtnClick)
        .Method("SetCoins", &LevelSelectionHandler::SetCoins)
        .Method("FirstTimeRewarding", &LevelSelectionHandler::FirstTimeRewarding);
    r.Static(Level_No);
}
