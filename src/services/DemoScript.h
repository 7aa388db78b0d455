#pragma once
// The services test screen: one button per facade call, and the stored coins on show.

#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Registry;
class Text;

class DemoScript : public Behaviour {
public:
    Ref<Text> CoinsText;

    void Start() override;

    void SHowBanner();
    void ShowFB_Banner();
    void HideBanner();
    void SHowInters();
    void ShowRewarded();
    void ShowRewardedInterstitialAdmob();
    void LevelStartAnalytics();
    void LevelCompleteAnalytics();
    void LevelFailAnalytics();
    void ShowRate();
    void Share();
    void LocalNotify() {}
    void RepeatingLocalNotify() {}

    static void Register(Registry& r);
};
