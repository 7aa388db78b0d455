/*
 * Acts as the hub of the menu: it wires the buttons, opens and closes the panels, starts gameplay
 * scenes and hands out the free gift. Other menu classes reach it through the static instance,
 * which Awake sets, mainly for the click sound, the message panel and the loading screen. A scene
 * start takes two steps: ShowLoadingScreen settles the scene name in a member, and LoadScene uses
 * it after a delay. The free gift is split in the same way, with FreeGift asking for an ad and
 * FreeGiftRewarded_AfterAds paying the coins and starting the cooldown through Timer.
 */
#include "menus/MainMenuController.h"

#include "gameplay/GameConfiguration.h"
#include "hud/SoundManager.h"
#include "hud/Timer.h"
#include "menus/ItemSelectionManager.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Registry.h"
#include "platform/SceneManager.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "services/AdsManager.h"

namespace {
// Time between showing the loading screen and changing the scene, in the seconds that Invoke
// counts.
constexpr float kLoadDelay = 2;
// The message in FreeGiftRewarded_AfterAds repeats this amount as text, so both have to change
// together.
constexpr int kFreeGiftCoins = 200;
// Becomes the timer's TargetTime after a gift; FreeGift refuses a new ad until that value is 0
// again.
constexpr float kFreeGiftCooldown = 300;

}  // namespace

// Sets instance before anything else, then attaches the listeners. Buttons left unset in the scene
// are skipped, so a menu may leave some of them out.
void MainMenuController::Awake() {
    instance = this;
    Ref<MainMenuController> self(this);
    // The listener keeps a Ref instead of a raw this, and looks the controller up again on each
    // click.
    auto wire = [self](const Ref<Button>& button, void (MainMenuController::*handler)()) {
        if (Button* b = button.Get())
            b->onClick.AddListener([self, handler] {
                if (MainMenuController* m = self.Get()) (m->*handler)();
            });
    };
    wire(StartBtn, &MainMenuController::OnStartBtnClick);
    // The six close buttons share one handler. Each listener also carries its own button's object,
    // because OnAllNoButtonClick finds the panel to close from the button's place in the
    // hierarchy.
    for (const Ref<Button>* close :
         {&privacyNoBtn, &rateNoBtn, &moreGameNoBtn, &settingCloseBtn, &exitNoBtn, &msgOkBtn})
        if (Button* b = close->Get())
            b->onClick.AddListener([self, button = Ref<GameObject>(&b->gameObject())] {
                if (MainMenuController* m = self.Get()) m->OnAllNoButtonClick(button.Get());
            });
    wire(shareGameBtn, &MainMenuController::OnShareGameClick);
    wire(settingsBtn, &MainMenuController::OnSettingsBtnClick);
    // The menu button and the panel's yes button lead to the same handler, so the link opens
    // directly without the panel in between. The rate and more-games pairs below work the same
    // way.
    wire(privacyBtn, &MainMenuController::OnPrivacyYesClick);
    wire(privacyYesBtn, &MainMenuController::OnPrivacyYesClick);
    wire(rateUsBtn, &MainMenuController::OnRateYesClick);
    wire(rateYesBtn, &MainMenuController::OnRateYesClick);
    wire(moreGamesBtn, &MainMenuController::OnMoreGamesYesClick);
    wire(moreGameYesBtn, &MainMenuController::OnMoreGamesYesClick);
    wire(exitBtn, &MainMenuController::OnExitBtnClick);
    wire(exitYesBtn, &MainMenuController::OnExitYesClick);
    wire(freegiftbtn, &MainMenuController::FreeGift);
    if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowBanner();
}

// Keeps the display from switching off while the player sits in the menu without touching it.
void MainMenuController::Start() {
    Screen::SetSleepTimeout(Screen::NeverSleep);
}

// Pulls the balance and the countdown into their labels on every fixed step, so code that changes
// the coins doesn't have to notify the menu. The countdown text is left alone while there is no
// Timer.
void MainMenuController::FixedUpdate() {
    if (Text* coins = coinsTxtMainMenu.Get())
        coins->text =
            std::to_string(GameConfiguration::GetIntegerKeyValue(GameConfiguration::CoinsKey));
    if (Text* countdown = Timer_text.Get())
        if (Timer* timer = Timer::Instance.Get()) countdown->text = timer->TimeString;
}

