/*
 * Tests the ad classes against a scripted network that answers later, from worker threads or
 * posted to the main thread. A test loads a JSON script, sets where callbacks run, loads an ad and
 * then runs frames until the expected answer has arrived. Full-screen ads and banners appear as
 * panels of the overlay, which the tests find by panel id and tap like a player would. Events are
 * gathered in a log, whose size tells when to go on and whose order is then compared. Waiting a
 * short real time shows that something does not happen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/Device.h"
#include "engine/platform/Screen.h"
#include "sdk/ads/BannerView.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/MobileAds.h"
#include "sdk/ads/RewardedAd.h"
#include "sdk/common/AdOverlay.h"
#include "sdk/common/SdkScript.h"
#include "tests/sdk/SdkTestSupport.h"

namespace {

using namespace sdk::ads;
using sdk::common::AdOverlay;
using sdk::common::SdkScript;
using sdk::testing::FrameFor;
using sdk::testing::FrameUntil;
using sdk::testing::ThreadSeen;

// Events as they arrive, from any thread.
struct EventLog {
    // Guards the list, because listeners may add to it from a worker while the test reads it.
    std::mutex mutex;
    std::vector<std::string> events;
    void Add(const std::string& event) {
        std::lock_guard lock(mutex);
        events.push_back(event);
    }
    // Returns a copy, so the caller can look through it after the lock is released.
    std::vector<std::string> Get() {
        std::lock_guard lock(mutex);
        return events;
    }
    size_t Size() { return Get().size(); }
};

// Loads an ad and runs frames until the answer is in. The returned pointer is null when the load
// failed or timed out, so callers check it before use.
template <class Ad>
std::unique_ptr<Ad> LoadAd(engine::testing::World& world, const std::string& unit = "demo-interstitial") {
    // Both values are shared with the callback, because a late answer can arrive after this
    // function has given up waiting and returned.
    auto result = std::make_shared<std::unique_ptr<Ad>>();
    auto done = std::make_shared<std::atomic<bool>>(false);
    // The ad is stored before the flag is set, so a loop that sees the flag can take the ad.
    Ad::Load(unit, AdRequest{}, [result, done](std::unique_ptr<Ad> ad, std::optional<LoadAdError>) {
        *result = std::move(ad);
        *done = true;
    });
    // An ASSERT would return without a value, which gtest allows just in void functions.
    EXPECT_TRUE(FrameUntil(world, [&] { return done->load(); }));
    return std::move(*result);
}

// Writes each event of a full-screen ad into the log as text. The listeners hold the log by
// reference, so it must live as long as the ad can raise events.
template <class Ad>
void Subscribe(Ad& ad, EventLog& log) {
    ad.OnAdFullScreenContentOpened().AddListener([&] { log.Add("opened"); });
    ad.OnAdImpressionRecorded().AddListener([&] { log.Add("impression"); });
    ad.OnAdPaid().AddListener(
        [&](AdValue value) { log.Add("paid " + std::to_string(value.value) + " " + value.currencyCode); });
    ad.OnAdClicked().AddListener([&] { log.Add("clicked"); });
    ad.OnAdFullScreenContentClosed().AddListener([&] { log.Add("closed"); });
    ad.OnAdFullScreenContentFailed().AddListener(
        [&](AdError error) { log.Add("failed: " + error.GetMessage()); });
}

// The panel must be open and have a close button, since both results are used without a check.
// Call it before the tap that closes the panel.
engine::Vector2 CloseButton(int panel) {
    return AdOverlay::Get(panel)->FindButton("close")->rect.center();
}

TEST(NetworkOne, LoadAnswersReachTheCallerFromAWorkerOrPostedToTheMainThread) {
    for (bool onMain : {false, true}) {
        SCOPED_TRACE(onMain ? "events on the main thread" : "events on the network's threads");
        engine::testing::World world;
        // The setting is static, so it is chosen again for each pass instead of relying on what an
        // earlier test left.
        MobileAds::SetRaiseAdEventsOnMainThread(onMain);
        ThreadSeen seen;
        InterstitialAd::Load("demo-interstitial", AdRequest{},
                             [&](std::unique_ptr<InterstitialAd> ad, std::optional<LoadAdError> error) {
                                 EXPECT_TRUE(ad);
                                 EXPECT_FALSE(error);
                                 seen.Record();
                             });
        // Checked before the first frame runs, so a callback made inside Load would show up here.
        EXPECT_EQ(seen.calls, 0) << "never inside Load";
        // Record raises the count last, so once it is 1 both thread flags have been written.
        ASSERT_TRUE(FrameUntil(world, [&] { return seen.calls == 1; }));
        EXPECT_EQ(seen.onMain.load(), onMain);
        // The flags are opposites: a posted answer runs on the main thread, any other on a pool
        // worker.
        EXPECT_EQ(seen.onWorker.load(), !onMain);
    }
}

TEST(NetworkOne, AShownInterstitialRaisesItsEventsInOrderAndClosesFromItsButton) {
    engine::testing::World world;
    MobileAds::SetRaiseAdEventsOnMainThread(true);
    // Sets the amount and currency that return in the "paid 2500 EUR" entry below.
    SdkScript::LoadFromText(R"({"ads": {"networkOne": {"paid": {"valueMicros": 2500, "currency": "EUR"}}}})");
    auto ad = LoadAd<InterstitialAd>(world);
    ASSERT_TRUE(ad);
    EventLog log;
    Subscribe(*ad, log);
    ASSERT_TRUE(ad->CanShowAd());
    ad->Show();
    int panel = ad->panelId();
    ASSERT_NE(panel, 0);
    auto shown = AdOverlay::Get(panel);
    EXPECT_EQ(shown->kind, sdk::common::OverlayPanelKind::FullScreenAd);
    EXPECT_EQ(shown->rect.width, float(engine::Screen::width));
    EXPECT_FALSE(ad->CanShowAd()) << "an ad shows once";
    // Opened, impression and paid arrive without any tap. Waiting for them first keeps the later
    // click from mixing with them.
    ASSERT_TRUE(FrameUntil(world, [&] { return log.Size() == 3; }));

    // This spot is on the ad but off the close button, so it counts as a click and leaves the
    // panel open.
    AdOverlay::Tap({100, 100});
    AdOverlay::Tap(CloseButton(panel));
    EXPECT_FALSE(AdOverlay::IsOpen(panel));
    ASSERT_TRUE(FrameUntil(world, [&] { return log.Size() == 5; }));
    EXPECT_EQ(log.Get(),
              (std::vector<std::string>{"opened", "impression", "paid 2500 EUR", "clicked", "closed"}));

    // A second Show doesn't throw. It reports a failure event and leaves the panel id at 0.
    ad->Show();
    ASSERT_TRUE(FrameUntil(world, [&] { return log.Size() == 6; }));
    EXPECT_EQ(log.Get().back(), "failed: The ad has already been shown.");
    EXPECT_EQ(ad->panelId(), 0);
}

TEST(NetworkOne, ScriptedShowFailureAndDestroyRaiseNothingElse) {
    engine::testing::World world;
    MobileAds::SetRaiseAdEventsOnMainThread(true);
    // The list of results is used up one per Show, so the first attempt fails and the second
    // succeeds.
    SdkScript::LoadFromText(
        R"({"ads": {"networkOne": {"interstitial": {"show": {"result": ["failure", "success"],
                                "error": "App not in foreground."}}}}})");
    auto ad = LoadAd<InterstitialAd>(world);
    ASSERT_TRUE(ad);
    EventLog log;
    Subscribe(*ad, log);
    ad->Show();
    EXPECT_EQ(ad->panelId(), 0);
    ASSERT_TRUE(FrameUntil(world, [&] { return log.Size() == 1; }));
    EXPECT_EQ(log.Get()[0], "failed: App not in foreground.");

    // A failed attempt doesn't use the ad up, so the same object can be shown again.
    ad->Show();
    int panel = ad->panelId();
    // Destroyed before another frame runs, so the events of the second Show are still on their way
    // and must be dropped. The log keeps just the earlier failure.
    ad->Destroy();
    EXPECT_FALSE(AdOverlay::IsOpen(panel));
    FrameFor(world, 0.05);
    EXPECT_EQ(log.Size(), 1u) << "a destroyed ad raises nothing";
}

TEST(NetworkOne, LoadFailuresCarryTheirCodeAndText) {
    struct Case {
        const char* name;
        const char* script;
        std::string unit;
        bool offline;
        int code;
        std::string message;
    };
    // Two failures come from the script. The empty id and the missing connection fail with an
    // empty script, so those checks belong to the load itself.
    const Case cases[] = {
        {"no fill", R"({"ads": {"networkOne": {"interstitial": {"fill": false}}}})", "demo", false,
         AdError::NO_FILL, "No fill."},
        {"scripted failure",
         R"({"ads": {"networkOne": {"interstitial": {"load": {"result": "failure", "error": "Timeout."}}}}})",
         "demo", false, AdError::NETWORK_ERROR, "Timeout."},
        {"empty unit id", "{}", "", false, AdError::INVALID_REQUEST,
         "Invalid request: the ad unit id is empty."},
        {"offline", "{}", "demo", true, AdError::NETWORK_ERROR, "Network error: no connection."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::World world;
        SdkScript::LoadFromText(c.script);
        // Set in each case, also to false, so that a case doesn't depend on the one before it.
        engine::Device::SetOffline(c.offline);
        // With answers on the main thread, the plain locals below need no lock: the callback runs
        // within the frames that this test drives.
        MobileAds::SetRaiseAdEventsOnMainThread(true);
        std::optional<LoadAdError> seen;
        // Starts as true, so the check for false proves that the callback really delivered a null
        // ad.
        bool ad = true, called = false;
        InterstitialAd::Load(c.unit, AdRequest{},
                             [&](std::unique_ptr<InterstitialAd> loaded, std::optional<LoadAdError> error) {
                                 ad = loaded != nullptr;
                                 seen = error;
                                 called = true;
                             });
        ASSERT_TRUE(FrameUntil(world, [&] { return called; }));
        EXPECT_FALSE(ad);
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->GetCode(), c.code);
        EXPECT_EQ(seen->GetMessage(), c.message);
        // The failure still names the unit that was asked for, even when that id is empty.
        EXPECT_EQ(seen->GetResponseInfo().GetAdUnitId(), c.unit);
    }
}

TEST(NetworkOne, ANetworkThatNeverAnswersNeverCallsBack) {
    engine::testing::World world;
    SdkScript::LoadFromText(R"({"ads": {"networkOne": {"initialize": {"result": "never"},
                                "rewarded": {"load": {"result": "never"}}}}})");
    // Atomic because this test doesn't choose the callback thread, so a wrong answer could come
    // from a worker.
    std::atomic<int> calls{0};
    MobileAds::Initialize([&](const InitializationStatus&) { ++calls; });
    RewardedAd::Load("demo-rewarded", AdRequest{},
                     [&](std::unique_ptr<RewardedAd>, std::optional<LoadAdError>) { ++calls; });
    // Silence can't be waited for with a condition, so a tenth of a second of frames has to do.
    FrameFor(world, 0.1);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(MobileAds::IsInitialized());
}

TEST(NetworkOne, TheRewardComesOnlyAfterTheAdWasWatchedLongEnough) {
    for (bool watchLongEnough : {true, false}) {
        SCOPED_TRACE(watchLongEnough ? "watched" : "closed early");
        engine::testing::World world;
        MobileAds::SetRaiseAdEventsOnMainThread(true);
        // The reward is due after 0.5 seconds. The first pass closes the ad after 0.6 and the
        // second after 0.2.
        SdkScript::LoadFromText(R"({"ads": {"networkOne": {"rewarded": {"rewardAfter": 0.5,
                                    "reward": {"type": "stars", "amount": 3}}}}})");
        auto ad = LoadAd<RewardedAd>(world, "demo-rewarded");
        ASSERT_TRUE(ad);
        EventLog log;
        Subscribe(*ad, log);
        ad->Show([&](Reward reward) {
            log.Add("reward " + reward.type + " " + std::to_string(int(reward.amount)));
        });
        int panel = ad->panelId();
        world.Seconds(watchLongEnough ? 0.6f : 0.2f);
        AdOverlay::Tap(CloseButton(panel));
        // Opened, impression, paid and closed make four entries, and the reward is the fifth.
        size_t expected = watchLongEnough ? 5 : 4;
        ASSERT_TRUE(FrameUntil(world, [&] { return log.Size() == expected; }));
        // Runs on a little after the expected count, so that a stray late event, such as a reward
        // after an early close, makes the next check fail.
        FrameFor(world, 0.05);
        auto events = log.Get();
        ASSERT_EQ(events.size(), expected);
        EXPECT_EQ(events.back(), "closed");
        if (watchLongEnough) {
            // Index 3 lies between "paid" and "closed", so the reward is given before the ad
            // reports that it closed.
            EXPECT_EQ(events[3], "reward stars 3");
        }
    }
}

TEST(NetworkOne, InitializeReportsAdapterStatesAndKeepsTheChildDirectedTag) {
    engine::testing::World world;
    SdkScript::LoadFromText(
        R"({"ads": {"networkOne": {"adapters": {"DemoAdapter": "Ready", "SlowAdapter": "NotReady"}}}})");
    RequestConfiguration configuration;
    configuration.tagForChildDirectedTreatment = TagForChildDirectedTreatment::True;
    MobileAds::SetRequestConfiguration(configuration);
    EXPECT_EQ(MobileAds::GetRequestConfiguration().tagForChildDirectedTreatment,
              TagForChildDirectedTreatment::True);
    EXPECT_TRUE(world.LogContains("child-directed: true"));

    std::optional<InitializationStatus> status;
    MobileAds::Initialize([&](const InitializationStatus& s) { status = s; });
    ASSERT_TRUE(FrameUntil(world, [&] { return MobileAds::IsInitialized(); }));
    // IsInitialized can turn true before the callback has run, so the status gets a wait of its
    // own. A timeout here shows in the assertion that follows.
    FrameUntil(world, [&] { return status.has_value(); });
    ASSERT_TRUE(status);
    auto& adapters = status->GetAdapterStatusMap();
    ASSERT_EQ(adapters.size(), 2u);
    // The statuses are a list of pairs that is read by position here and by class name below.
    EXPECT_EQ(adapters[0].first, "DemoAdapter");
    EXPECT_EQ(adapters[0].second.initializationState, AdapterState::Ready);
    EXPECT_EQ(status->GetAdapterStatusForClassName("SlowAdapter").initializationState,
              AdapterState::NotReady);
}

TEST(NetworkOne, AHiddenBannerStaysHiddenWhenItsAdLoads) {
    engine::testing::World world;
    MobileAds::SetRaiseAdEventsOnMainThread(true);
    BannerView banner("demo-banner", AdSize::Banner, AdPosition::Bottom);
    EventLog log;
    banner.OnBannerAdLoaded().AddListener([&] { log.Add("loaded"); });
    banner.OnAdImpressionRecorded().AddListener([&] { log.Add("impression"); });
    // Hidden before the load starts, so the ad arrives at a banner that is already hidden. The
    // panel must then exist but stay invisible, and no impression is logged yet.
    banner.Hide();
    banner.LoadAd(AdRequest{});
    ASSERT_TRUE(FrameUntil(world, [&] { return log.Size() == 1; }));
    ASSERT_TRUE(banner.IsLoaded());
    ASSERT_NE(banner.panelId(), 0);
    EXPECT_FALSE(AdOverlay::Get(banner.panelId())->visible);
    EXPECT_TRUE(AdOverlay::VisiblePanels().empty());

    banner.Show();
    // A copy of the panel as it is now; later changes to the banner don't reach it.
    auto strip = *AdOverlay::Get(banner.panelId());
    EXPECT_TRUE(strip.visible);
    EXPECT_EQ(strip.kind, sdk::common::OverlayPanelKind::Banner);
    // Centred: (1280 - 320) / 2 = 480. A y of 0 is the bottom edge, as the rectangle's origin is
    // at the bottom left.
    EXPECT_EQ(strip.rect, engine::Rect(480, 0, 320, 50)) << "bottom centre of a 1280x720 screen";
    // The impression is the second entry, so it was raised by showing the banner and not by
    // loading it.
    ASSERT_TRUE(FrameUntil(world, [&] { return log.Size() == 2; }));
    EXPECT_EQ(log.Get()[1], "impression");

    banner.Destroy();
    EXPECT_TRUE(AdOverlay::VisiblePanels().empty());
    // A destroyed banner has no size left, and asking for it gives 0 instead of an error.
    EXPECT_EQ(banner.GetWidthInPixels(), 0.0f);
}

TEST(NetworkOne, BannerSizesInPixelsFollowTheScreenDensity) {
    engine::testing::World world;
    // Set before the table is built, because its last two rows ask for sizes fitted to the current
    // screen.
    engine::Screen::dpi = 320.0f;  // two pixels per dp
    struct Case {
        AdSize size;
        float width, height;
    };
    // Sizes in dp are doubled: a 320 by 50 banner becomes 640 by 100. For the full-width row, 15%
    // of 360 dp is 54 dp, or 108 pixels.
    const Case cases[] = {
        {AdSize::Banner, 640, 100},
        {AdSize::MediumRectangle, 600, 500},
        {AdSize::Leaderboard, 1456, 180},
        // The 1280-pixel safe area is 640 dp wide; a landscape adaptive banner is at most 15% of 360 dp tall.
        {AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::FULL_WIDTH), 1280, 108},
        {AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(320), 640, 100},
    };
    for (const Case& c : cases) {
        // The view is neither loaded nor shown, so its size must be known from the requested
        // format alone.
        BannerView view("demo-banner", c.size, AdPosition::Top);
        EXPECT_EQ(view.GetWidthInPixels(), c.width);
        EXPECT_EQ(view.GetHeightInPixels(), c.height);
    }
}

}  // namespace
