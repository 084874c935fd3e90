/*
 * Drives the ad viewers and the AdsHandler front against scripted ad networks, checking load
 * states, retry delays, the spacing between interstitials, banner visibility and rewards.
 * SdkScript decides how a network answers, and the AppConnections callbacks tell the front which
 * start-up modules are ready. Requests go through the front or straight to a viewer, answers come
 * back from worker threads, and a test then waits with Until for a state or log line. Order
 * matters: the script is loaded before the request it is meant to answer, and a viewer is attached
 * to the front before the front is asked to show.
 */
#include <gtest/gtest.h>

#include "app/Zavrin/AppConnections.h"
#include "app/Zavrin/Modules/Ads/Scripts/AdMobBannerAdViewer.h"
#include "app/Zavrin/Modules/Ads/Scripts/AdMobInterstitialAdViewer.h"
#include "app/Zavrin/Modules/Ads/Scripts/AdsHandler.h"
#include "app/Zavrin/Modules/Ads/Scripts/IronSourceBannerAdViewer.h"
#include "app/Zavrin/Modules/Ads/Scripts/IronSourceInterstitialAdViewer.h"
#include "app/Zavrin/Modules/Ads/Scripts/RewardedAdViewer.h"
#include "app/Zavrin/Modules/IronSource/Scripts/IronSourceAdsViewer.h"
#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "sdk/ads/BannerView.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/MediationAds.h"
#include "sdk/ads/MobileAds.h"
#include "sdk/ads/RewardedAd.h"
#include "sdk/common/AdOverlay.h"
#include "sdk/common/SdkScript.h"
#include "tests/sdk/SdkTestSupport.h"

using namespace Zavrin::Modules::Ads::Scripts;
using sdk::common::AdOverlay;
using sdk::common::SdkScript;

namespace {

// Stands in for a start-up module until those modules land: only its flag is read.
struct StandInModule : engine::Behaviour {
    bool IsInitialized = false;
};

// Every answer at once (through a worker), rewards after half a second on screen.
const char* SCRIPT = R"({"ads": {
  "networkOne": {
    "initialize": {"result": "success"},
    "interstitial": {"fill": true, "load": {"result": "success"}, "show": {"result": "success"}},
    "rewarded": {"fill": true, "load": {"result": "success"}, "show": {"result": "success"},
                 "rewardAfter": 0.5, "reward": {"type": "coins", "amount": 2.5}},
    "banner": {"fill": true, "load": {"result": ["failure", "success"], "error": "No fill."}},
    "paid": {"valueMicros": 1000, "currency": "USD"}},
  "networkTwo": {
    "initialize": {"result": "success"},
    "interstitial": {"fill": true, "load": {"result": "success"}, "show": {"result": "success"}}}}})";

// The ads front with the first network started as its start-up module starts it (events on the
// main thread, child-directed requests), and stand-ins for the consent and network modules.
struct AdViewersTest : ::testing::Test {
    engine::testing::World world;
    AdsHandler* ads = nullptr;
    StandInModule* consent = nullptr;
    StandInModule* adMob = nullptr;
    // A plain flag in place of a module. The connection set in the constructor reads it when
    // called, so setting it is enough to report the second network as ready.
    bool ironSource = false;

    explicit AdViewersTest(const char* script = SCRIPT) {
        // Loaded ahead of Initialize, because the answer to that call is scripted as well.
        SdkScript::LoadFromText(script);
        // With events raised on the main thread, viewer state changes between the test's own steps
        // and not while a check is reading it.
        sdk::ads::MobileAds::SetRaiseAdEventsOnMainThread(true);
        sdk::ads::RequestConfiguration configuration;
        configuration.tagForChildDirectedTreatment = sdk::ads::TagForChildDirectedTreatment::True;
        sdk::ads::MobileAds::SetRequestConfiguration(configuration);
        sdk::ads::MobileAds::Initialize([](const sdk::ads::InitializationStatus&) {});
        auto& modules = world.Create("Modules");
        consent = &modules.AddComponent<StandInModule>();
        adMob = &modules.AddComponent<StandInModule>();
        // The callbacks hold Refs, not raw pointers: once a module is destroyed its Ref tests
        // false, and the connection reports not ready instead of reading a dead object.
        engine::Ref<StandInModule> consentRef(consent), adMobRef(adMob);
        Zavrin::AppConnections::Set(&Zavrin::AppConnections::consentFormInitialized, [consentRef] {
            return consentRef && consentRef->IsInitialized;
        });
        Zavrin::AppConnections::Set(&Zavrin::AppConnections::adMobInitialized, [adMobRef] {
            return adMobRef && adMobRef->IsInitialized;
        });
        Zavrin::AppConnections::Set(&Zavrin::AppConnections::ironSourceInitialized, [this] { return ironSource; });
        auto& object = world.Create("Ads");
        ads = &object.AddComponent<AdsHandler>();
        ads->HasBannerAds = true;
        ads->HasInterstitialAds = true;
        // Lets the front start with its banner and interstitial switches already set.
        world.Frame();
    }