void MainMenuController::OnButtonClickSound() {
    if (SoundManager* sm = SoundManager::instance.Get()) sm->PlaySounds(SoundType::btn_click);
}

void MainMenuController::OnStartBtnClick() {
    OnButtonClickSound();
    SetActive(MainMenuPanel, false);
    SetActive(LevelSelectionPanel, true);
}

// Switches only the level-selection panel; unlike OnStartBtnClick it makes no sound and leaves
// MainMenuPanel as it is.
void MainMenuController::ShowLevelSelection(bool val) {
    SetActive(LevelSelectionPanel, val);
}

void MainMenuController::OnSettingsBtnClick() {
    OnButtonClickSound();
    SetActive(SettingsPanel, true);
}

void MainMenuController::OnPrivacyBtnClick() {
    OnButtonClickSound();
    SetActive(PrivacyPanel, true);
}

void MainMenuController::OnPrivacyYesClick() {
    OnButtonClickSound();
    // The panel may not be open at all, as privacyBtn comes here directly; hiding it then changes
    // nothing.
    SetActive(PrivacyPanel, false);
    Platform::links().OpenURL(privacyLink);
}

void MainMenuController::OnRateUsBtnClick() {
    OnButtonClickSound();
    SetActive(RateUsPanel, true);
}

void MainMenuController::OnRateYesClick() {
    OnButtonClickSound();
    SetActive(RateUsPanel, false);
    if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowRateUS();
}

// Makes the same request as OnRateYesClick, but without the click sound and without touching the
// panel.
void MainMenuController::RateUs() {
    if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowRateUS();
}

void MainMenuController::OnMoreGamesBtnClick() {
    OnButtonClickSound();
    SetActive(MoreGamesPanel, true);
}

void MainMenuController::OnMoreGamesYesClick() {
    OnButtonClickSound();
    SetActive(MoreGamesPanel, false);
    Platform::links().OpenURL(moreGamesLink);
}

void MainMenuController::OnShareGameClick() {
    OnButtonClickSound();
}

void MainMenuController::ShareURL() {
    Platform::share().ShareText(GameShare, "");
}

// Only asks for confirmation; quitting happens in OnExitYesClick.
void MainMenuController::OnExitBtnClick() {
    OnButtonClickSound();
    SetActive(ExitPanel, true);
}

void MainMenuController::OnExitYesClick() {
    OnButtonClickSound();
    SetActive(ExitPanel, false);
    Application::Quit();
}

// Closes the panel two levels above the button: the parent is taken as the container and its
// parent as the panel. A button placed directly under its panel would make this pick the panel's
// own parent instead, so new close buttons must keep that nesting.
void MainMenuController::OnAllNoButtonClick(GameObject* obj) {
    OnButtonClickSound();
    GameObject* container = obj != nullptr ? obj->parent() : nullptr;
    GameObject* panel = container != nullptr ? container->parent() : nullptr;
    if (panel != nullptr)
        panel->SetActive(false);
    else
        Debug::LogWarning(
            "MainMenuController: a close button must sit in a container inside "
            "its panel; nothing closed");
}

// Replaces the text before showing the panel. There is one message panel, so a second message
// takes the place of one still on screen.
void MainMenuController::ShowMsgPanel(const std::string& msg) {
    if (Text* text = msgText.Get()) text->text = msg;
    SetActive(MsgPanel, true);
}

// The showroom's camera is switched together with its panel. Without an ItemSelectionManager only
// the camera step is skipped.
void MainMenuController::ShowItemSelectionPanel(bool val) {
    if (ItemSelectionManager* items = ItemSelectionManager::instance.Get())
        SetActive(items->itemViewCamera, val);
    SetActive(ItemSelectionPanel, val);
}

