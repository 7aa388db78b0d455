/*
 * Turns button clicks and calls from other code into changes of panels, texts, sounds and the time
 * scale. Init ties buttons to handlers, which switch their panels and hand the rest to
 * GameManager, StoneController or SceneManager. Timed notices show themselves and schedule their
 * own hide method by name, while the objective panel uses a routine for its delay. isGameOver
 * links the result panel with pause and resume. References are fetched at each use, and an empty
 * one skips its step.
 */
#include "hud/UiController.h"

#include "characters/CustomCharacterController.h"
#include "gameplay/GameManager.h"
#include "hud/SoundManager.h"
#include "platform/Animation.h"
#include "platform/Registry.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "services/AdsManager.h"
#include "tasks/StoneController.h"

namespace {
constexpr float kObjectiveDelay = 1.1f;
constexpr float kFadeTime = 2;
constexpr float kQuickFadeTime = 1;
constexpr float kWarningTime = 3;
constexpr float kHeadshotTime = 1.2f;
// Low but not zero: at this scale one second of game time takes 100 s of real time.
constexpr float kPausedTimeScale = 0.01f;

// Goes through gameObject(), so it serves panels held as Ref<GameObject> as well as buttons, texts
// and images, and switches the whole object rather than the component.
template <class C>
void SetActive(const Ref<C>& component, bool value) {
    if (C* c = component.Get()) c->gameObject().SetActive(value);
}

void SetText(const Ref<Text>& text, const std::string& value) {
    if (Text* t = text.Get()) t->text = value;
}

// The scene may be built without a sound manager; the HUD then stays silent.
void PlaySound(SoundType type) {
    if (SoundManager* sm = SoundManager::instance.Get()) sm->PlaySounds(type);
}

// A scene started on its own (tests, the editor) has no ads facade; it then shows none.
void ShowInterstitial() {
    if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowInterstitialAd();
}

// Listeners hold the controller weakly, so a button that outlives it clicks into nothing.
void Wire(const Ref<Button>& button, UiController& self, void (UiController::*handler)()) {
    Button* b = button.Get();
    if (!b) return;
    b->onClick.AddListener([controller = Ref<UiController>(self), handler] {
        // The controller is looked up at click time, and the stored member pointer then picks
        // which of its methods runs.
        if (UiController* c = controller.Get()) (c->*handler)();
    });
}
}  // namespace

void UiController::Awake() {
    instance = this;
}

void UiController::Init() {
    Wire(pauseBtn, *this, &UiController::OnPauseBtnClick);
    Wire(useButton, *this, &UiController::OnUseBtnClick);
    Wire(dropBtn, *this, &UiController::OnDropBtnClick);
    // The same action sits on three panels, so one handler serves all three buttons; the Restart
    // loop below works the same way. The lists hold pointers, so the Refs are not copied.
    for (const Ref<Button>* home : {&GCHomeBtn, &GOHomeBtn, &GPHomeBtn})
        Wire(*home, *this, &UiController::OnHomeBtnClick);
    for (const Ref<Button>* restart : {&GCRestartBtn, &GORestartBtn, &GPRestartBtn})
        Wire(*restart, *this, &UiController::OnRestartBtnClick);
    Wire(OkBtn, *this, &UiController::OnObjectiveOkBtnClick);
    Wire(GCNextBtn, *this, &UiController::OnNextBtnClick);
    Wire(GPResumeBtn, *this, &UiController::OnResumeBtnClick);
    Wire(doorOpenBtn, *this, &UiController::OnDoorOpen_BtnClick);
}

void UiController::OnUseBtnClick() {
    // Hidden before the lookups, so the button goes away even when one of them finds nothing.
    // Nothing in this class shows it again.
    SetActive(useButton, false);
    GameManager* gm = GameManager::instance.Get();
    if (!gm) return;
    VaroControllerManager::PlayableCharacters* player = gm->currentPlayer();
    if (!player) return;
    GameObject* character = player->characterPrefab.Get();
    if (!character) return;
    // The last link of a chain of manager, current player, character object and controller; a gap
    // at any point ends the click without a pick-up.
    if (auto* controller = character->GetComponent<CustomCharacterController>())
        controller->CallForPickUp();
}

