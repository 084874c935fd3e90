#include <gtest/gtest.h>

#include "GameFlowFixture.h"
#include "app/Zavrin/AppConnections.h"
#include "app/Zavrin/Modules/Ads/Scripts/AdMobBannerAdViewer.h"
#include "app/Zavrin/Modules/Ads/Scripts/AdMobInterstitialAdViewer.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/AssetLoaders.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "sdk/ads/BannerView.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/MobileAds.h"
#include "sdk/common/AdOverlay.h"
#include "sdk/common/SdkScript.h"

using gameflowtest::GameFlowFixture;
using YolBase::Core::Scripts::GameSequenceHandler;
using Zavrin::Modules::Ads::Scripts::AdMobBannerAdViewer;
using Zavrin::Modules::Ads::Scripts::AdMobInterstitialAdViewer;
using Zavrin::Modules::Ads::Scripts::AdsHandler;

namespace {

// Stands in for the consent and first-network start-up modules until they land: only their
// flags are read.
struct StandInModule : engine::Behaviour {
    bool IsInitialized = false;
};

// The bundled menus and demo sequence at 1/60 s frames, with the first network's stand-in started
// as its start-up module starts it and both of its viewers registered with the ads front.
struct BundledAdsTest : GameFlowFixture {
    AdMobInterstitialAdViewer* interstitialViewer = nullptr;
    AdMobBannerAdViewer* banner = nullptr;
    StandInModule* consent = nullptr;
    StandInModule* adMob = nullptr;

    BundledAdsTest() : GameFlowFixture(1.0f / 60.0f, false) {
        engine::data::AssetLoaders::SetDataRoot(BAKERY_BUILT_DATA);
        engine::data::LoadProjectSettings(std::string(BAKERY_BUILT_DATA) + "/settings/project.json");
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        engine::SceneManager::SetBuildList({"scenes/SplashScene.scene", "scenes/HomeScene.scene",
                                            "scenes/SelectionScene.scene", "scenes/SubSelectionScene.scene",
                                            "scenes/GameScene.scene"});
        EXPECT_TRUE(
            engine::AssetCatalog::Initialize(std::string(BAKERY_BUILT_DATA) + "/catalog/catalog.json"));
        NEL::AssetCatalogHelper::AssetCatalogHelper::Reset();

        // Every network answer at once, through the network's worker.
        sdk::common::SdkScript::UseDefaults();
        sdk::ads::MobileAds::SetRaiseAdEventsOnMainThread(true);
        sdk::ads::RequestConfiguration configuration;
        configuration.tagForChildDirectedTreatment = sdk::ads::TagForChildDirectedTreatment::True;
        sdk::ads::MobileAds::SetRequestConfiguration(configuration);
        sdk::ads::MobileAds::Initialize([](const sdk::ads::InitializationStatus&) {});

        auto& modules = world.Create("Modules");
        engine::Object::DontDestroyOnLoad(modules);
        consent = &modules.AddComponent<StandInModule>();
        adMob = &modules.AddComponent<StandInModule>();
        engine::Ref<StandInModule> consentRef(consent), adMobRef(adMob);
        Zavrin::AppConnections::Set(&Zavrin::AppConnections::consentFormInitialized, [consentRef] {
            return consentRef && consentRef->IsInitialized;
        });
        Zavrin::AppConnections::Set(&Zavrin::AppConnections::adMobInitialized, [adMobRef] {
            return adMobRef && adMobRef->IsInitialized;
        });

        engine::GameObject& adsObject = world.Create("Ads");
        ads = &adsObject.AddComponent<AdsHandler>();
        ads->HasBannerAds = true;
        ads->HasInterstitialAds = true;
        interstitialViewer = &adsObject.AddComponent<AdMobInterstitialAdViewer>();
        banner = &adsObject.AddComponent<AdMobBannerAdViewer>();
        world.Frame();
        EXPECT_TRUE(RunUntil([] { return sdk::ads::MobileAds::IsInitialized(); }, 5.0f));
        // What the first network's module does once its network has started.
        banner->StartLoadingAndShowAd();
        ads->BannerAdViewer = banner;
        interstitialViewer->LoadInterstitialAd();
        ads->InterstitialAdViewer = interstitialViewer;
        consent->IsInitialized = adMob->IsInitialized = true;
        world.Frame(2);
        EXPECT_TRUE(ads->IsInitialized);
    }

    void Tap(engine::Vector2 at) {
        engine::Input::PointerDown(at);
        world.Frame();
        engine::Input::PointerUp(at);
        world.Frame();
    }
    // As the menus do: the home screen is revealed by the switch, the others lift the curtain themselves.
    bool Open(GameScenes scene, const char* name) {
        if (scene == GameScenes::HomeScene)
            hub->SwitchScene(scene);
        else
            hub->SwitchSceneAndWait(scene, true);
        return RunUntil([&] { return engine::SceneManager::GetActiveScene().name() == name; }, 5.0f) &&
               RunUntil([&] { return CurtainLiftedAndTouchFree(); }, 5.0f);
    }
    bool BannerOnScreen() const {
        auto* view = banner->bannerView();
        return view && view->IsShown() && view->IsLoaded() &&
               sdk::common::AdOverlay::Get(view->panelId()).value_or(sdk::common::OverlayPanel{}).visible;
    }
    // The mini-game `step` is running with the curtain up.
    bool Playing(const std::string& step) {
        return RunUntil([&] {
            auto* driver = GameSequenceHandler::Instance();
            return driver && driver->currentGame() && driver->currentGame()->gameObject().name == step &&
                   !driver->isGameLoading() && CurtainLiftedAndTouchFree();
        });
    }
    // Ends the running step with its one action (tap the cupcake, tap the shaker) and waits for
    // the request between the two games.
    bool EndStepAndReachTheInterstitialRequest() {
        int requests = world.CountLog("Inside ShowInterstitialAd");
        world.Seconds(0.2f);
        auto* driver = GameSequenceHandler::Instance();
        const bool bake = driver && driver->currentGame() && driver->currentGame()->gameObject().name == "GameFlowBake(Clone)";
        Tap(bake ? engine::Vector2{340, 270} : engine::Vector2{670, 530});
        return RunUntil([&] { return world.CountLog("Inside ShowInterstitialAd") > requests; }, 10.0f);
    }
};

}  // namespace