// Turns the argument into a scene name: 2 and 3 always set it, while 0 and 1 fill it in only when
// it is empty. After a call with 2, for instance, a call with 0 still loads tpsSceneName. Any
// other number keeps the name as it was.
void MainMenuController::ShowLoadingScreen(int GamePlaySceneIndex) {
    Debug::Log("loading ");
    SetActive(LoadingScreenObj, true);
    if (GamePlaySceneIndex == 2) gamePlayScenetoLoadName = tpsSceneName;
    if (GamePlaySceneIndex == 3) gamePlayScenetoLoadName = fpsSceneName;
    // The weapon showroom and the alternative level list name no scene: they lead to the
    // zombie scene and the story scene.
    if (GamePlaySceneIndex == 0 && gamePlayScenetoLoadName.empty())
        gamePlayScenetoLoadName = fpsSceneName;
    if (GamePlaySceneIndex == 1 && gamePlayScenetoLoadName.empty())
        gamePlayScenetoLoadName = tpsSceneName;
    // LoadScene is invoked by name and takes no argument, which is why the choice is passed on in
    // gamePlayScenetoLoadName. The load is scheduled before the ad is requested, so it doesn't
    // depend on an AdsManager being present.
    Invoke("LoadScene", kLoadDelay);
    if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowInterstitialAd();
}

void MainMenuController::LoadScene() {
    Debug::Log("loading SCene");
    // The name can still be empty here, for example when the scene field that was chosen has no
    // text.
    if (gamePlayScenetoLoadName.empty()) {
        Debug::LogWarning("MainMenuController: no gameplay scene was chosen; staying in the menu");
        return;
    }
    SceneManager::LoadScene(gamePlayScenetoLoadName);
}

// Asks for a rewarded ad but pays nothing itself; the coins come from FreeGiftRewarded_AfterAds.
// The WatchVideoKey entry is written before the timer is checked, so it is set even when no ad
// follows.
void MainMenuController::FreeGift() {
    PlayerPrefs::SetString("WatchVideoKey", "free");
    Timer* timer = Timer::Instance.Get();
    // The gift is open only while TargetTime is exactly 0. Without a Timer there is no cooldown to
    // check, so no ad is requested.
    if (timer == nullptr || timer->TargetTime != 0) return;
    if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowRewardedAd();
}

// Pays first, then restarts the cooldown, then reports. A stored balance of 350 becomes 550 even
// when there is neither a Timer nor a menu instance.
void MainMenuController::FreeGiftRewarded_AfterAds() {
    GameConfiguration::SetIntegerKeyValue(
        "Coins", GameConfiguration::GetIntegerKeyValue("Coins") + kFreeGiftCoins);
    if (Timer* timer = Timer::Instance.Get()) {
        timer->TargetTime = kFreeGiftCooldown;
        // Cleared together with the new TargetTime, so that the countdown isn't left paused.
        timer->PasueTime = false;
    }
    if (MainMenuController* menu = instance.Get())
        menu->ShowMsgPanel("Congrats! You have been awarded 200 coins ");
}