    // The first network's region: consent given and the network started.
    void FirstNetworkReady() {
        consent->IsInitialized = adMob->IsInitialized = true;
        world.Frame(2);
        // A failed ASSERT returns from this helper alone. The test is marked as failed but goes on
        // in the caller.
        ASSERT_TRUE(ads->IsInitialized);
    }
    // Real seconds: generous, since the SDK stand-ins answer from worker threads on a loaded machine.
    bool Until(const std::function<bool()>& done, double seconds = 20.0) {
        return sdk::testing::FrameUntil(world, done, seconds);
    }
    static void TapClose(int panel) {
        // Checked first because the next line uses the panel and its button without testing them.
        // As above, a failure leaves just this helper.
        ASSERT_TRUE(AdOverlay::IsOpen(panel));
        AdOverlay::Tap(AdOverlay::Get(panel)->FindButton("close")->rect.center());
    }
    // Puts the viewer on an object of its own. It starts with the following frames, so a test can
    // still set fields straight after this call.
    template <class T>
    T& Viewer(const std::string& name = "Viewer") {
        return world.Create(name).AddComponent<T>();
    }
};

// The schedule both first-network viewers must follow, written out separately so that they are not
// checked against themselves. Failures 1 to 5 wait 10 s; from the 6th the wait grows by 10 s a
// time, so n = 6 gives 20 and n = 20 gives 160. From the 21st on, -999 stands for no further
// retry.
float ExpectedRetryDelay(int n) {
    if (n <= 5) return 10.0f;
    if (n <= 20) return 10.0f * float(n - 5) + 10.0f;
    return -999.0f;
}

}  // namespace

TEST_F(AdViewersTest, RetryDelaysGrowAfterFiveFailuresAndStopAfterTwenty) {
    auto& interstitial = Viewer<AdMobInterstitialAdViewer>();
    auto& rewarded = Viewer<RewardedAdViewer>();
    for (int n = 1; n <= 21; ++n) {
        // The counter is written directly, so the delays can be read without waiting through real
        // failures.
        interstitial._adFailedRetryCounter = n;
        rewarded.adFailedRetryCounter = n;
        EXPECT_EQ(interstitial.GetDelayForReloadingAfterFail(), ExpectedRetryDelay(n)) << n;
        EXPECT_EQ(rewarded.GetDelayForReloadingAfterFail(), ExpectedRetryDelay(n)) << n;
    }
    EXPECT_TRUE(world.LogContains(
        "Ad Failed Retry Delay is increased to 20 secs as ad has failed consequently 6 times"));
    EXPECT_TRUE(world.LogContains(
        "Ad Failed Retry Delay is increased to 160 secs as ad has failed consequently 20 times"));
    EXPECT_TRUE(
        world.LogContains("Ad has failed 21 times. Ad Failed Retry Delay is set to -999f so that it will "
                          "never be called again"));
    // The rewarded viewer first works out 10 * (21 - 5) + 10 = 170 and logs it, then logs the
    // switch to -999. The value it returns is still -999.
    EXPECT_TRUE(world.LogContains(
        "Reward Ad Failed Retry Delay is increased to 170 secs as ad has failed consequently 21 times"));
    EXPECT_TRUE(
        world.LogContains("Reward Ad has failed 21 times. Ad Failed Retry Delay is set to -999f so that it "
                          "will never be called again"));
    EXPECT_EQ(world.CountLog("increased to 10 secs"), 0) << "no line for the first five";
}