void UiController::OnDropBtnClick() {
    if (StoneController* point = StoneController::instance.Get()) point->CheckForObject();
}

void UiController::OnDoorOpen_BtnClick() {
    // Doors attach their own click handlers to this button.
}

void UiController::ShowHeadshotTxt() {
    SetActive(headshotTxt, true);
    // The method is named as text, so the compiler will not notice if hideHeadshotTxt is renamed;
    // the other Invoke and StartRoutine calls here share this.
    Invoke("hideHeadshotTxt", kHeadshotTime);
}

void UiController::hideHeadshotTxt() {
    SetActive(headshotTxt, false);
}

// Only prints the number it is given; the counting is the caller's job, here and in
// HeadshotCountUpdate.
void UiController::EnemyCountUpdate(int count) {
    SetText(enemyCountTxt, std::to_string(count));
}

void UiController::HeadshotCountUpdate(int count) {
    SetText(headshotCountTxt, std::to_string(count));
}

void UiController::ShowGameOverPanael(bool val) {
    PlaySound(SoundType::gameOver);
    SetActive(GameOverPanel, val);
    // While the panel is up play is over: pausing or resuming must not start time again under
    // it. Hiding it (a revive) gives the pause button back.
    isGameOver = val;
    // This stops clicks on the button itself. OnPauseBtnClick and OnResumeBtnClick also test
    // isGameOver, which covers calls that reach them another way, such as Resume on a pause panel
    // that was already open.
    if (Button* pause = pauseBtn.Get()) pause->interactable = !val;
    // The ad goes with showing the panel, not with hiding it.
    if (val) ShowInterstitial();
}

void UiController::ShowGameCompletePanel() {
    PlaySound(SoundType::gameComplete);
    SetActive(GameCompletePanel, true);
    // The level is done: there is nothing left to skip, and its offer would open over the panel.
    SetActive(skipLevelBtn, false);
    SetActive(skiplvlPanel, false);
    ShowInterstitial();
}

void UiController::ShowRateUsPanael(bool val) {
    SetActive(RateUSPanel, val);
}

void UiController::ShowObjectivePanel(const std::string& objTxt) {
    isObjectivePanelActive = true;
    SetText(ObjectiveString, objTxt);
    // OK must be dead until AddTimeDelay has run. A confirmation at 0.5 s would close the panel
    // and set the scale to 1, and the routine would still freeze the game at 1.1 s, with no panel
    // left to release it.
    if (Button* ok = OkBtn.Get()) ok->interactable = false;
    SetActive(ObjectivePanel, true);
    StartRoutine("AddTimeDelay");
}

Routine UiController::AddTimeDelay() {
    co_await WaitForSeconds(kObjectiveDelay);
    Time::SetTimeScale(0);
    // Clears the fader without waiting for the hide that FadeIn or QuickFadeIn scheduled; if that
    // call still comes, it merely hides it again.
    SetFaderActive(false);
    // Comes last, when the freeze that OK undoes is in place and the fader no longer covers the
    // panel.
    if (Button* ok = OkBtn.Get()) ok->interactable = true;
}

void UiController::OnObjectiveOkBtnClick() {
    OnBtnClick();
    SetActive(ObjectivePanel, false);
    isObjectivePanelActive = false;
    // Time runs again before InitLevel is called below, so the level does not start in a frozen
    // game.
    Time::SetTimeScale(1);
    GameManager* gm = GameManager::instance.Get();
    if (gm && !isPlayerOnce) {
        // Set before the call, so a confirmation raised from within InitLevel cannot start the
        // level twice. With no GameManager the flag stays clear, and a later confirmation can
        // still start it.
        isPlayerOnce = true;
        gm->InitLevel();
    }
}

