#pragma once
// What the two level-selection panels share: one button per level, locked or open from the
// stored progress (the highest open index), buying a locked level with coins, the price panel
// with its watch-video offer, and Play through the main menu's loading screen. The twins differ
// in their progress key, their welcome reward and their watch button (see their headers); the
// zombie mode's list also keeps its own chosen level and loads the zombie scene.

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Button;
class Registry;
class Text;

class LevelSelectionHandler : public Behaviour {
public:
    Ref<GameObject> LevelSelection;
    Ref<Button> PlayBtn;
    Ref<GameObject> LoadingPanel;
    Ref<Text> Coins;
    std::vector<Ref<GameObject>> LevelsBtn;
    std::vector<int> LevelsPrice;
    int lockIndex = 0;
    int HighlightIndex = 1;
    Ref<GameObject> LevelPricePanel;
    Ref<Button> cancelBtn, watchBtn;
    Ref<GameObject> unlockAlertPanel;
    Ref<Button> noBtn, yesBtn;
    Ref<Text> UnlockPricetext;
    static inline int Level_No = 0;

    void Start() override;
    void Update() override;

    void Select_Level(int L_No);
    void buy_Level();
    void GameStart();
    void OnNoBtnClick();
    void OnCancelBtnClick();
    virtual void OnWatchBtnClick() = 0;
    void SetCoins(int val);
    virtual void FirstTimeRewarding() = 0;

    static void Register(Registry& r);

protected:
    virtual const std::string& progressKey() const = 0;
    virtual bool schedulesWelcome() const = 0;
    // Where a chosen level is stored, and the loading screen's scene choice Play passes.
    virtual const std::string& selectedLevelKey() const;
    virtual int sceneChoice() const { return 2; }
    // The welcome reward: once per installation, shared by every level list.
    void PayWelcome(int coins);
    void ClickSound();
    void HidePricePanel();

private:
    // Child `index` of level button `level`, or nullptr (reported) when there is none.
    GameObject* Part(int level, int index) const;
    void SetPlayVisible(bool value);
    int Price(int level) const;
    int highestOpen() const { return unlocked; }
    // Closes the buy confirmation, when one is open, without buying.
    void CloseAlert();

    int unlocked = 0;
    int lockedlevel = 0;
    // The locked level the open buy confirmation asks about; -1 while none is open.
    int alertLevel = -1;
};
