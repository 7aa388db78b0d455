/*
 * Carries a spin from the button to the payout. RotateWheel takes a spin and pushes the body,
 * CheckSpinned sets isSpinned after a delay, and FixedUpdate waits for the body to stand still
 * with that flag set. RewardUserGift then asks the SpinnerItem on Item for its reward.
 * UpdatePopScreen keeps the amount in currentReward, which Double_Coins can double and
 * CollectCoins adds to the stored coins.
 */
#include "menus/GiftSpinner.h"

#include "gameplay/GameConfiguration.h"
#include "menus/SpinnerItem.h"
#include "platform/Log.h"
#include "platform/Physics2D.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "platform/UI.h"
#include "services/AdsManager.h"

namespace {
const std::string kSpinsKey = "Spins";
constexpr double kStopTestDelay = 0.5;
}  // namespace

void GiftSpinner::Awake() {
    Instance = this;
}

void GiftSpinner::Start() {
    // The body is looked up once and kept; without it FixedUpdate never gives a reward.
    if (GameObject* wheel = Wheel.Get()) rbody2D = wheel->GetComponent<Rigidbody2D>();
    if (!rbody2D)
        Debug::LogWarning("GiftSpinner: the Wheel carries no Rigidbody2D; it cannot spin");
}

void GiftSpinner::OnEnable() {
    if (GameObject* popup = RewardPopUpScreen.Get()) popup->SetActive(false);
    SpinsLeft = PlayerPrefs::GetInt(kSpinsKey, 1);
}

void GiftSpinner::Update() {
    // Reads the stored count each frame, so a change made elsewhere shows up too; SpinsLeft is
    // used only while nothing is stored.
    if (Text* spins = spinText.Get())
        spins->text = std::to_string(PlayerPrefs::GetInt(kSpinsKey, SpinsLeft));
}

void GiftSpinner::FixedUpdate() {
    Rigidbody2D* body = rbody2D.Get();
    if (body != nullptr && body->angularVelocity() == 0 && isSpinned) {
        // Cleared before the reward is given, so a spin pays once; otherwise each physics step at
        // rest would pay again.
        isSpinned = false;
        RewardUserGift();
    }
}

void GiftSpinner::RotateWheel() {
    if (SpinsLeft <= 0) return;
    // The spin is deducted and stored before the wheel turns, not when the reward is given.
    --SpinsLeft;
    PlayerPrefs::SetInt(kSpinsKey, SpinsLeft);
    torqueCalculated = Random::Range(minTorque, maxTorque);
    if (Rigidbody2D* body = rbody2D.Get()) body->AddTorque(torqueCalculated);
    StartRoutine("CheckSpinned");
}

Routine GiftSpinner::CheckSpinned() {
    // The torque acts only in a later physics step, so just after the push the body still reads as
    // standing still. Waiting half a second before setting the flag keeps FixedUpdate from taking
    // that for the end of the spin.
    co_await WaitForSeconds(kStopTestDelay);
    isSpinned = true;
}

void GiftSpinner::RewardUserGift() {
    GameObject* item = Item.Get();
    SpinnerItem* segment = item != nullptr ? item->GetComponent<SpinnerItem>() : nullptr;
    // Covers both an unset Item and one without a SpinnerItem; no reward is given in either case.
    if (segment == nullptr) {
        Debug::LogError("Failed to Get Script SpinnerItem");
        return;
    }
    segment->AddReward();
    Debug::Log("Gifting User");
}

void GiftSpinner::UpdatePopScreen(int amount, const Asset<Sprite>& rwrdImg) {
    currentReward = amount;
    if (Text* text = rewardAmountText.Get()) text->text = std::to_string(amount);
    if (Image* icon = RewardIcon.Get()) {
        icon->sprite = rwrdImg;
        // The icon takes the size of its sprite; without a sprite the rectangle keeps its old
        // size.
        if (rwrdImg)
            if (auto* rect = icon->GetComponent<RectTransform>()) rect->sizeDelta = rwrdImg->size;
    }
    if (GameObject* popup = RewardPopUpScreen.Get()) popup->SetActive(true);
}

void GiftSpinner::WatchVideo2X() {
    PlayerPrefs::SetString("WatchVideoKey", "spincoins2x");
    if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowRewardedAd();
}

void GiftSpinner::Double_Coins() {
    // Only the pending amount grows, say from 50 to 100; the stored coins stay unchanged until
    // CollectCoins.
    currentReward *= 2;
    if (Text* text = rewardAmountText.Get()) text->text = std::to_string(currentReward);
    if (Button* twice = btn_2xCoins.Get()) twice->gameObject().SetActive(false);
    Debug::Log("Coins now 2x : " + std::to_string(currentReward));
}

void GiftSpinner::CollectCoins() {
    GameConfiguration::SetIntegerKeyValue(
        "Coins", GameConfiguration::GetIntegerKeyValue("Coins") + currentReward);
    if (GameObject* root = RootObject.Get()) root->SetActive(false);
}

void GiftSpinner::Register(Registry& r) {
    r.Class<GiftSpinner>("GiftSpinner")
        .Base<Behaviour>()
        .Field("SpinsLeft", &GiftSpinner::SpinsLeft)
        .Field("minTorque", &GiftSpinner::minTorque)
        .Field("maxTorque", &GiftSpinner::maxTorque)
        .Field("torqueCalculated", &GiftSpinner::torqueCalculated)
        .Field("isSpinned", &GiftSpinner::isSpinned)
        .Field("Wheel", &GiftSpinner::Wheel)
        .Field("Item", &GiftSpinner::Item)
        .Field("RootObject", &GiftSpinner::RootObject)
        .Field("RewardPopUpScreen", &GiftSpinner::RewardPopUpScreen)
        .Field("RewardIcon", &GiftSpinner::RewardIcon)
        .Field("rewardAmountText", &GiftSpinner::rewardAmountText)
        .Field("btn_2xCoins", &GiftSpinner::btn_2xCoins)
        .Field("spinText", &GiftSpinner::spinText)
        .ReadOnly("currentReward", &GiftSpinner::reward)
        .Method("RotateWheel", &GiftSpinner::RotateWheel)
        .Method("CheckSpinned", &GiftSpinner::CheckSpinned)
        .Method("RewardUserGift", &GiftSpinner::RewardUserGift)
        .Method("WatchVideo2X", &GiftSpinner::WatchVideo2X)
        .Method("Double_Coins", &GiftSpinner::Double_Coins)
        .Method("CollectCoins", &GiftSpinner::CollectCoins);
    r.Static(Instance);
}