// The spacing is 90 s, and a wait of exactly that length already counts as long enough. The three
// cases run on one viewer, so each begins in the state the one before it left.
TEST_F(AdViewersTest, AnInterstitialShowsOnlyOnceTheSpacingHasPassed) {
    auto& viewer = Viewer<AdMobInterstitialAdViewer>();
    ads->InterstitialAdViewer = &viewer;
    FirstNetworkReady();
    struct Case {
        float elapsed;  // seconds since the last show; 0: exactly the spacing
        bool shows;
    };
    for (Case c : {Case{89.9f, false}, Case{0.0f, true}, Case{90.1f, true}}) {
        SCOPED_TRACE(c.elapsed);
        // The guard matters, since LoadInterstitialAd without a delay would replace an ad that is
        // already loaded. After a case that showed, the close has begun a reload, and a call made
        // during that is ignored.
        if (viewer._adLoadState != AdLoadState::Loaded) viewer.LoadInterstitialAd();
        ASSERT_TRUE(Until([&] { return viewer._adLoadState == AdLoadState::Loaded; }));
        world.ClearLog();
        if (c.elapsed > 0.0f) {
            viewer.LastInterstitialShownTime = engine::Time::time - c.elapsed;
        } else {
            // In floating point, time minus (time minus 90) need not be exactly 90. The spacing is
            // therefore set to the very difference the viewer will get, which makes this a true
            // test of equality.
            viewer.LastInterstitialShownTime = engine::Time::time - 90.0f;
            ads->TimeBetweenInterstitialAdInSecs = engine::Time::time - viewer.LastInterstitialShownTime;
        }
        const float before = viewer.LastInterstitialShownTime;
        ads->ShowInterstitialAd();
        // Puts the usual spacing back for the next case.
        ads->TimeBetweenInterstitialAdInSecs = 90.0f;
        EXPECT_EQ(world.LogContains("Showing interstitial ad."), c.shows);
        EXPECT_EQ(world.LogContains("Interstitial Ad is NOT shown as time passed since last ad is only "),
                  !c.shows);
        // A refused request must not restart the waiting time; the old stamp stays.
        EXPECT_EQ(viewer.LastInterstitialShownTime, c.shows ? engine::Time::time : before);
        EXPECT_EQ(viewer._adLoadState, AdLoadState::Loaded) << "on screen the state stays Loaded";
        if (c.shows) {
            // Read before the close, because the close starts a reload and the viewer's ad is then
            // no longer this one.
            int panel = viewer._interstitialAd->panelId();
            ASSERT_TRUE(
                Until([&] { return world.LogContains("Interstitial ad full screen content opened."); }));
            TapClose(panel);
            // Closing the ad is enough to start the next load; the test asks for none.
            ASSERT_TRUE(Until([&] { return viewer._adLoadState == AdLoadState::Loading; }));
            EXPECT_TRUE(world.LogContains("Interstitial Ad full screen content closed."));
        }
    }
    // The scripted value of 1000 is in micros and is logged as it stands, without conversion.
    EXPECT_TRUE(world.LogContains("Interstitial ad paid 1000 USD."));
}

