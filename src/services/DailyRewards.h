#pragma once
// The daily-reward screen: one reward a day on a cycle of `rewards` (seven in the shipped menu),
// claimed at most once per calendar day. After a claim the double button offers a rewarded
// video; when it completes the facade calls DoubleReward, which adds the same amount again to
// the stored integer its unit names ("Coins" pays into the coin balance).
//
// Stored: "DailyRewardsDay" (the place in the cycle of the next claim) and
// "DailyRewardsLastClaim" (the local date of the last claim, "YYYY-MM-DD").

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Button;
class Registry;
class Text;

struct DailyReward {
    int amount = 100;
    // The stored integer the amount is paid into, shown beside it.
    std::string unit = "Coins";
};

class DailyRewards : public Behaviour {
public:
    static inline Ref<DailyRewards> instance;

    std::vector<DailyReward> rewards;
    Ref<Text> dayText;
    Ref<Text> amountText;
    Ref<Text> unitText;
    Ref<Text> messageText;
    Ref<Button> claimBtn;
    Ref<Button> doubleBtn;

    void Awake() override;
    void OnEnable() override;

    void Claim();
    // Stores "dailyreward2x" and asks for a rewarded video, once per claim.
    void OnDoubleBtnClick();
    // The doubling callback: the last claim's amount once more, at most once per claim.
    void DoubleReward();

    // Today's local date as stored.
    static std::string Today();

    static void Register(Registry& r);

private:
    void Show();
    int Day() const;
    bool ClaimedToday() const;

    int claimedAmount = 0;
    std::string claimedUnit;
    bool doubled = false;
};