TEST_F(BundledAdsTest, AnInterstitialShowsBetweenMiniGamesNoSoonerThan90sAndTheBannerFollowsEachScreen) {
    const float viewerCreated = interstitialViewer->LastInterstitialShownTime;
    // Game time runs 4x per frame to keep the run short; every wait counts game seconds alike.
    engine::Time::timeScale = 4.0f;
    ASSERT_TRUE(RunUntil([&] { return banner->bannerView()->IsLoaded(); }, 5.0f));
    EXPECT_FALSE(BannerOnScreen()) << "hidden at start";

    ASSERT_TRUE(Open(GameScenes::SelectionScene, "SelectionScene"));
    EXPECT_TRUE(BannerOnScreen()) << "the selection screen shows it";
    ASSERT_TRUE(Open(GameScenes::HomeScene, "HomeScene"));
    EXPECT_FALSE(BannerOnScreen()) << "the home screen hides it";

    YolBase::MainApp::SubSelectionScenePreference::GameIndex = -1;
    YolBase::MainApp::SelectionScenePreference::CategoryData =
        SelectionSceneData::CategoryData{"CupcakeSequence", "", ""};
    ASSERT_TRUE(Open(GameScenes::GameScene, "GameScene"));
    ASSERT_TRUE(Playing("GameFlowBake(Clone)"));
    EXPECT_TRUE(BannerOnScreen()) << "the mini-game's own switch shows it";
    ASSERT_EQ(interstitialViewer->_adLoadState, AdLoadState::Loaded);

    // Before 90 s since the viewer was created, the request between the games shows nothing.
    ASSERT_LT(engine::Time::time - viewerCreated, 80.0f);
    ASSERT_TRUE(EndStepAndReachTheInterstitialRequest());
    EXPECT_TRUE(world.LogContains("Interstitial Ad is NOT shown as time passed since last ad is only "));
    EXPECT_FALSE(sdk::common::AdOverlay::IsBlocking());

    // The next mini-game is played until 90 s have passed; then its end shows the ad.
    ASSERT_TRUE(Playing("GameFlowSprinkle(Clone)"));
    // The wait runs at 20x game speed: the same frames' worth of game time in fewer frames.
    engine::Time::timeScale = 20.0f;
    world.Seconds(89.0f - (engine::Time::time - viewerCreated));
    engine::Time::timeScale = 1.0f;
    world.Seconds(90.0f - (engine::Time::time - viewerCreated));
    engine::Time::timeScale = 4.0f;
    ASSERT_TRUE(EndStepAndReachTheInterstitialRequest());
    const float shownAt = interstitialViewer->LastInterstitialShownTime;
    EXPECT_GE(shownAt - viewerCreated, 90.0f);
    EXPECT_TRUE(world.LogContains("Showing interstitial ad."));
    ASSERT_TRUE(interstitialViewer->_interstitialAd);
    int panel = interstitialViewer->_interstitialAd->panelId();
    ASSERT_TRUE(sdk::common::AdOverlay::IsOpen(panel));
    EXPECT_EQ(sdk::common::AdOverlay::Get(panel)->owner, "ads.networkOne");
    world.Seconds(1.0f);
    sdk::common::AdOverlay::Tap(sdk::common::AdOverlay::Get(panel)->FindButton("close")->rect.center());
    ASSERT_TRUE(
        RunUntil([&] { return world.LogContains("Interstitial Ad full screen content closed."); }, 5.0f));

    // The last mini-game plays and the sequence ends with no further request.
    ASSERT_TRUE(Playing("GameFlowFrost(Clone)"));
    EXPECT_TRUE(BannerOnScreen());
    ASSERT_TRUE(RunUntil([&] { return interstitialViewer->_adLoadState == AdLoadState::Loaded; }, 10.0f))
        << "the next ad loads 5 s after the close";
    world.Seconds(0.2f);
    // The frosting game: drag the piping bag onto the cupcake.
    const engine::Vector2 path[] = {{940, 460}, {800, 410}, {660, 360}, {520, 310}, {380, 270}};
    engine::Input::PointerDown(path[0]);
    world.Frame();
    for (const engine::Vector2& at : path) {
        engine::Input::PointerMove(at);
        world.Seconds(0.1f);
    }
    engine::Input::PointerUp(path[4]);
    world.Frame();
    ASSERT_TRUE(RunUntil([&] { return world.LogContains("Sequence Over"); }, 8.0f));
    EXPECT_EQ(world.CountLog("Showing interstitial ad."), 1);
    EXPECT_EQ(interstitialViewer->LastInterstitialShownTime, shownAt);
}