// Follows one viewer through its states in sequence: None while offline, Loading, Loaded, Loading
// again during a retry wait, and Failed once the retries are used up. The steps depend on one
// another, so they cannot be reordered.
TEST_F(AdViewersTest, InterstitialLoadStatesFollowLoadsFailuresAndShowRequests) {
    auto& viewer = Viewer<AdMobInterstitialAdViewer>();
    ads->InterstitialAdViewer = &viewer;
    FirstNetworkReady();

    // Offline the first load is dropped, not retried.
    engine::Device::SetOffline(true);
    // A load asked for offline leaves the state at None, so the same call can start afresh once
    // the network is back.
    viewer.LoadInterstitialAd();
    EXPECT_EQ(viewer._adLoadState, AdLoadState::None);
    EXPECT_TRUE(world.LogContains("No Internet Connection"));
    engine::Device::SetOffline(false);

    viewer.LoadInterstitialAd();
    EXPECT_EQ(viewer._adLoadState, AdLoadState::Loading);
    // Both forms of the call are ignored while a load is under way, so a single loading line is
    // expected.
    viewer.LoadInterstitialAd();
    viewer.LoadInterstitialAd(0.0f);
    EXPECT_EQ(world.CountLog("Loading the interstitial ad."), 1) << "one load at a time";
    // A show request during a load warns and neither shows an ad nor starts a second load.
    ads->ShowInterstitialAd();
    EXPECT_TRUE(world.LogContains("warning: Interstitial ad is not ready yet."));
    // Stops just short of the 2 s wait that comes before the load itself.
    world.Seconds(1.9f);
    EXPECT_FALSE(viewer._interstitialAd) << "the load is asked for 2 s after the request";
    ASSERT_TRUE(Until([&] { return viewer._adLoadState == AdLoadState::Loaded; }));
    EXPECT_TRUE(world.LogContains("Interstitial ad loaded with response : "));
    viewer.LoadInterstitialAd(0.0f);
    EXPECT_EQ(world.CountLog("Loading the interstitial ad."), 1) << "the delayed path leaves a loaded ad";

    // A failure is retried at once (the state is Loading during the wait), and a success resets the count.
    SdkScript::LoadFromText(
        R"({"ads": {"networkOne": {"interstitial": {"load": {"result": ["failure", "success"],
        "error": "Scripted."}}}}})");
    // Starting from 3, the scripted failure makes it 4, which is still within the first five, so
    // the retry comes after 10 s.
    viewer._adFailedRetryCounter = 3;
    // An ad is already loaded here. Called without a delay, the method loads again all the same,
    // unlike the call with 0.0f above.
    viewer.LoadInterstitialAd();
    ASSERT_TRUE(Until([&] { return viewer._adFailedRetryCounter == 4; }));
    EXPECT_EQ(viewer._adLoadState, AdLoadState::Loading);
    EXPECT_TRUE(world.LogContains("error: Interstitial ad failed to load an ad with error : "));
    // 9 s is short of the 10 s retry wait, so there must be no ad yet.
    world.Seconds(9.0f);
    EXPECT_FALSE(viewer._interstitialAd);
    ASSERT_TRUE(Until([&] { return viewer._adLoadState == AdLoadState::Loaded; }));
    EXPECT_EQ(viewer._adFailedRetryCounter, 0);

    // After the 21st failure nothing is retried until a show request starts one load.
    SdkScript::LoadFromText(R"({"ads": {"networkOne": {"interstitial": {"load": {"result": "failure"}}}}})");
    // One more failure makes 21, the first count at which the delay is -999.
    viewer._adFailedRetryCounter = 20;
    viewer.LoadInterstitialAd();
    ASSERT_TRUE(Until([&] { return viewer._adLoadState == AdLoadState::Failed; }));
    EXPECT_TRUE(world.LogContains("Ad Failed Retry Delay is set to -999f"));
    world.ClearLog();
    // Moves time on to show that Failed is a resting state and that nothing is queued behind it.
    world.Seconds(2.0f);
    EXPECT_EQ(viewer._adLoadState, AdLoadState::Failed);
    EXPECT_FALSE(world.LogContains("Loading the interstitial ad.")) << "no retry is scheduled";
    ads->ShowInterstitialAd();
    EXPECT_TRUE(world.LogContains("warning: Interstitial ad is not loaded yet. Loading Now!!"));
    EXPECT_EQ(viewer._adLoadState, AdLoadState::Loading);
}

// The test id is in use by default. With it switched off, the build's setting applies until the
// viewer is given a unit id of its own.
TEST_F(AdViewersTest, TheUnitIdIsTheTestOneUnlessSwitchedOff) {
    auto& viewer = Viewer<AdMobInterstitialAdViewer>();
    EXPECT_EQ(viewer.InterstitialADUnitId(), "demo-test-interstitial");
    viewer._useInterstitialTestId = false;
    EXPECT_EQ(viewer.InterstitialADUnitId(), "demo-interstitial") << "the build's setting";
    viewer._interstitialADUnitId = "scene-unit";
    EXPECT_EQ(viewer.InterstitialADUnitId(), "scene-unit");
}

