#pragma once
// The menu scene's hub: the main panel and its confirmation panels (privacy, rate, more games,
// exit), settings, a message panel the other menu screens use, the coin counter, the free gift
// with its five-minute countdown, and the loading screen that is the only way into play.
//
//   ShowLoadingScreen(2)  loading screen, interstitial, and 2 s later the story scene
//   ShowLoadingScreen(3)  the same with the zombie scene
//   FreeGift              a rewarded video ("free") once the countdown is at 0, paying 200 coins

#include <string>

#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Button;
class Registry;
class Text;

class MainMenuController : public Behaviour {
public:
    static inline Ref<MainMenuController> instance;

    std::string GameShare;
    Ref<GameObject> MainMenuPanel;
    Ref<Button> StartBtn, settingsBtn, privacyBtn, rateUsBtn, moreGamesBtn, shareGameBtn, exitBtn;
    Ref<Text> coinsTxtMainMenu;
    Ref<GameObject> SettingsPanel;
    Ref<Button> settingCloseBtn;
    Ref<GameObject> PrivacyPanel;
    std::string privacyLink;
    Ref<Button> privacyYesBtn, privacyNoBtn;
    Ref<GameObject> RateUsPanel;
    Ref<Button> rateYesBtn, rateNoBtn;
    Ref<GameObject> MoreGamesPanel;
    std::string moreGamesLink;
    Ref<Button> moreGameYesBtn, moreGameNoBtn;
    Ref<GameObject> ExitPanel;
    Ref<Button> exitYesBtn, exitNoBtn;
    Ref<GameObject> MsgPanel;
    Ref<Text> msgText;
    Ref<Button> msgOkBtn;
    Ref<GameObject> LevelSelectionPanel;
    Ref<GameObject> ItemSelectionPanel;
    Ref<GameObject> LoadingScreenObj;
    Ref<Text> Timer_text;
    std::string tpsSceneName = "FPSGameplayChange";
    std::string fpsSceneName = "FPSGameplay";
    Ref<Button> freegiftbtn;
    // Filled by the scene; nothing here reads them.
    Ref<Button> soundBtn, vibrationBtn;
    std::string RateUsLink;
    Ref<GameObject> ModeSelectionPanel;
    Ref<GameObject> buttonClickSoundObj;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    void OnStartBtnClick();
    void ShowLevelSelection(bool val);
    void OnSettingsBtnClick();
    void OnPrivacyBtnClick();
    void OnPrivacyYesClick();
    void OnRateUsBtnClick();
    void OnRateYesClick();
    void OnMoreGamesBtnClick();
    void OnMoreGamesYesClick();
    void OnShareGameClick();
    void OnExitBtnClick();
    void OnExitYesClick();
    void ShowMsgPanel(const std::string& msg);
    void ShowLoadingScreen(int GamePlaySceneIndex);
    void LoadScene();
    // Closes the panel two levels above the pressed close button.
    void OnAllNoButtonClick(GameObject* obj);
    void ShowItemSelectionPanel(bool val);
    void OnButtonClickSound();
    void ShareURL();
    void RateUs();
    void FreeGift();
    void FreeGiftRewarded_AfterAds();

    static void Register(Registry& r);

private:
    const std::string& sceneToLoad() const { return gamePlayScenetoLoadName; }

    std::string gamePlayScenetoLoadName;
};
