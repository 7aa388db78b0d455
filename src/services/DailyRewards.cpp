/*
 * Pays a daily reward into a stored integer and can pay the same amount again after a video. The
 * place in the cycle and the date of the last claim live in PlayerPrefs, while the claim waiting
 * to be doubled lives only in members, so a restart drops the doubling offer. Claim fills those
 * members, OnDoubleBtnClick asks the ads facade for a video, and DoubleReward uses them up. Show
 * redraws the labels and both buttons from this state.
 */
#include "services/DailyRewards.h"

#include <ctime>

#include "gameplay/GameConfiguration.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Registry.h"
#include "platform/UI.h"
#include "services/AdsManager.h"

namespace {
const std::string kDayKey = "DailyRewardsDay";
const std::string kLastClaimKey = "DailyRewardsLastClaim";

void SetText(const Ref<Text>& text, const std::string& value) {
    if (Text* t = text.Get()) t->text = value;
}
}  // namespace

std::string DailyRewards::Today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The date takes ten characters and the terminator one, so 16 bytes are enough; strftime would
    // leave the buffer unspecified if it did not fit.
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

void DailyRewards::Awake() {
    instance = this;
    // Handlers are passed as member pointers so both buttons share one wiring. The listener holds
    // a Ref and tests it on each click rather than keeping a bare `this`.
    auto wire = [this](const Ref<Button>& button, void (DailyRewards::*handler)()) {
        if (Button* b = button.Get())
            b->onClick.AddListener([self = Ref<DailyRewards>(this), handler] {
                if (DailyRewards* d = self.Get()) (d->*handler)();
            });
    };
    wire(claimBtn, &DailyRewards::Claim);
    wire(doubleBtn, &DailyRewards::OnDoubleBtnClick);
}

void DailyRewards::OnEnable() {
    Show();
}

// Zero-based, while the label adds one. With seven rewards a stored 6 is kept and a stored 7
// becomes 0. The 0 for an empty list is no valid index, so callers test `rewards` first.
int DailyRewards::Day() const {
    if (rewards.empty()) return 0;
    // A stored place outside the cycle starts it again.
    const int day = PlayerPrefs::GetInt(kDayKey);
    return day >= 0 && day < int(rewards.size()) ? day : 0;
}

bool DailyRewards::ClaimedToday() const {
    return PlayerPrefs::GetString(kLastClaimKey) == Today();
}

void DailyRewards::Show() {
    if (rewards.empty()) return;
    const DailyReward& reward = rewards[Day()];
    SetText(dayText, "Day " + std::to_string(Day() + 1));
    SetText(amountText, std::to_string(reward.amount));
    SetText(unitText, reward.unit);
    if (Button* claim = claimBtn.Get()) claim->interactable = !ClaimedToday();
    if (Button* twice = doubleBtn.Get())
        twice->gameObject().SetActive(claimedAmount > 0 && !doubled);
}

void DailyRewards::Claim() {
    if (rewards.empty()) {
        Debug::LogWarning("DailyRewards: rewards is empty; there is nothing to claim");
        return;
    }
    // Checked here as well as in Show, because Claim is also registered by name and can run
    // without the button.
    if (ClaimedToday()) {
        SetText(messageText, "Come back tomorrow for your next reward!");
        return;
    }
    // Taken before the stored place moves on, because the messages and labels below still need the
    // claimed day.
    const int day = Day();
    const DailyReward& reward = rewards[day];
    GameConfiguration::SetIntegerKeyValue(
        reward.unit, GameConfiguration::GetIntegerKeyValue(reward.unit) + reward.amount);
    PlayerPrefs::SetString(kLastClaimKey, Today());
    // Wraps at the end of the cycle: with seven rewards, place 6 gives 7 % 7 = 0. The empty test
    // above keeps the divisor from being zero.
    PlayerPrefs::SetInt(kDayKey, (day + 1) % int(rewards.size()));
    claimedAmount = reward.amount;
    claimedUnit = reward.unit;
    doubled = false;
    SetText(messageText, "You got " + std::to_string(reward.amount) + " " + reward.unit + "!");
    // Needed for the buttons: claim goes dead and double appears. It also writes the next day's
    // labels, so after claiming place 2 it shows "Day 4" until the lines below put "Day 3" back.
    Show();
    // The screen keeps showing what was just claimed until it is opened again.
    SetText(dayText, "Day " + std::to_string(day + 1));
    SetText(amountText, std::to_string(reward.amount));
    SetText(unitText, reward.unit);
}

void DailyRewards::OnDoubleBtnClick() {
    AdsManager* ads = AdsManager::Instance.Get();
    if (ads == nullptr || claimedAmount == 0 || doubled) return;
    // The tag must be stored before the call, since the video takes it when shown. `doubled` is
    // not set here, so a skipped video leaves the offer open.
    PlayerPrefs::SetString("WatchVideoKey", "dailyreward2x");
    ads->ShowRewardedAd();
}

void DailyRewards::DoubleReward() {
    if (claimedAmount == 0 || doubled) {
        Debug::LogWarning("DailyRewards: no claim waits to be doubled; nothing paid");
        return;
    }
    const Text* unit = unitText.Get();
    const std::string key = unit != nullptr && !unit->text.empty() ? unit->text : claimedUnit;
    GameConfiguration::SetIntegerKeyValue(
        key, GameConfiguration::GetIntegerKeyValue(key) + claimedAmount);
    // Closes the offer: a second callback for this claim stops at the test above. A claim of 100
    // thus pays 200 in all at most.
    doubled = true;
    SetText(messageText,
            "Doubled! You got " + std::to_string(claimedAmount) + " more " + key + "!");
    if (Button* twice = doubleBtn.Get()) twice->gameObject().SetActive(false);
}

void DailyRewards::Register(Registry& r) {
    r.Record<DailyReward>("DailyReward")
        .Field("amount", &DailyReward::amount)
        .Field("unit", &DailyReward::unit);
    r.Class<DailyRewards>("DailyRewards")
        .Base<Behaviour>()
        .Field("rewards", &DailyRewards::rewards)
        .Field("dayText", &DailyRewards::dayText)
        .Field("amountText", &DailyRewards::amountText)
        .Field("unitText", &DailyRewards::unitText)
        .Field("messageText", &DailyRewards::messageText)
        .Field("claimBtn", &DailyRewards::claimBtn)
        .Field("doubleBtn", &DailyRewards::doubleBtn)
        .Method("Claim", &DailyRewards::Claim)
        .Method("OnDoubleBtnClick", &DailyRewards::OnDoubleBtnClick)
        .Method("DoubleReward", &DailyRewards::DoubleReward);
    r.Static(instance);
}