// Exposes the panels, buttons and links to the scene by name. The chosen scene name is read-only
// from outside, so it changes only through ShowLoadingScreen.
void MainMenuController::Register(Registry& r) {
    r.Class<MainMenuController>("MainMenuController")
        .Base<Behaviour>()
        .Field("GameShare", &MainMenuController::GameShare)
        .Field("MainMenuPanel", &MainMenuController::MainMenuPanel)
        .Field("StartBtn", &MainMenuController::StartBtn)
        .Field("settingsBtn", &MainMenuController::settingsBtn)
        .Field("privacyBtn", &MainMenuController::privacyBtn)
        .Field("rateUsBtn", &MainMenuController::rateUsBtn)
        .Field("moreGamesBtn", &MainMenuController::moreGamesBtn)
        .Field("shareGameBtn", &MainMenuController::shareGameBtn)
        .Field("exitBtn", &MainMenuController::exitBtn)
        .Field("coinsTxtMainMenu", &MainMenuController::coinsTxtMainMenu)
        .Field("SettingsPanel", &MainMenuController::SettingsPanel)
        .Field("settingCloseBtn", &MainMenuController::settingCloseBtn)
        .Field("PrivacyPanel", &MainMenuController::PrivacyPanel)
        .Field("privacyLink", &MainMenuController::privacyLink)
        .Field("privacyYesBtn", &MainMenuController::privacyYesBtn)
        .Field("privacyNoBtn", &MainMenuController::privacyNoBtn)
        .Field("RateUsPanel", &MainMenuController::RateUsPanel)
        .Field("rateYesBtn", &MainMenuController::rateYesBtn)
        .Field("rateNoBtn", &MainMenuController::rateNoBtn)
        .Field("MoreGamesPanel", &MainMenuController::MoreGamesPanel)
        .Field("moreGamesLink", &MainMenuController::moreGamesLink)
        .Field("moreGameYesBtn", &MainMenuController::moreGameYesBtn)
        .Field("moreGameNoBtn", &MainMenuController::moreGameNoBtn)
        .Field("ExitPanel", &MainMenuController::ExitPanel)
        .Field("exitYesBtn", &MainMenuController::exitYesBtn)
        .Field("exitNoBtn", &MainMenuController::exitNoBtn)
        .Field("MsgPanel", &MainMenuController::MsgPanel)
        .Field("msgText", &MainMenuController::msgText)
        .Field("msgOkBtn", &MainMenuController::msgOkBtn)
        .Field("LevelSelectionPanel", &MainMenuController::LevelSelectionPanel)
        .Field("ItemSelectionPanel", &MainMenuController::ItemSelectionPanel)
        .Field("LoadingScreenObj", &MainMenuController::LoadingScreenObj)
        .Field("Timer_text", &MainMenuController::Timer_text)
        .Field("tpsSceneName", &MainMenuController::tpsSceneName)
        .Field("fpsSceneName", &MainMenuController::fpsSceneName)
        .Field("freegiftbtn", &MainMenuController::freegiftbtn)
        .Field("soundBtn", &MainMenuController::soundBtn)
        .Field("vibrationBtn", &MainMenuController::vibrationBtn)
        .Field("RateUsLink", &MainMenuController::RateUsLink)
        .Field("ModeSelectionPanel", &MainMenuController::ModeSelectionPanel)
        .Field("buttonClickSoundObj", &MainMenuController::buttonClickSoundObj)
        .ReadOnly("gamePlayScenetoLoadName", &MainMenuController::sceneToLoad)
        .Method("OnStartBtnClick", &MainMenuController::OnStartBtnClick)
        .Method("ShowLevelSelection", &MainMenuController::ShowLevelSelection)
        .Method("OnSettingsBtnClick", &MainMenuController::OnSettingsBtnClick)
        .Method("OnPrivacyBtnClick", &MainMenuController::OnPrivacyBtnClick)
        .Method("OnPrivacyYesClick", &MainMenuController::OnPrivacyYesClick)
        .Method("OnRateUsBtnClick", &MainMenuController::OnRateUsBtnClick)
        .Method("OnRateYesClick", &MainMenuController::OnRateYesClick)
        .Method("OnMoreGamesBtnClick", &MainMenuController::OnMoreGamesBtnClick)
        .Method("OnMoreGamesYesClick", &MainMenuController::OnMoreGamesYesClick)
        .Method("OnShareGameClick", &MainMenuController::OnShareGameClick)
        .Method("OnExitBtnClick", &MainMenuController::OnExitBtnClick)
        .Method("OnExitYesClick", &MainMenuController::OnExitYesClick)
        .Method("ShowMsgPanel", &MainMenuController::ShowMsgPanel)
        .Method("ShowLoadingScreen", &MainMenuController::ShowLoadingScreen)
        .Method("LoadScene", &MainMenuController::LoadScene)
        .Method("OnAllNoButtonClick", &MainMenuController::OnAllNoButtonClick)
        .Method("ShowItemSelectionPanel", &MainMenuController::ShowItemSelectionPanel)
        .Method("OnButtonClickSound", &MainMenuController::OnButtonClickSound)
        .Method("ShareURL", &MainMenuController::ShareURL)
        .Method("RateUs", &MainMenuController::RateUs)
        .Method("FreeGift", &MainMenuController::FreeGift)
        .Method("FreeGiftRewarded_AfterAds", &MainMenuController::FreeGiftRewarded_AfterAds);
    r.Static(instance);
}
