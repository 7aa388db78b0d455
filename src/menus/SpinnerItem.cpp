/*
 * Passes a segment's amount and picture to the spinner's pop-up when its reward is given.
 */
#include "menus/SpinnerItem.h"

#include "menus/GiftSpinner.h"
#include "platform/Log.h"
#include "platform/Registry.h"

// GiftType affects only the log line; both kinds reach UpdatePopScreen. With the defaults it logs
// 200 coins. Without a spinner instance, no pop-up is updated.
void SpinnerItem::AddReward() {
    if (GiftType == Coins) Debug::Log("Coins Reward : " + std::to_string(RewardAmount) + " Added");
    if (GiftSpinner* spinner = GiftSpinner::Instance.Get())
        spinner->UpdatePopScreen(RewardAmount, RewardImage);
}

void SpinnerItem::Register(Registry& r) {
    r.Enum<RewardType>("SpinnerItem.RewardType", {{"Coins", Coins}, {"Item", Item}});
    r.Class<SpinnerItem>("SpinnerItem")
        .Base<Behaviour>()
        .Field("GiftType", &SpinnerItem::GiftType)
        .Field("RewardImage", &SpinnerItem::RewardImage)
        .Field("RewardAmount", &SpinnerItem::RewardAmount)
        .Method("AddReward", &SpinnerItem::AddReward);
}
