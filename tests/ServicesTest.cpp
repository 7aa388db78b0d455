// The ads facade, the simulated services and the prize wheel, driven through the shipped menu
// scene: a rewarded video pays exactly once whatever order its notices, a scene load and a
// second notice arrive in; only safe addresses are opened; the dependency check reports on the
// main thread a frame later; the wheel pays the segment that stopped under its pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "app/Registrations.h"
#include "engine/World.h"
#include "engine/simulated/Services.h"
#include "frontend/PlaySession.h"
#include "menus/GiftSpinner.h"
#include "menus/SpinnerItem.h"
#include "platform/Physics2D.h"
#include "platform/Prefs.h"
#include "platform/Services.h"
#include "platform/UI.h"
#include "services/AdsManager.h"

namespace {

// Nothing in the world moves on its own: a test changes preferences, services or objects, then
// calls Step, RunFrames or RunSeconds, and only then looks at the outcome. The parameterised
// fixtures below derive from this one and share its helpers.
class ServicesTest : public ::testing::Test {
protected:
    // gtest calls this once for each suite, and the derived fixtures inherit it, so in one process
    // the registration runs several times and has to tolerate that.
    static void SetUpTestSuite() { RegisterAllTypes(); }

    // Static because it feeds the initialiser of world, which runs while the fixture is still
    // being built.
    static WorldOptions Shipped() {
        WorldOptions options;
        options.contentDir = HOUSEHOLD_SOURCE_DIR "/content";
        return options;
    }

    // RequestLoad only queues the scene: the first Step carries out the load, so its success can
    // be checked only after that, and the second Step runs the scene's first frame. A failed
    // assertion here leaves this helper, not the test that called it.
    void Load(const std::string& scene) {
        ASSERT_TRUE(world.RequestLoad(scene));
        world.Step();
        ASSERT_FALSE(world.lastLoadFailed());
        world.Step();
    }

    // Inactive objects are found too; the promotion button test depends on this when it reads a
    // button that has been switched off.
    GameObject& At(const std::string& path) {
        GameObject* o = world.FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }

    // Reads the stored preference rather than an object, so it also works once the menu is gone.
    // Tests that expect an absolute 250 count on this being 0 when they start.
    int Coins() const { return PlayerPrefs::GetInt("Coins"); }

