#pragma once
// The gameplay HUD: player controls, action buttons, the objective panel that freezes the game
// until it is confirmed, the pause and result panels, the fader, warnings and notices. It owns
// the global time scale of the paused states: 0 while an objective waits for its OK, 0.01 while
// the pause panel is open, 1 otherwise.

#include <string>

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/UI.h"

class Registry;

class UiController : public Behaviour {
public:
    // The most recently created controller.
    static inline Ref<UiController> instance;

    Ref<GameObject> PlayerControlsObj;
    Ref<Button> pauseBtn;
    Ref<Button> useButton;
    Ref<Button> dropBtn;
    Ref<Button> doorOpenBtn;

    Ref<Text> enemyCountTxt;
    Ref<Text> headshotCountTxt;
    Ref<GameObject> skipLevelBtn;
    Ref<GameObject> skiplvlPanel;
    Ref<GameObject> skiplvlCoin1000Btn;
    Ref<GameObject> skiplvleWatchVideoBtn;
    Ref<Text> coinsText;

    // An objective text is shown or about to be shown.
    bool isObjectivePanelActive = true;
    // The game-over panel has been shown; the pause button is dead from then on.
    bool isGameOver = false;

    void Awake() override;

    // Wires every button to its handler. Handlers are only ever added, so call it once per scene.
    void Init();

    // Hides itself and lets the current player's character pick up what it stands at.
    void OnUseBtnClick();
    void OnDropBtnClick();
    void OnDoorOpen_BtnClick();

    // Shows the notice for 1.2 s.
    void ShowHeadshotTxt();
    void hideHeadshotTxt();
    void EnemyCountUpdate(int count);
    void HeadshotCountUpdate(int count);

    // Both play the result's sound; the game-over sound plays even when the panel is hidden.
    void ShowGameOverPanael(bool val);
    void ShowGameCompletePanel();
    void ShowRateUsPanael(bool val);

    // Opens the panel with its OK button dead; 1.1 s later the game freezes and OK comes alive.
    void ShowObjectivePanel(const std::string& objTxt);
    Routine AddTimeDelay();

    // Unfreezes the game; the first confirmation of a scene load also starts the level.
    void OnObjectiveOkBtnClick();
    void OnHomeBtnClick();
    void OnRestartBtnClick();
    void OnReviveBtnClick();
    void OnResumeBtnClick();
    void OnNextBtnClick();
    // Slows the game to a hundredth rather than stopping it.
    void OnPauseBtnClick();
    // The click sound of every button above.
    void OnBtnClick();

    // The fade lasts 2 s at normal speed; the quick one 1 s at double speed.
    void FadeIn();
    void DisableFaderScreen();
    void QuickFadeIn();
    void QuickDisableFaderScreen();

    // Shows the line for 3 s. A newer warning replaces the text but not the pending hide, so it
    // may vanish early.
    void ShowWarning(const std::string& warning);
    void HideWarning();

    static void Register(Registry& r);

private:
    Ref<GameObject> GameOverPanel;
    Ref<Button> GOHomeBtn;
    Ref<Button> GORestartBtn;
    Ref<GameObject> GameCompletePanel;
    Ref<Button> GCHomeBtn;
    Ref<Button> GCRestartBtn;
    Ref<Button> GCNextBtn;
    Ref<GameObject> ObjectivePanel;
    Ref<Button> OkBtn;
    Ref<Text> ObjectiveString;
    Ref<GameObject> RateUSPanel;
    Ref<GameObject> GamePausePanel;
    Ref<Button> GPHomeBtn;
    Ref<Button> GPRestartBtn;
    Ref<Button> GPResumeBtn;
    Ref<Image> faderScreen;
    Ref<Text> WarningTxt;
    Ref<Text> headshotTxt;

    // The first confirmation of a scene load starts the level; later ones only close the panel.
    bool isPlayerOnce = false;

    void ShowFader(float speed);
    void SetFaderActive(bool value);
};