void UiController::OnHomeBtnClick() {
    OnBtnClick();
    // The scale is global and does not belong to the scene. Leaving from the pause panel without
    // this would carry 0.01 into the menu.
    Time::SetTimeScale(1);
    SceneManager::LoadScene("-MainMenu");
}

void UiController::OnRestartBtnClick() {
    Time::SetTimeScale(1);
    OnBtnClick();
    // Restarting means loading the active scene again by name, so the handler needs no knowledge
    // of which scene it sits in.
    SceneManager::LoadScene(SceneManager::GetActiveSceneName());
}

// Init wires no button to this handler; Register exposes it by name. It does not hide the
// game-over panel itself: that takes ShowGameOverPanael(false), which also clears isGameOver.
void UiController::OnReviveBtnClick() {
    if (GameManager* gm = GameManager::instance.Get()) gm->RevivePlayer();
    OnBtnClick();
}

void UiController::OnResumeBtnClick() {
    OnBtnClick();
    SetActive(GamePausePanel, false);
    if (!isGameOver) Time::SetTimeScale(1);
}

void UiController::OnNextBtnClick() {
    OnBtnClick();
    // Loads the same scene as a restart does; which level then runs is not chosen here.
    SceneManager::LoadScene(SceneManager::GetActiveSceneName());
}

void UiController::OnPauseBtnClick() {
    // Leaves before the sound, the slowdown and the ad, so a refused pause changes nothing.
    if (isGameOver) return;
    OnBtnClick();
    Time::SetTimeScale(kPausedTimeScale);
    SetActive(GamePausePanel, true);
    ShowInterstitial();
}

// Shared by the OK, home, restart, revive, resume, next and pause handlers; the use, drop and door
// handlers do not call it.
void UiController::OnBtnClick() {
    PlaySound(SoundType::btn_click);
}

void UiController::FadeIn() {
    ShowFader(1);
    Invoke("DisableFaderScreen", kFadeTime);
}

void UiController::DisableFaderScreen() {
    SetFaderActive(false);
}

// Speed and delay belong together: 1 s at speed 2 plays as much of the animation as 2 s at speed
// 1. Change one and the fader is hidden too early or too late.
void UiController::QuickFadeIn() {
    ShowFader(2);
    Invoke("QuickDisableFaderScreen", kQuickFadeTime);
}

void UiController::QuickDisableFaderScreen() {
    SetFaderActive(false);
}

void UiController::ShowWarning(const std::string& warning) {
    SetText(WarningTxt, warning);
    SetActive(WarningTxt, true);
    Invoke("HideWarning", kWarningTime);
}

void UiController::HideWarning() {
    SetActive(WarningTxt, false);
}

void UiController::ShowFader(float speed) {
    Image* fader = faderScreen.Get();
    if (!fader) return;
    // Set before the object is switched on, so the animation does not begin at the previous fade's
    // speed. An image without an Animator is still shown, just not animated.
    if (auto* animator = fader->GetComponent<Animator>()) animator->speed = speed;
    fader->gameObject().SetActive(true);
}

void UiController::SetFaderActive(bool value) {
    SetActive(faderScreen, value);
}