    // gtest builds a new fixture for each test and for each row of a table, so each one gets a
    // world of its own.
    World world{Shipped()};
};

// --- the ad tables ---------------------------------------------------------------------------

// Every network and kind is known by its word, and each pair has a readiness of its own.
TEST_F(ServicesTest, EveryAdNetworkAndKindHasItsWordAndItsOwnSlot) {
    // One pair at a time is made ready and the whole table is then counted. A sum of 1, with the
    // pair itself ready, shows that no two pairs share a slot; readiness kept by kind alone would
    // count one for every network.
    SimulatedAds& ads = world.services().ads;
    for (const auto& network : kAdNetworks) {
        EXPECT_EQ(AdNetworkNamed(network.word), network.value) << network.word;
        for (const auto& kind : kAdKinds) {
            EXPECT_EQ(AdKindNamed(kind.word), kind.value) << kind.word;
            ads.SetReady(network.value, kind.value, true);
            int ready = 0;
            for (const auto& n : kAdNetworks)
                for (const auto& k : kAdKinds) ready += ads.IsReady(n.value, k.value) ? 1 : 0;
            EXPECT_EQ(ready, 1) << network.word << " " << kind.word;
            EXPECT_TRUE(ads.IsReady(network.value, kind.value));
            // Clears the pair again so that the next one starts from an empty table; otherwise the
            // sums would run 1, 2, 3 and so on.
            ads.SetReady(network.value, kind.value, false);
        }
    }
    // The words are matched exactly and differ from the enumerators' spelling, so "AdMob" finds
    // nothing. An unknown or empty word gives no value rather than a default network or kind.
    EXPECT_FALSE(AdNetworkNamed("AdMob").has_value());
    EXPECT_FALSE(AdKindNamed("").has_value());
}

// --- a rewarded video pays once ------------------------------------------------------------

enum class Step { Complete, Skip, ReloadMenu, LeaveMenu, Frame };

// One order of events around a single rewarded video. The steps run after the video has been asked
// for, and notices with no Frame or scene load between them reach the game in the same frame.
struct OrderCase {
    // Becomes the gtest case name, so it must be unique in the table and hold only letters, digits
    // or underscores.
    const char* name;
    const char* tag;  // stored just before the video is asked for
    bool shown;       // a video was ready
    std::vector<Step> steps;
    int paid;  // coins the order pays
};

class RewardOrder : public ServicesTest, public ::testing::WithParamInterface<OrderCase> {};

// Stores the tag, asks for the video, plays the steps and compares the coins gained. In
// completedTwiceInOneFrame both completions wait for the same frame, and the gain is still 250,
// not 500.
TEST_P(RewardOrder, PaysTheVideosTagAtMostOnce) {
    const OrderCase& c = GetParam();
    Load("-MainMenu");
    SimulatedAds& ads = world.services().ads;
    // When the row says no video was ready, the request shows nothing, and a completion that
    // arrives anyway must pay nothing.
    if (c.shown) ads.SetReady(AdNetwork::Vendor, AdKind::Rewarded, true);
    // The tag selects the reward: "coin" is worth 250 and "free" 200. The match is case-sensitive,
    // so "Coin" pays 0, as does an empty tag.
    PlayerPrefs::SetString("WatchVideoKey", c.tag);
    AdsManager* facade = AdsManager::Instance.Get();
    ASSERT_NE(facade, nullptr);
    facade->ShowRewardedAd();
    // Taken after the request and before the first notice, so the difference measures what the
    // notices bring.
    const int before = Coins();
    for (Step s : c.steps) {
        switch (s) {
            case Step::Complete:
                ads.Finish(AdKind::Rewarded, true);
                break;
            case Step::Skip:
                ads.Finish(AdKind::Rewarded, false);
                break;
            // Load runs two frames, so a completion queued before a reload is delivered during it,
            // without a Frame step in the row.
            case Step::ReloadMenu:
                Load("-MainMenu");
                break;
            // The facade outlives this load: it is asked for its pending rewards at the end, even
            // in rows that never return to the menu.
            case Step::LeaveMenu:
                Load("Example");
                break;
            case Step::Frame:
                world.Step();
                break;
        }
    }
    // Finish only queues a notice. Most rows end with one, and without further frames it would
    // still be waiting when the coins are read.
    world.RunFrames(2);
    EXPECT_EQ(Coins() - before, c.paid);
    // Holds for every row, including skipped, unshown and untagged videos: no reward stays behind
    // for a later notice to pay.
    EXPECT_EQ(AdsManager::Instance.Get()->pendingRewards(), 0);
}

using S = Step;
// The free gift needs the menu: it pays 200 with the menu loaded but 0 once Example has replaced
// it, and loading the menu again does not bring the lost gift back. A coin reward survives a
// reload of the menu between showing and completion.
INSTANTIATE_TEST_SUITE_P(
    Orders, RewardOrder,
    ::testing::Values(
        OrderCase{"completed", "coin", true, {S::Complete}, 250},
        OrderCase{"completedTwiceInOneFrame", "coin", true, {S::Complete, S::Complete}, 250},
        OrderCase{
            "completedThenLateCompletion", "coin", true, {S::Complete, S::Frame, S::Complete}, 250},
        OrderCase{"skipped", "coin", true, {S::Skip}, 0},
        OrderCase{"skippedThenCompleted", "coin", true, {S::Skip, S::Frame, S::Complete}, 0},
        OrderCase{"completedThenSkipped", "coin", true, {S::Complete, S::Frame, S::Skip}, 250},
        OrderCase{"sceneLoadThenCompleted", "coin", true, {S::ReloadMenu, S::Complete}, 250},
        OrderCase{"completedSceneLoadCompleted",
                  "coin",
                  true,
                  {S::Complete, S::ReloadMenu, S::Complete},
                  250},
        OrderCase{"noVideoReadyThenCompletion", "coin", false, {S::Complete}, 0},
        OrderCase{"noTagStored", "", true, {S::Complete}, 0},
        OrderCase{"unknownTag", "Coin", true, {S::Complete}, 0},
        OrderCase{"freeGiftCompleted", "free", true, {S::Complete}, 200},
        OrderCase{
            "freeGiftCompletedTwice", "free", true, {S::Complete, S::Frame, S::Complete}, 200},
        OrderCase{"freeGiftAfterTheMenuIsGone", "free", true, {S::LeaveMenu, S::Complete}, 0},
        OrderCase{"freeGiftMenuGoneAndBack",
                  "free",
                  true,
                  {S::LeaveMenu, S::Complete, S::ReloadMenu, S::Complete},
                  0}),
    [](const ::testing::TestParamInfo<OrderCase>& c) { return std::string(c.param.name); });

// The first video uses up the stored tag. The second request finds none, so its completion adds
// nothing and the total stays at 250.
TEST_F(ServicesTest, AStaleTagFromAnEarlierVideoPaysNothingForTheNext) {
    Load("-MainMenu");
    SimulatedAds& ads = world.services().ads;
    AdsManager& facade = *AdsManager::Instance.Get();
    ads.SetReady(AdNetwork::Vendor, AdKind::Rewarded, true);
    PlayerPrefs::SetString("WatchVideoKey", "coin");
    facade.ShowRewardedAd();
    ads.Finish(AdKind::Rewarded, true);
    world.Step();
    EXPECT_EQ(Coins(), 250);
    // A screen that asks for a video without storing a tag of its own.
    ads.SetReady(AdNetwork::AppLovin, AdKind::Rewarded, true);
    // Vendor's video was used up by the first showing, so this request is served by AppLovin.
    facade.ShowRewardedAd();
    ads.Finish(AdKind::Rewarded, true);
    world.Step();
    EXPECT_EQ(Coins(), 250);
    // Shows that the second video really ran, so the unchanged coins come from the missing tag and
    // not from a video that never appeared.
    EXPECT_EQ(ads.shownCount(AdKind::Rewarded), 2);
}

// shownFrom has a meaning only while shown is true; the row with nothing ready still has to fill
// it in, and the test ignores it there.
struct PreferenceCase {
    bool vendorReady, applovinReady;
    AdNetwork shownFrom;  // when one is shown
    bool shown;
};

class InterstitialPreference : public ServicesTest,
                               public ::testing::WithParamInterface<PreferenceCase> {};

// With both networks ready Vendor's ad is shown; with only AppLovin ready the request falls
// through to it. With neither ready nothing is shown, and both are asked to load instead.
TEST_P(InterstitialPreference, VendorFirstThenAppLovinElseBothLoad) {
    const PreferenceCase& c = GetParam();
    Load("-MainMenu");
    SimulatedAds& ads = world.services().ads;
    ads.SetReady(AdNetwork::Vendor, AdKind::Interstitial, c.vendorReady);
    ads.SetReady(AdNetwork::AppLovin, AdKind::Interstitial, c.applovinReady);
    AdsManager::Instance.Get()->ShowInterstitialAd();
    EXPECT_EQ(ads.shownCount(AdKind::Interstitial), c.shown ? 1 : 0);
    if (c.shown) {
        // An assertion rather than an expectation, because the lines below index the first entry.
        ASSERT_EQ(ads.OnShow().size(), 1u);
        EXPECT_EQ(ads.OnShow()[0].network, c.shownFrom);
        // Showing an ad uses up its readiness, so the same slot must load again before it can show
        // another.
        EXPECT_FALSE(ads.IsReady(c.shownFrom, AdKind::Interstitial));
        // The unit id has to belong to the network that shows the ad, which catches a facade that
        // picks one network but passes the other's id.
        EXPECT_EQ(ads.OnShow()[0].unitId, c.shownFrom == AdNetwork::Vendor
                                              ? "vendor-household-interstitial-01"
                                              : "applovin-household-interstitial-01");
    } else {
        // Exactly one request each also means that loading the menu had not asked for
        // interstitials already. AdMob takes no part in this fallback, so its count stays at 0.
        EXPECT_EQ(ads.loadRequests(AdNetwork::Vendor, AdKind::Interstitial), 1);
        EXPECT_EQ(ads.loadRequests(AdNetwork::AppLovin, AdKind::Interstitial), 1);
        EXPECT_EQ(ads.loadRequests(AdNetwork::AdMob, AdKind::Interstitial), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Networks, InterstitialPreference,
                         ::testing::Values(PreferenceCase{true, true, AdNetwork::Vendor, true},
                                           PreferenceCase{false, true, AdNetwork::AppLovin, true},
                                           PreferenceCase{true, false, AdNetwork::Vendor, true},
                                           PreferenceCase{false, false, AdNetwork::Vendor, false}));

// A total other than 250 would mean either that the second facade listens too, or that its removal
// took the first one's subscriptions along.
TEST_F(ServicesTest, ADuplicateFacadeHearsNothingAndTheFirstKeepsItsSubscriptions) {
    Load("-MainMenu");
    AdsManager* first = AdsManager::Instance.Get();
    Load("-MainMenu");  // the menu's own facade finds the first and removes itself
    EXPECT_EQ(AdsManager::Instance.Get(), first);
    EXPECT_EQ(Object::FindObjectsOfType<AdsManager>().size(), 1u);
    SimulatedAds& ads = world.services().ads;
    ads.SetReady(AdNetwork::Vendor, AdKind::Rewarded, true);
    PlayerPrefs::SetString("WatchVideoKey", "coin");
    first->ShowRewardedAd();
    ads.Finish(AdKind::Rewarded, true);
    world.Step();
    EXPECT_EQ(Coins(), 250);
}

TEST_F(ServicesTest, BannersShowAtTheTopAndHideOnEveryNetwork) {
    Load("-MainMenu");
    SimulatedAds& ads = world.services().ads;
    AdsManager& facade = *AdsManager::Instance.Get();
    EXPECT_TRUE(ads.bannerVisible());  // shown as the facade was enabled
    // Called while a banner is already up: the new network takes its place without a HideBanner
    // first.
    facade.ApplovinBanner();
    EXPECT_TRUE(ads.bannerVisible());
    EXPECT_EQ(ads.bannerNetwork(), AdNetwork::AppLovin);
    facade.HideBanner();
    EXPECT_FALSE(ads.bannerVisible());
    // Hiding is not final; another network's banner can be shown afterwards. DestroyBanner below
    // ends with nothing visible as well.
    facade.ShowAdmobDefaultBanner();
    EXPECT_EQ(ads.bannerNetwork(), AdNetwork::AdMob);
    facade.DestroyBanner();
    EXPECT_FALSE(ads.bannerVisible());
}

// Finish returns with the coins still at 0 and the next Step pays them. This is why the other
// tests step the world after a notice before they read the total.
TEST_F(ServicesTest, NoticesReachTheGameAtTheNextFrame) {
    Load("-MainMenu");
    SimulatedAds& ads = world.services().ads;
    ads.SetReady(AdNetwork::Vendor, AdKind::Rewarded, true);
    PlayerPrefs::SetString("WatchVideoKey", "coin");
    AdsManager::Instance.Get()->ShowRewardedAd();
    ads.Finish(AdKind::Rewarded, true);
    EXPECT_EQ(Coins(), 0);
    world.Step();
    EXPECT_EQ(Coins(), 250);
}

// The delay is 1 s of world time. After 0.9 s nothing is ready, and after 0.9 + 0.2 = 1.1 s the
// ads are; staying clear of exactly 1 s keeps frame rounding out of the result. No scene is
// loaded, so the services run on the world's clock alone.
TEST_F(ServicesTest, InTheWindowRequestedAdsLoadByThemselvesAfterTheDelay) {
    SimulatedAds& ads = world.services().ads;
    ads.LoadByThemselves(1);
    world.RunSeconds(0.9);
    EXPECT_FALSE(ads.IsReady(AdNetwork::AppLovin, AdKind::Rewarded));
    world.RunSeconds(0.2);
    EXPECT_TRUE(ads.IsReady(AdNetwork::AppLovin, AdKind::Rewarded));
    EXPECT_TRUE(ads.IsReady(AdNetwork::AdMob, AdKind::RewardedInterstitial));
    EXPECT_TRUE(ads.Show(AdNetwork::AppLovin, AdKind::Rewarded));
    EXPECT_FALSE(ads.IsReady(AdNetwork::AppLovin, AdKind::Rewarded));
    // Showing the ad emptied its slot. It fills again after another delay, though no one asked for
    // a load or finished the ad.
    world.RunSeconds(1.1);
    EXPECT_TRUE(ads.IsReady(AdNetwork::AppLovin, AdKind::Rewarded));
}

// --- links, analytics --------------------------------------------------------------------

struct LinkCase {
    const char* address;
    bool opened;
};

class LinkSafety : public ServicesTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkSafety, OnlyPlainWebAndStoreAddressesAreOpened) {
    const LinkCase& c = GetParam();
    std::vector<std::string> handedOn;
    // Stands in for the hand-off to the system, so the test records the address instead of
    // starting a browser.
    world.services().links.opener = [&](const std::string& a) { handedOn.push_back(a); };
    // Goes through the platform call that game code uses; the opened list checked below shows that
    // it ends in this world's services.
    Platform::links().OpenURL(c.address);
    EXPECT_EQ(handedOn.size(), c.opened ? 1u : 0u);
    EXPECT_EQ(world.services().links.opened().size(), c.opened ? 1u : 0u);
    if (!c.opened) {
        // A refusal is not silent: the newest log line must report it.
        EXPECT_NE(world.log().back().text.find("refused to open"), std::string::npos);
    }
}

// The scheme must be lower-case http, https or market, stand at the very start and have something
// after it. Spaces, tabs, line breaks and characters with a meaning to a shell are refused, even
// "&" between two query parameters. Their percent-encoded forms pass: "%24%28id%29" is opened
// while "$(id)" is not.
INSTANTIATE_TEST_SUITE_P(
    Addresses, LinkSafety,
    ::testing::Values(
        LinkCase{"https://household.example.com/privacy", true},
        LinkCase{"http://example.com/", true},
        LinkCase{"market://details?id=com.example.household", true}, LinkCase{"", false},
        LinkCase{"https://", false}, LinkCase{"file:///etc/passwd", false},
        LinkCase{"javascript:alert(1)", false}, LinkCase{"https://example.com/a b", false},
        LinkCase{"https://example.com/\n--help", false}, LinkCase{"-https://example.com", false},
        LinkCase{"HTTPS://EXAMPLE.COM", false},
        LinkCase{"https://store.example.com/developer?id=Household+Games", true},
        LinkCase{"https://example.com/a?b=%24%28id%29#top", true},
        LinkCase{"https://example.com/$(id)", false}, LinkCase{"https://example.com/`id`", false},
        LinkCase{"https://example.com/a;id", false},
        LinkCase{"https://example.com/a?b=1&c=2", false},
        LinkCase{"market://details?id=a|b", false}, LinkCase{"https://example.com/a>b", false},
        LinkCase{"https://example.com/a\\b", false}, LinkCase{"https://example.com/'a'", false},
        LinkCase{"https://example.com/{a}", false}, LinkCase{"https://example.com/*", false},
        LinkCase{"https://example.com/a\tb", false}));

TEST_F(ServicesTest, TheDependencyCheckReportsOnTheMainThreadOneFrameLater) {
    AnalyticsSink& sink = world.services().analytics;
    const std::thread::id main = std::this_thread::get_id();
    std::vector<std::pair<DependencyStatus, bool>> reports;
    // Set before the check is asked for, since this is the status the report will carry.
    sink.statusToReport = DependencyStatus::UnavailableMissing;
    sink.CheckAndFixDependencies(
        [&](DependencyStatus s) { reports.emplace_back(s, std::this_thread::get_id() == main); });
    // The callback must not run inside the call itself, so a caller can finish its own set-up
    // before the report arrives.
    EXPECT_TRUE(reports.empty());
    world.Step();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, DependencyStatus::UnavailableMissing);
    EXPECT_TRUE(reports[0].second);
}

// The space in "levelstart_ level_3" is part of the name, so the spelling without it counts 0.
// Quotes are ordinary characters too: the last lookup would match every event if names were pasted
// into a query.
TEST_F(ServicesTest, AnalyticsEventsAreCountedByExactName) {
    AnalyticsSink& sink = world.services().analytics;
    EXPECT_EQ(sink.Count("levelstart_ level_3"), 0);  // before the first event
    sink.LogEvent("levelstart_ level_3");
    sink.LogEvent("levelstart_ level_3");
    sink.LogEvent("x' OR '1'='1");
    EXPECT_EQ(sink.Count("levelstart_ level_3"), 2);
    EXPECT_EQ(sink.Count("levelstart_level_3"), 0);
    EXPECT_EQ(sink.Count("x' OR '1'='1"), 1);
    EXPECT_EQ(sink.Count("' OR 1=1 --"), 0);
}

TEST_F(ServicesTest, FailedDependenciesLeaveAnalyticsAndMessagingOff) {
    // Has to come before the load, because the scene's own components ask for the check as it
    // starts.
    world.services().analytics.statusToReport = DependencyStatus::UnavailableMissing;
    Load("Splash");
    world.RunFrames(2);
    EXPECT_FALSE(world.services().analytics.collectionEnabled());
    EXPECT_TRUE(world.services().messaging.topics().empty());
    // Counted rather than searched for, because two components check independently and each must
    // log its failure once.
    int errors = 0;
    for (const LogLine& line : world.log())
        if (line.level == LogLevel::Error &&
            line.text.find("dependencies: UnavailableMissing") != std::string::npos)
            ++errors;
    EXPECT_EQ(errors, 2);  // the analytics handler and the messaging behaviour
}

// The check runs at the start and then once a second, so 2.05 s holds the ones at 0, 1 and 2 s and
// gives three lines. The extra 0.05 s makes sure the third has run.
TEST_F(ServicesTest, OfflineThePromotionButtonHidesAndSaysSoEverySecond) {
    world.services().device.reachable = false;
    Load("-MainMenu");
    world.RunSeconds(2.05);
    EXPECT_FALSE(At("/Canvas/MainMenuPanel/Promotion/PromotionBtn").activeSelf());
    int lines = 0;
    for (const LogLine& line : world.log())
        if (line.text == "Error. Check internet connection!") ++lines;
    EXPECT_EQ(lines, 3);
    world.services().device.reachable = true;
    // One more second is enough for the next check to find the network and bring the button back.
    world.RunSeconds(1);
    EXPECT_TRUE(At("/Canvas/MainMenuPanel/Promotion/PromotionBtn").activeSelf());
}

// --- the prize wheel -------------------------------------------------------------------------

TEST_F(ServicesTest, TheWheelPaysTheSegmentThatStoppedUnderThePointer) {
    Load("-MainMenu");
    world.SetActive(At("/Canvas/SpinnerPanel"), true);
    world.Step();
    GiftSpinner& spinner = *GiftSpinner::Instance.Get();
    auto& wheel = *At("/Canvas/SpinnerPanel/Wheel").GetComponent<Rigidbody2D>();
    // Several spins, because the torque only has to lie between -1000 and -800 and the wheel may
    // stop on a different segment each time.
    for (int spin = 0; spin < 4; ++spin) {
        // The count is kept both in the preferences and in the spinner, so both are set to allow
        // exactly one spin. RotateWheel takes it from the stored count at once, before the wheel
        // stops.
        PlayerPrefs::SetInt("Spins", 1);
        spinner.SpinsLeft = 1;
        // The popup is the loop's end signal; left open from the spin before, it would end the
        // wait after 0 frames.
        world.SetActive(At("/Canvas/SpinnerPanel/RewardPopUp"), false);
        spinner.RotateWheel();
        EXPECT_GE(spinner.torqueCalculated, -1000);
        EXPECT_LE(spinner.torqueCalculated, -800);
        EXPECT_EQ(PlayerPrefs::GetInt("Spins"), 0);
        int frames = 0;
        // The limit of 3600 frames turns a wheel that never stops into a failed assertion instead
        // of an endless test.
        while (!At("/Canvas/SpinnerPanel/RewardPopUp").activeSelf() && frames < 60 * 60) {
            world.Step();
            ++frames;
        }
        ASSERT_TRUE(At("/Canvas/SpinnerPanel/RewardPopUp").activeSelf()) << "spin " << spin;
        // The popup may open only once the wheel is at rest, or it could turn on to another
        // segment after the prize was chosen.
        EXPECT_EQ(wheel.angularVelocity(), 0);
        EXPECT_TRUE(wheel.IsSleeping());

        // The prize lies under the pointer: the pointer's tip is inside its box, seen from the
        // segment's own frame the wheel's transform has put it in.
        GameObject* prize = spinner.Item.Get();
        ASSERT_NE(prize, nullptr);
        const Vector3 tip = At("/Canvas/SpinnerPanel/Pointer").transform().position();
        const Vector3 local = prize->transform().InverseTransformPoint(tip);
        // Half the size, because the local point is measured from the segment's origin, where the
        // box is taken to be centred.
        const Vector2 half = prize->GetComponent<BoxCollider2D>()->size * 0.5f;
        // Contact is made by the pointer's round edge, so its centre may lie up to 0.06 outside
        // the box and still select the segment.
        const float reach = 0.05f + 0.01f;  // the pointer's radius and the physics skin
        EXPECT_LE(std::abs(local.x), half.x + reach) << "spin " << spin;
        EXPECT_LE(std::abs(local.y), half.y + reach) << "spin " << spin;
        // The amount the player reads has to come from the same segment that was just checked
        // against the pointer.
        EXPECT_EQ(At("/Canvas/SpinnerPanel/RewardPopUp/Amount").GetComponent<Text>()->text,
                  std::to_string(prize->GetComponent<SpinnerItem>()->RewardAmount));
    }
}

// What the window's ad dialog tells the player while an ad shows. An interstitial stays until
// it is closed, so it never promises that the game goes on by itself; a rewarded one counts
// down to its reward.
TEST(AdDialogTest, TheDialogSaysWhatClosingTheAdDoes) {
    // The reward takes 5 s and the remaining time is rounded up: at 0.2 s, 4.8 s are left and the
    // line says 5; at 4.5 s, 0.5 s are left and it says 1; at exactly 5 s it is earned. An
    // interstitial's line is the same at 4.5 s and at 9 s.
    struct Case {
        AdNetwork network;
        AdKind kind;
        double shown;
        const char* line;
    } cases[] = {
        {AdNetwork::Vendor, AdKind::Interstitial, 0,
         "Engine network interstitial. Close it to go on."},
        {AdNetwork::AdMob, AdKind::Interstitial, 4.5, "AdMob interstitial. Close it to go on."},
        {AdNetwork::AdMob, AdKind::Interstitial, 9, "AdMob interstitial. Close it to go on."},
        {AdNetwork::AppLovin, AdKind::Rewarded, 0.2,
         "AppLovin rewarded video. Your reward in 5 s; closing now skips it."},
        {AdNetwork::AdMob, AdKind::RewardedInterstitial, 4.5,
         "AdMob rewarded interstitial. Your reward in 1 s; closing now skips it."},
        {AdNetwork::AdMob, AdKind::Rewarded, 5, "AdMob rewarded video. Reward earned."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdDialogLine(c.network, c.kind, c.shown), c.line) << c.shown << " s";
}

}  // namespace