// The banner script fails once and then succeeds, so a single viewer shows both the retry and the
// reload into the same view. Visibility is followed separately from loading: a finished load must
// not bring a hidden banner on screen.
TEST_F(AdViewersTest, ABannerIsCreatedHiddenLoadsWhenReadyAndRetriesAFailureTenSecondsLater) {
    auto& viewer = Viewer<AdMobBannerAdViewer>();
    viewer.SetAdVisibility(true);
    EXPECT_FALSE(viewer.IsShowing) << "no view yet";
    ads->ShowBannerAtStart = false;
    // Creates the view at once, hidden because ShowBannerAtStart is off, while the load itself
    // waits for readiness.
    viewer.StartLoadingAndShowAd();
    ads->BannerAdViewer = &viewer;
    ASSERT_TRUE(viewer.bannerView());
    EXPECT_FALSE(viewer.bannerView()->IsShown());
    world.Seconds(1.0f);
    EXPECT_FALSE(world.LogContains("Loading banner ad...")) << "waits for the ads to be ready";
    // A request made before readiness is dropped, not remembered, so the banner is still hidden
    // after it loads further down.
    ads->ShowBannerAd();
    EXPECT_FALSE(viewer.IsShowing) << "dropped before readiness";

    FirstNetworkReady();
    ASSERT_TRUE(Until([&] { return world.LogContains("Banner view failed to load an ad with error : "); }));
    EXPECT_EQ(world.CountLog("Loading banner ad..."), 1);
    // Kept for comparison, to show that the retry loads into the same view and does not build
    // another.
    auto* view = viewer.bannerView();
    // Just under the 10 s retry wait, so the count of load lines must still be one.
    world.Seconds(9.5f);
    EXPECT_EQ(world.CountLog("Loading banner ad..."), 1);
    ASSERT_TRUE(Until([&] { return viewer.bannerView()->IsLoaded(); }));
    EXPECT_EQ(world.CountLog("Loading banner ad..."), 2);
    EXPECT_EQ(viewer.bannerView(), view) << "a reload keeps the view";
    EXPECT_FALSE(viewer.bannerView()->IsShown()) << "loaded into a hidden view, it stays hidden";

    ads->ShowBannerAd();
    EXPECT_TRUE(ads->IsBannerAdShowing());
    EXPECT_TRUE(AdOverlay::Get(viewer.bannerView()->panelId())->visible);
    EXPECT_EQ(ads->BannerSize().x, viewer.bannerView()->GetWidthInPixels());
    // Also leaves IsShowing at false, which the last check of this test depends on.
    ads->HideBannerAd();
    EXPECT_FALSE(ads->IsBannerAdShowing());
    EXPECT_FALSE(AdOverlay::Get(viewer.bannerView()->panelId())->visible);

    // Without a view the front reports a width of 0, and a visibility request changes nothing, so
    // IsShowing keeps the false set by the hide.
    viewer.DestroyAd();
    EXPECT_FALSE(viewer.bannerView());
    EXPECT_EQ(ads->BannerSize().x, 0.0f);
    viewer.SetAdVisibility(true);
    EXPECT_FALSE(viewer.IsShowing) << "kept from before the view went";
}

TEST_F(AdViewersTest, OfflineTheBannerWaitsAndLoadsInTheFirstReachableFrame) {
    auto& viewer = Viewer<AdMobBannerAdViewer>();
    ads->ShowBannerAtStart = true;
    // Readiness comes first, so that the missing connection is the one thing holding the load
    // back.
    FirstNetworkReady();
    engine::Device::SetOffline(true);
    viewer.StartLoadingAndShowAd();
    EXPECT_TRUE(viewer.IsShowing) << "the start visibility";
    world.Frame();
    // Removes the lines logged up to here, so that the next five frames can be counted exactly,
    // one connection test a frame.
    world.ClearLog();
    world.Frame(5);
    EXPECT_EQ(world.CountLog("No Internet Connection"), 5) << "each failed test logs";
    EXPECT_FALSE(world.LogContains("Loading banner ad..."));
    engine::Device::SetOffline(false);
    // A single frame must be enough to notice the connection and ask for the load.
    world.Frame();
    EXPECT_TRUE(world.LogContains("Internet connection reachable."));
    EXPECT_TRUE(world.LogContains("Loading banner ad..."));
    EXPECT_FALSE(viewer.isLoadRoutineRunning()) << "the handle is cleared once the load is asked";
}

TEST_F(AdViewersTest, BannerSizesFollowTheSizeSwitch) {
    using Zavrin::Scripts::BannerAdSizeEnum;
    auto& viewer = Viewer<AdMobBannerAdViewer>();
    const std::pair<BannerAdSizeEnum, sdk::ads::AdSize> cases[] = {
        {BannerAdSizeEnum::Banner, sdk::ads::AdSize::Banner},
        {BannerAdSizeEnum::MediumRectangle, sdk::ads::AdSize::MediumRectangle},
        {BannerAdSizeEnum::LeaderBoard, sdk::ads::AdSize::Leaderboard},
        {BannerAdSizeEnum(1), sdk::ads::AdSize::Banner},
        {BannerAdSizeEnum::AdaptiveBanner,
         sdk::ads::AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(
             sdk::ads::AdSize::FULL_WIDTH)},
    };
    // The entry written as the number 1 must come out as the plain banner size.
    for (const auto& [size, expected] : cases) {
        viewer._bannerAdSize = size;
        EXPECT_EQ(viewer.BannerAdSize(), expected) << int(size);
    }
    // The viewer still has AdaptiveBanner from the last pass of the loop, so the custom width of
    // 200 takes the place of the full width there.
    viewer._bannerAdCustomWidth = true;
    viewer._bannerAdWidth = 200;
    EXPECT_EQ(viewer.BannerAdSize(),
              sdk::ads::AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(200));
}

