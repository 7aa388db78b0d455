#pragma once
// The prize wheel: a spin costs one stored spin ("Spins", one on a new installation), turns
// the wheel's 2D body with a random torque, and once the body has come to rest the segment
// that passed under the pointer last shows its reward on the pop-up. A rewarded video
// ("spincoins2x") may double it; Collect pays it into the coins and closes the spinner.

#include "platform/Assets.h"
#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Button;
class Image;
class Registry;
class Rigidbody2D;
class Text;

class GiftSpinner : public Behaviour {
public:
    static inline Ref<GiftSpinner> Instance;

    int SpinsLeft = 0;
    float minTorque = -800;
    float maxTorque = -1000;
    float torqueCalculated = 0;
    bool isSpinned = false;
    Ref<GameObject> Wheel;
    Ref<GameObject> Item;
    Ref<GameObject> RootObject;
    Ref<GameObject> RewardPopUpScreen;
    Ref<Image> RewardIcon;
    Ref<Text> rewardAmountText;
    Ref<Button> btn_2xCoins;
    Ref<Text> spinText;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;

    void RotateWheel();
    Routine CheckSpinned();
    void RewardUserGift();
    void UpdatePopScreen(int amount, const Asset<Sprite>& rwrdImg);
    void WatchVideo2X();
    void Double_Coins();
    void CollectCoins();

    static void Register(Registry& r);

private:
    int reward() const { return currentReward; }

    int currentReward = 0;
    Ref<Rigidbody2D> rbody2D;
};