// As a static member it can take the addresses of the private panel and button fields too.
void UiController::Register(Registry& r) {
    r.Class<UiController>("UiController")
        .Base<Behaviour>()
        .Field("PlayerControlsObj", &UiController::PlayerControlsObj)
        .Field("pauseBtn", &UiController::pauseBtn)
        .Field("useButton", &UiController::useButton)
        .Field("dropBtn", &UiController::dropBtn)
        .Field("doorOpenBtn", &UiController::doorOpenBtn)
        .Field("GameOverPanel", &UiController::GameOverPanel)
        .Field("GOHomeBtn", &UiController::GOHomeBtn)
        .Field("GORestartBtn", &UiController::GORestartBtn)
        .Field("GameCompletePanel", &UiController::GameCompletePanel)
        .Field("GCHomeBtn", &UiController::GCHomeBtn)
        .Field("GCRestartBtn", &UiController::GCRestartBtn)
        .Field("GCNextBtn", &UiController::GCNextBtn)
        .Field("ObjectivePanel", &UiController::ObjectivePanel)
        .Field("OkBtn", &UiController::OkBtn)
        .Field("ObjectiveString", &UiController::ObjectiveString)
        .Field("RateUSPanel", &UiController::RateUSPanel)
        .Field("GamePausePanel", &UiController::GamePausePanel)
        .Field("GPHomeBtn", &UiController::GPHomeBtn)
        .Field("GPRestartBtn", &UiController::GPRestartBtn)
        .Field("GPResumeBtn", &UiController::GPResumeBtn)
        .Field("faderScreen", &UiController::faderScreen)
        .Field("WarningTxt", &UiController::WarningTxt)
        .Field("headshotTxt", &UiController::headshotTxt)
        .Field("enemyCountTxt", &UiController::enemyCountTxt)
        .Field("headshotCountTxt", &UiController::headshotCountTxt)
        .Field("skipLevelBtn", &UiController::skipLevelBtn)
        .Field("skiplvlPanel", &UiController::skiplvlPanel)
        .Field("skiplvlCoin1000Btn", &UiController::skiplvlCoin1000Btn)
        .Field("skiplvleWatchVideoBtn", &UiController::skiplvleWatchVideoBtn)
        .Field("coinsText", &UiController::coinsText)
        .Field("isPlayerOnce", &UiController::isPlayerOnce)
        .Field("isObjectivePanelActive", &UiController::isObjectivePanelActive)
        .Field("isGameOver", &UiController::isGameOver)
        .Method("Init", &UiController::Init)
        .Method("OnUseBtnClick", &UiController::OnUseBtnClick)
        .Method("OnDropBtnClick", &UiController::OnDropBtnClick)
        .Method("OnDoorOpen_BtnClick", &UiController::OnDoorOpen_BtnClick)
        .Method("ShowHeadshotTxt", &UiController::ShowHeadshotTxt)
        .Method("hideHeadshotTxt", &UiController::hideHeadshotTxt)
        .Method("EnemyCountUpdate", &UiController::EnemyCountUpdate)
        .Method("HeadshotCountUpdate", &UiController::HeadshotCountUpdate)
        .Method("ShowGameOverPanael", &UiController::ShowGameOverPanael)
        .Method("ShowGameCompletePanel", &UiController::ShowGameCompletePanel)
        .Method("ShowRateUsPanael", &UiController::ShowRateUsPanael)
        .Method("ShowObjectivePanel", &UiController::ShowObjectivePanel)
        .Method("AddTimeDelay", &UiController::AddTimeDelay)
        .Method("OnObjectiveOkBtnClick", &UiController::OnObjectiveOkBtnClick)
        .Method("OnHomeBtnClick", &UiController::OnHomeBtnClick)
        .Method("OnRestartBtnClick", &UiController::OnRestartBtnClick)
        .Method("OnReviveBtnClick", &UiController::OnReviveBtnClick)
        .Method("OnResumeBtnClick", &UiController::OnResumeBtnClick)
        .Method("OnNextBtnClick", &UiController::OnNextBtnClick)
        .Method("OnPauseBtnClick", &UiController::OnPauseBtnClick)
        .Method("OnBtnClick", &UiController::OnBtnClick)
        .Method("FadeIn", &UiController::FadeIn)
        .Method("DisableFaderScreen", &UiController::DisableFaderScreen)
        .Method("QuickFadeIn", &UiController::QuickFadeIn)
        .Method("QuickDisableFaderScreen", &UiController::QuickDisableFaderScreen)
        .Method("ShowWarning", &UiController::ShowWarning)
        .Method("HideWarning", &UiController::HideWarning);
    r.Static(instance);
}
