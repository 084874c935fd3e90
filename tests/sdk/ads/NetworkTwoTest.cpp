/*
 * Drives an ad network through initialisation, interstitials and a banner inside a simulated
 * engine world, and checks which events it raises and in what order. The fixture's listeners turn
 * each event into a short string in one shared vector. Tests run frames until that vector has
 * reached a given length, then compare its contents. Requests are answered on later frames, so a
 * test waits for one answer before it makes the call that depends on it. The lengths waited for
 * count from the start of the test, not from the previous step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/ads/AdSettings.h"
#include "sdk/ads/MediationAds.h"
#include "sdk/ads/MediationEvents.h"
#include "sdk/common/AdOverlay.h"
#include "sdk/common/SdkScript.h"
#include "tests/sdk/SdkTestSupport.h"

namespace {

using namespace sdk::ads;
using sdk::common::AdOverlay;
using sdk::common::SdkScript;
using sdk::testing::FrameFor;
using sdk::testing::FrameUntil;

// The second network raises everything on the main thread, so plain vectors do.
class NetworkTwoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each listener keeps its own copy of this lambda, and each copy points back at the
        // fixture. The thread check guards the unlocked vector: an event raised on a worker fails
        // here, with its name in the message.
        auto add = [this](const std::string& event) {
            EXPECT_TRUE(engine::MainThreadDispatcher::IsMainThread()) << event;
            events.push_back(event);
        };
        MediationEvents::onSdkInitializationCompletedEvent.AddListener([add] { add("initialized"); });
        MediationEvents::onInterstitialAdReadyEvent.AddListener([add](MediationAdInfo) { add("ready"); });
        MediationEvents::onInterstitialAdLoadFailedEvent.AddListener(
            [add](MediationError e) { add("load failed " + std::to_string(e.code)); });
        MediationEvents::onInterstitialAdOpenedEvent.AddListener([add](MediationAdInfo) { add("opened"); });
        MediationEvents::onInterstitialAdShowSucceededEvent.AddListener(
            [add](MediationAdInfo) { add("show succeeded"); });
        // The payload is JSON text, so the check is a plain substring search. A mismatch still
        // records a string, which then breaks the comparison of the whole sequence.
        MediationEvents::onImpressionDataReadyEvent.AddListener([add](ImpressionData data) {
            add(data.allData.find("\"adUnit\":\"interstitial\"") != std::string::npos ? "impression"
                                                                                      : "bad impression");
        });
        MediationEvents::onInterstitialAdShowFailedEvent.AddListener(
            [add](MediationError e, MediationAdInfo) { add("show failed " + std::to_string(e.code)); });
        MediationEvents::onInterstitialAdClosedEvent.AddListener([add](MediationAdInfo) { add("closed"); });
        MediationEvents::onBannerAdLoadedEvent.AddListener([add](MediationAdInfo) { add("banner loaded"); });
    }
    // The test is "at least", so several events landing in one frame do not overshoot the wait.
    // Callers compare the contents afterwards.
    bool WaitForEvents(size_t count) {
        return FrameUntil(world, [&] { return events.size() >= count; });
    }
    engine::testing::World world;
    std::vector<std::string> events;
};

TEST_F(NetworkTwoTest, InitialisationNeedsAnAppKeyAndCompletesOnALaterFrame) {
    MediationAds::Init("", {MediationAdFormat::Interstitial});
    EXPECT_TRUE(world.LogContains("error: Ad network two: App key should not be empty"));
    // Gives a wrongly accepted request time to answer before the vector is checked for being
    // empty.
    FrameFor(world, 0.05);
    EXPECT_TRUE(events.empty());

    MediationAds::Init(AdSettings::NetworkTwoAppKey(), {MediationAdFormat::Interstitial});
    EXPECT_TRUE(world.LogContains("demo-app-key"));
    EXPECT_FALSE(MediationAds::IsInitialized());
    engine::MainThreadDispatcher::RunPending();
    EXPECT_TRUE(events.empty()) << "answers travel through a worker first";
    ASSERT_TRUE(WaitForEvents(1));
    EXPECT_EQ(events, (std::vector<std::string>{"initialized"}));
    EXPECT_TRUE(MediationAds::IsInitialized());
}

TEST_F(NetworkTwoTest, AShownInterstitialRaisesItsEventsInOrderAndReloadsNeedAnotherLoad) {
    MediationAds::Init("key", {MediationAdFormat::Interstitial});
    ASSERT_TRUE(WaitForEvents(1));
    MediationAds::LoadInterstitial();
    ASSERT_TRUE(WaitForEvents(2));
    ASSERT_TRUE(MediationAds::IsInterstitialReady());

    MediationAds::ShowInterstitial();
    // Showing uses up the loaded ad at once, before any event about it has arrived.
    EXPECT_FALSE(MediationAds::IsInterstitialReady());
    int panel = MediationAds::interstitialPanelId();
    ASSERT_TRUE(AdOverlay::IsOpen(panel));
    // Five is "initialized", "ready", "opened", "show succeeded" and "impression". "closed" is
    // left out because it needs the tap below.
    ASSERT_TRUE(WaitForEvents(5));
    AdOverlay::Tap(AdOverlay::Get(panel)->FindButton("close")->rect.center());
    ASSERT_TRUE(WaitForEvents(6));
    EXPECT_EQ(events, (std::vector<std::string>{"initialized", "ready", "opened", "show succeeded",
                                                "impression", "closed"}));

    MediationAds::ShowInterstitial();
    ASSERT_TRUE(WaitForEvents(7));
    EXPECT_EQ(events.back(), "show failed 1022");
}

TEST_F(NetworkTwoTest, LoadsFailBeforeInitialisationAndWithoutFill) {
    MediationAds::LoadInterstitial();
    ASSERT_TRUE(WaitForEvents(1));
    EXPECT_EQ(events.back(), "load failed 510");

    SdkScript::LoadFromText(R"({"ads": {"networkTwo": {"interstitial": {"fill": false}}}})");
    MediationAds::Init("key", {MediationAdFormat::Interstitial});
    // The failed load above is event one, so the completed initialisation is event two.
    ASSERT_TRUE(WaitForEvents(2));
    MediationAds::LoadInterstitial();
    ASSERT_TRUE(WaitForEvents(3));
    EXPECT_EQ(events.back(), "load failed 509");
    EXPECT_FALSE(MediationAds::IsInterstitialReady());
}

TEST_F(NetworkTwoTest, ABannerShowsAtItsPositionOnceLoadedUnlessHidden) {
    MediationAds::Init("key", {MediationAdFormat::Banner});
    ASSERT_TRUE(WaitForEvents(1));
    // Hiding before a banner exists is remembered: the panel created by the load starts invisible
    // until DisplayBanner.
    MediationAds::HideBanner();
    MediationAds::LoadBanner(MediationBannerSize::Banner(), MediationBannerPosition::Top);
    ASSERT_TRUE(WaitForEvents(2));
    int panel = MediationAds::bannerPanelId();
    ASSERT_NE(panel, 0);
    EXPECT_FALSE(AdOverlay::Get(panel)->visible);
    MediationAds::DisplayBanner();
    // On a 1280 by 720 screen with y growing upward, the 320 by 50 banner is centred at x = (1280
    // - 320) / 2 = 480 and touches the top at y = 720 - 50 = 670.
    EXPECT_EQ(AdOverlay::Get(panel)->rect, engine::Rect(480, 670, 320, 50));
    MediationAds::OnApplicationPause(true);
    EXPECT_TRUE(MediationAds::IsPaused());
    MediationAds::DestroyBanner();
    EXPECT_FALSE(AdOverlay::IsOpen(panel));
}

}  // namespace