// The front can hold this viewer like another one, but showing and loading have no effect: it
// reports not showing, a zero size, and no panel appears.
TEST_F(AdViewersTest, TheSecondNetworksBannerDoesNothing) {
    auto& viewer = Viewer<IronSourceBannerAdViewer>();
    ads->BannerAdViewer = &viewer;
    ironSource = true;
    world.Frame(2);
    ads->ShowBannerAd();
    ads->LoadBannerAd();
    EXPECT_FALSE(ads->IsBannerAdShowing());
    EXPECT_EQ(ads->BannerSize(), engine::Vector2(0.0f, 0.0f));
    EXPECT_TRUE(AdOverlay::VisiblePanels().empty());
}

// Being ready through the second network is not enough for rewarded ads. The front reports itself
// initialized, yet neither waiting nor a show request starts a load.
TEST_F(AdViewersTest, RewardedAdsNeverLoadWithoutTheFirstNetworksModule) {
    // The second network's region: ready through its module, the first network's module absent.
    Zavrin::AppConnections::Set(&Zavrin::AppConnections::adMobInitialized, nullptr);
    consent->IsInitialized = true;
    ironSource = true;
    auto& viewer = Viewer<RewardedAdViewer>();
    world.Frame(3);
    ASSERT_TRUE(ads->IsInitialized);
    world.Seconds(1.0f);
    EXPECT_FALSE(viewer.ShowRewardedAd());
    // The log line announces a load, but the state stays None and no ad object appears, so the
    // line is no proof that loading began.
    EXPECT_TRUE(world.LogContains("warning: Rewarded ad is not loaded yet. Loading Now!!"));
    world.Seconds(1.0f);
    EXPECT_EQ(viewer.adLoadState, AdLoadState::None);
    EXPECT_FALSE(world.LogContains("Loading the rewarded ad."));
    EXPECT_FALSE(viewer.rewardedAd);
}

TEST_F(AdViewersTest, ARewardedAdLoadsTheFrameAfterReadinessAndRewardsOnlyAWatchedAd) {
    // The 0.3 s delay keeps the ad in the Loading state long enough for the checks on it to run.
    SdkScript::LoadFromText(
        R"({"ads": {"networkOne": {"rewarded": {"load": {"result": "success", "delay": 0.3},
        "rewardAfter": 0.5, "reward": {"type": "coins", "amount": 2.5}}}}})");
    auto& viewer = Viewer<RewardedAdViewer>();
    int rewards = 0;
    viewer.OnRewardEarned.AddListener([&] { ++rewards; });
    world.Frame(3);
    EXPECT_FALSE(world.LogContains("Loading the rewarded ad.")) << "nothing loads before readiness";
    consent->IsInitialized = adMob->IsInitialized = true;
    // The first frame makes the front ready, and by the second the viewer has asked for its ad.
    world.Frame();
    ASSERT_TRUE(ads->IsInitialized);
    world.Frame();
    EXPECT_EQ(world.CountLog("Loading the rewarded ad."), 1) << "by the frame after readiness, no delay";
    EXPECT_EQ(viewer.adLoadState, AdLoadState::Loading);
    EXPECT_FALSE(viewer.ShowRewardedAd());
    EXPECT_TRUE(world.LogContains("warning: Rewarded ad is not ready yet."));
    ASSERT_TRUE(Until([&] { return viewer.IsAdLoaded(); }));

    // Watched long enough: the reward, then the close reloads at once.
    EXPECT_TRUE(viewer.ShowRewardedAd());
    // The return value says that the ad was put on screen, not that the reward was earned. That
    // arrives later, through OnRewardEarned.
    EXPECT_EQ(rewards, 0) << "true before any reward";
    // Taken while this ad is open, since the close replaces it with a newly requested one.
    int panel = viewer.rewardedAd->panelId();
    ASSERT_TRUE(Until([&] { return rewards == 1; }));
    EXPECT_TRUE(world.LogContains("User has earned the reward. Reward type : coins Reward amount : 2.5"));
    TapClose(panel);
    ASSERT_TRUE(Until([&] { return world.LogContains("Rewarded Ad full screen content closed."); }));
    EXPECT_EQ(viewer.adLoadState, AdLoadState::Loading);
    ASSERT_TRUE(Until([&] { return viewer.IsAdLoaded(); }));

    // Closed before the reward: nothing is raised, a new ad is asked for at once.
    EXPECT_TRUE(viewer.ShowRewardedAd());
    panel = viewer.rewardedAd->panelId();
    // One frame is far less than the 0.5 s on screen that the script asks for before it grants a
    // reward.
    world.Frame();
    TapClose(panel);
    ASSERT_TRUE(Until([&] { return world.CountLog("Rewarded Ad full screen content closed.") == 2; }));
    EXPECT_EQ(viewer.adLoadState, AdLoadState::Loading);
    // Longer than the scripted 0.5 s, so a reward still to come from the closed ad would show up
    // here. The count stays at the 1 from the first ad.
    sdk::testing::FrameFor(world, 0.7);
    EXPECT_EQ(rewards, 1);
}

