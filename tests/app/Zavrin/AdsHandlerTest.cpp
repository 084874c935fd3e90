/*
 * Drives AdsHandler inside a simulated world and checks which ad requests get through to the
 * viewers. Readiness comes from three callbacks installed in AppConnections; the fixture ties them
 * to plain flags, so a test flips a flag and runs frames to let the handler notice. The fake
 * viewers count calls instead of showing anything. They sit on the handler's object from the start
 * but are handed to it only by Register, so the paths without a viewer can be tested too.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/Zavrin/AppConnections.h"
#include "app/Zavrin/Modules/Ads/Scripts/AdsHandler.h"
#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/host/FrameLoop.h"
#include "engine/platform/Device.h"
#include "engine/testing/World.h"

using Zavrin::Modules::Ads::Scripts::AdsHandler;

namespace {

// Swaps in a whole new set of connections. The callbacks are kept and asked again on later frames,
// so whatever they capture has to stay alive as long as frames run.
void InstallStartupModules(std::function<bool()> consent, std::function<bool()> adMob,
                           std::function<bool()> ironSource) {
    Zavrin::AppConnections connections;
    connections.consentFormInitialized = std::move(consent);
    connections.adMobInitialized = std::move(adMob);
    connections.ironSourceInitialized = std::move(ironSource);
    Zavrin::AppConnections::Install(std::move(connections));
}

struct FakeBanner : Zavrin::Modules::Ads::Scripts::BannerAdViewer {
    int shows = 0;
    int reloads = 0;
    void ReloadAd() override { ++reloads; }
    void DestroyAd() override {}
    // Counts only calls with true, so hiding changes IsShowing but leaves shows as it was.
    void SetAdVisibility(bool value) override {
        IsShowing = value;
        if (value) ++shows;
    }
    float GetWidthInPixels() override { return 320; }
    float GetHeightInPixels() override { return 50; }
};

struct FakeInterstitial : InterstitialAdViewer {
    int shows = 0;
    void LoadInterstitialAd() override {}
    void ShowInterstitialAd() override { ++shows; }
};

struct AdsHandlerTest : ::testing::Test {
    engine::testing::World world;
    // The callbacks read these through the captured fixture pointer, so a change takes effect the
    // next time the handler asks.
    bool consent = false, adMob = false, ironSource = false;
    AdsHandler* ads = nullptr;
    FakeBanner* banner = nullptr;
    FakeInterstitial* interstitial = nullptr;

    AdsHandlerTest() {
        InstallStartupModules([this] { return consent; }, [this] { return adMob; },
                              [this] { return ironSource; });
        auto& object = world.Create("Ads");
        ads = &object.AddComponent<AdsHandler>();
        banner = &object.AddComponent<FakeBanner>();
        interstitial = &object.AddComponent<FakeInterstitial>();
        // Gives the components their first frame before the test body. All three flags are still
        // false here, so the handler starts out not ready.
        world.Frame();
    }

    void Register() {
        ads->BannerAdViewer = banner;
        ads->InterstitialAdViewer = interstitial;
    }
    // Uses the second network alone, which is enough without consent. A failed ASSERT_TRUE here
    // only returns from this helper; the calling test carries on.
    void BecomeReady() {
        ironSource = true;
        world.Frame(2);
        ASSERT_TRUE(ads->IsInitialized);
    }
};

}  // namespace

TEST_F(AdsHandlerTest, TheFirstFrontStaysAndALaterOneDestroysItsObject) {
    EXPECT_EQ(AdsHandler::Instance(), ads);
    EXPECT_TRUE(ads->IsChildDirected);
    EXPECT_FLOAT_EQ(ads->TimeBetweenInterstitialAdInSecs, 90.0f);
    // Held through a Ref because the object is expected to be destroyed: the Ref then tests false,
    // where a plain reference would dangle.
    engine::Ref<engine::GameObject> second(&world.Create("Ads again"));
    second->AddComponent<AdsHandler>();
    world.Frame(2);
    EXPECT_FALSE(second);
    EXPECT_EQ(AdsHandler::Instance(), ads);
}

TEST(AdsReadiness, ReadinessNeedsConsentAndTheFirstNetworkOrTheSecondNetwork) {
    struct Case {
        bool consent, adMob, ironSource, ready;
    };
    // The table amounts to (consent && adMob) || ironSource. The third row shows that the first
    // network without consent is not enough, the last that the second network needs no consent.
    const Case cases[] = {{false, false, false, false},
                          {true, false, false, false},
                          {false, true, false, false},
                          {true, true, false, true},
                          {false, false, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.consent << c.adMob << c.ironSource);
        // Each row gets its own world and handler, because readiness once reached would carry over
        // into the next row.
        engine::testing::World fresh;
        bool consentFlag = c.consent, adMobFlag = c.adMob, ironFlag = c.ironSource;
        InstallStartupModules([&] { return consentFlag; }, [&] { return adMobFlag; },
                              [&] { return ironFlag; });
        auto& front = fresh.Create("Ads").AddComponent<AdsHandler>();
        fresh.Frame(3);
        EXPECT_EQ(front.IsInitialized, c.ready);
    }
}

TEST_F(AdsHandlerTest, MissingStartupModulesCountAsNotInitialised) {
    // Replaces the fixture's callbacks with empty functions. Calling an empty std::function
    // throws, so the handler has to test each one before asking it.
    Zavrin::AppConnections::Install({});
    world.Frame(3);
    EXPECT_FALSE(ads->IsInitialized);
}

TEST_F(AdsHandlerTest, BannerCallsBeforeReadinessAreDroppedAndReadinessIsFinal) {
    Register();
    ads->HasBannerAds = true;
    // The viewer is registered and the switch is on, so missing readiness is the only thing that
    // holds this call back.
    ads->ShowBannerAd();
    EXPECT_FALSE(ads->IsBannerAdShowing());
    ads->LoadBannerAd();
    EXPECT_EQ(banner->reloads, 1) << "loading does not wait for readiness";
    BecomeReady();
    ads->ShowBannerAd();
    EXPECT_TRUE(ads->IsBannerAdShowing());
    EXPECT_EQ(ads->BannerSize(), engine::Vector2(320, 50));
    ads->HideBannerAd();
    EXPECT_FALSE(ads->IsBannerAdShowing());
    // Withdraws the one flag that made the handler ready; IsInitialized must not follow it back.
    ironSource = false;
    world.Frame();
    EXPECT_TRUE(ads->IsInitialized);
}

TEST_F(AdsHandlerTest, SwitchesAndMissingViewersKeepRequestsFromTheNetworks) {
    BecomeReady();
    ads->ShowInterstitialAd();
    ads->ShowBannerAd();
    EXPECT_EQ(ads->BannerSize(), engine::Vector2(0, 0)) << "no viewer registered";
    Register();
    ads->ShowInterstitialAd();
    ads->ShowBannerAd();
    EXPECT_EQ(interstitial->shows, 0) << "HasInterstitialAds is off";
    EXPECT_EQ(banner->shows, 0) << "HasBannerAds is off";
    // Readiness, a registered viewer and the switch now all hold for interstitials, so exactly
    // this request is counted.
    ads->HasInterstitialAds = true;
    ads->ShowInterstitialAd();
    EXPECT_EQ(interstitial->shows, 1);
}

TEST_F(AdsHandlerTest, RegainingFocusShowsAShowingBannerAgainAndLeavesAHiddenOneHidden) {
    Register();
    ads->HasBannerAds = true;
    BecomeReady();
    // Focus changes are queued and take effect in the next frame, hence a frame after each one. No
    // banner is showing yet, so this first gain must not show one.
    engine::FrameLoop::QueueFocus(true);
    world.Frame();
    EXPECT_EQ(banner->shows, 0);
    ads->ShowBannerAd();
    engine::FrameLoop::QueueFocus(false);
    world.Frame();
    EXPECT_EQ(banner->shows, 1) << "losing focus does nothing";
    // The count goes from 1, made by ShowBannerAd, to 2, made by the focus handling.
    engine::FrameLoop::QueueFocus(true);
    world.Frame();
    EXPECT_EQ(banner->shows, 2);
}

TEST_F(AdsHandlerTest, OfflineEachReachabilityCheckWarnsOnce) {
    EXPECT_TRUE(AdsHandler::IsNetworkReachable());
    engine::Device::SetOffline(true);
    EXPECT_FALSE(AdsHandler::IsNetworkReachable());
    EXPECT_FALSE(AdsHandler::IsNetworkReachable());
    EXPECT_EQ(world.CountLog("warning: No Internet Connection"), 2);
}

TEST_F(AdsHandlerTest, AnInterstitialViewerStartsItsSpacingAtItsCreation) {
    // Moves the clock off zero first; otherwise a field left at 0 would pass for one set at
    // creation.
    world.Seconds(1.0f);
    auto& later = world.Create("Viewer").AddComponent<FakeInterstitial>();
    EXPECT_FLOAT_EQ(later.LastInterstitialShownTime, engine::Time::time);
    EXPECT_GT(later.LastInterstitialShownTime, 0.9f);
}