// Takes the second network's viewer from a missing key to a ready network, then through the
// spacing, a show with its reload, and a load that finds no ad.
TEST_F(AdViewersTest, ASecondNetworkViewerNeedsItsKeyAndCountsTheSpacingFromTheAppsStart) {
    auto& viewer = Viewer<IronSourceInterstitialAdViewer>();
    EXPECT_EQ(viewer._appKey, "demo-app-key") << "the build's setting";
    viewer._appKey.clear();
    viewer.InitializeIronSource();
    EXPECT_TRUE(world.LogContains("error: App key should not be null"));
    // Gives an answer time to arrive, so that the viewer is seen to stay uninitialized and is not
    // just caught early.
    sdk::testing::FrameFor(world, 0.2);
    EXPECT_FALSE(viewer.IsInitialized);

    viewer._appKey = "placeholder-key";
    viewer.InitializeIronSource();
    ASSERT_TRUE(Until([&] { return viewer.IsInitialized; }));
    ads->InterstitialAdViewer = &viewer;
    ironSource = true;
    world.Frame(2);

    // No ad has been shown yet, but the app has run for less than 90 s, so the request is refused
    // as too early.
    ads->ShowInterstitialAd();
    EXPECT_TRUE(world.LogContains("Interstitial Ad is NOT shown as time passed since last ad is only "));
    viewer._lastInterstitialShownTime = engine::Time::time - 90.0f;
    // The spacing is now met but there is no ad. The request starts a load and leaves the time
    // stamp alone, which is why the next request passes the spacing without another change.
    ads->ShowInterstitialAd();
    EXPECT_TRUE(world.LogContains("Interstitial was not ready"));
    ASSERT_TRUE(Until([&] { return viewer._interstitialAdLoadState == AdLoadState::Loaded; }));
    ads->ShowInterstitialAd();
    EXPECT_EQ(viewer._lastInterstitialShownTime, engine::Time::time);
    // This viewer has a Showing state while its ad is open, where the first network's viewer stays
    // at Loaded.
    ASSERT_TRUE(Until([&] { return viewer._interstitialAdLoadState == AdLoadState::Showing; }));
    TapClose(sdk::ads::MediationAds::interstitialPanelId());
    ASSERT_TRUE(Until([&] { return viewer._interstitialAdLoadState == AdLoadState::Loaded; }))
        << "the close reloads at once";
    EXPECT_TRUE(world.LogContains("interstitial state before: Showing"));
    EXPECT_TRUE(world.LogContains("interstitial state after: None"));

    // A load failure stays Failed: no retry until a show request.
    SdkScript::LoadFromText(R"({"ads": {"networkTwo": {"interstitial": {"fill": false}}}})");
    // Goes straight to the network, past the viewer's spacing check, which would refuse because an
    // ad was shown a moment ago. The viewer still follows the events, and the close makes it load
    // again, now without a fill.
    sdk::ads::MediationAds::ShowInterstitial();
    ASSERT_TRUE(Until([&] { return viewer._interstitialAdLoadState == AdLoadState::Showing; }));
    TapClose(sdk::ads::MediationAds::interstitialPanelId());
    ASSERT_TRUE(Until([&] { return viewer._interstitialAdLoadState == AdLoadState::Failed; }));
    world.ClearLog();
    // The viewer schedules no retry of its own, so no new loading line may appear.
    sdk::testing::FrameFor(world, 0.3);
    EXPECT_FALSE(world.LogContains("loading an interstitial ad"));
}

TEST_F(AdViewersTest, AStandAloneSecondNetworkViewerIsOneForTheRunAndSpacesFromItsCreation) {
    using Zavrin::Modules::IronSource::Scripts::IronSourceAdsViewer;
    // Moves the clock off zero, so that a stamp taken at creation can be told from one taken at
    // the start of the run.
    world.Seconds(2.0f);
    auto& first = Viewer<IronSourceAdsViewer>("First");
    EXPECT_EQ(first._lastInterstitialShownTime, engine::Time::time);
    // Held as a Ref, which tests false once the object is destroyed; a raw pointer could not show
    // that.
    engine::Ref<engine::GameObject> second(&Viewer<IronSourceAdsViewer>("Second").gameObject());
    world.Frame();
    EXPECT_FALSE(second) << "a second one destroys its own object";
    EXPECT_EQ(IronSourceAdsViewer::Instance(), &first);

    first.InitializeIronSource("");
    EXPECT_TRUE(world.LogContains("error: App key should not be null"));
    first.InitializeIronSource("placeholder-key");
    EXPECT_EQ(first._appKey, "placeholder-key");
    ASSERT_TRUE(Until([&] { return first.IsInitialized; }));
    first.LoadInterstitialAd();
    ASSERT_TRUE(
        Until([&] { return first._interstitialAdLoadState == IronSourceAdsViewer::AdLoadState::Loaded; }));
    first.ShowInterstitialAd();
    EXPECT_TRUE(world.LogContains("Interstitial Ad is NOT shown"))
        << "90 s from its creation, not from the start";
    // Moves the stamp back by the full spacing instead of running the world for 90 s.
    first._lastInterstitialShownTime -= 90.0f;
    first.ShowInterstitialAd();
    ASSERT_TRUE(
        Until([&] { return first._interstitialAdLoadState == IronSourceAdsViewer::AdLoadState::Showing; }));
    first.LoadBannerAd();
    ASSERT_TRUE(Until([] { return sdk::ads::MediationAds::bannerPanelId() != 0; }));
    // Hiding keeps the panel and just makes it invisible, while destroying it brings the id back
    // to 0, the value for no banner.
    first.HideBannerAd();
    EXPECT_FALSE(AdOverlay::Get(sdk::ads::MediationAds::bannerPanelId())->visible);
    first.DestroyBannerAd();
    EXPECT_EQ(sdk::ads::MediationAds::bannerPanelId(), 0);
}

// Loading works here and just the opening fails. Two handlers log the same failure, but it must
// raise the retry count by one, and the request still uses up the spacing although no ad was seen.
TEST_F(AdViewersTest, AnAdThatFailsToOpenIsLoggedByBothSubscriptionsCountedOnceAndStillStartsTheSpacing) {
    SdkScript::LoadFromText(R"({"ads": {"networkOne": {"interstitial": {"show": {"result": "failure",
        "error": "Scripted show failure."}}}}})");
    auto& viewer = Viewer<AdMobInterstitialAdViewer>();
    ads->InterstitialAdViewer = &viewer;
    FirstNetworkReady();
    viewer.LoadInterstitialAd();
    ASSERT_TRUE(Until([&] { return viewer._adLoadState == AdLoadState::Loaded; }));
    // Starts at 2, so that counting once gives 3 and counting in both handlers would give 4.
    viewer._adFailedRetryCounter = 2;
    viewer.LastInterstitialShownTime -= 90.0f;
    ads->ShowInterstitialAd();
    // Read before another frame runs, so it is the same time the viewer stamped during the
    // request.
    const float requestedAt = engine::Time::time;
    ASSERT_TRUE(Until([&] { return viewer._adFailedRetryCounter == 3; }));
    // Waits a little longer, so that a second log line or a second count has the chance to turn up
    // before the checks.
    sdk::testing::FrameFor(world, 0.1);
    EXPECT_EQ(world.CountLog("error: Interstitial ad failed to open full screen content with error : "), 2);
    EXPECT_EQ(viewer._adFailedRetryCounter, 3) << "counted once";
    // A count of 3 falls in the 10 s range, and the state is already Loading while that wait runs.
    EXPECT_EQ(viewer._adLoadState, AdLoadState::Loading) << "the retry is scheduled at once";
    EXPECT_EQ(viewer.LastInterstitialShownTime, requestedAt) << "the spacing starts at the request";
}
