/*
 * Checks which of two ad networks comes up at start-up, and when the shared ads front counts as
 * ready, for a scripted consent service, a device region and a cached country. AdsStartup builds
 * the scene by hand: the front and its viewers first, then the consent, first-network and
 * second-network modules, then the runner that works through them in that order. The tests feed it
 * JSON from Script, step frames until a log line or flag shows that the awaited point is reached,
 * and then read the results. Region, country and time-out must be set before the frames that use
 * them.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/Zavrin/Initializer/Modules/AdMobInitializer.h"
#include "app/Zavrin/Initializer/Modules/ConsentFormInitializer.h"
#include "app/Zavrin/Initializer/Modules/IronSourceInitializer.h"
#include "app/Zavrin/Initializer/TheInitializer.h"
#include "app/Zavrin/Modules/Ads/Scripts/AdMobBannerAdViewer.h"
#include "app/Zavrin/Modules/Ads/Scripts/AdMobInterstitialAdViewer.h"
#include "app/Zavrin/Modules/Ads/Scripts/AdsHandler.h"
#include "app/Zavrin/Modules/Ads/Scripts/IronSourceBannerAdViewer.h"
#include "app/Zavrin/Modules/Ads/Scripts/IronSourceInterstitialAdViewer.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlayerPrefs.h"
#include "sdk/ads/BannerView.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/MobileAds.h"
#include "sdk/common/AdOverlay.h"
#include "sdk/consent/ConsentForm.h"
#include "tests/app/Zavrin/Initializer/StartupFixture.h"

namespace {

using namespace Zavrin::Initializer::Modules;
using namespace Zavrin::Modules::Ads::Scripts;
using Zavrin::Initializer::TheInitializer;

// Both arguments go into the JSON as raw text: consentAnswer lands between quotes, while form has
// to be a complete JSON object. Script("accept") thus describes a form that opens successfully and
// is answered with accept after no delay. Both networks are scripted to start successfully, so one
// that stays down was held back by consent, by the region rule or by the absent front.
std::string Script(const std::string& consentAnswer, const std::string& form = R"({"result": "success"})") {
    return R"({"consent": {"update": {"result": "success"}, "required": true, "privacyOptionsRequired": true,
               "form": )" +
           form + R"(, "answer": ")" + consentAnswer + R"(", "answerDelay": 0},
              "ads": {"networkOne": {"initialize": {"result": "success"}},
                      "networkTwo": {"initialize": {"result": "success"}}}})";
}

// The splash scene's ads front and start-up runner: consent, the first and the second network.
struct AdsStartup {
    // The pointers below refer to components on objects created in this world, so they must not be
    // used after it is gone.
    startuptest::StartupWorld run;
    AdsHandler* ads = nullptr;
    AdMobBannerAdViewer* adMobBanner = nullptr;
    AdMobInterstitialAdViewer* adMobInterstitial = nullptr;
    IronSourceBannerAdViewer* ironSourceBanner = nullptr;
    IronSourceInterstitialAdViewer* ironSourceInterstitial = nullptr;
    ConsentFormInitializer* consent = nullptr;
    AdMobInitializer* adMob = nullptr;
    IronSourceInitializer* ironSource = nullptr;
    TheInitializer* runner = nullptr;

    // With withAdsFront false, ads stays null but the four viewers are still created, so the
    // network modules have their viewers and lack just the handler.
    explicit AdsStartup(const std::string& script, bool withAdsFront = true) : run(script) {
        auto& front = run.world.Create("AdsHandler");
        if (withAdsFront) {
            ads = &front.AddComponent<AdsHandler>();
            ads->HasBannerAds = true;
            ads->HasInterstitialAds = true;
        }
        adMobBanner = &front.AddComponent<AdMobBannerAdViewer>();
        adMobInterstitial = &front.AddComponent<AdMobInterstitialAdViewer>();
        ironSourceInterstitial = &front.AddComponent<IronSourceInterstitialAdViewer>();
        ironSourceBanner = &front.AddComponent<IronSourceBannerAdViewer>();
        // The front gets one frame to itself, before an initializer module exists. No further
        // frame is stepped in this constructor, so the runner meets its first frame with its list
        // and the viewers already filled in.
        run.world.Frame();
        auto& modules = run.world.Create("Initializer");
        consent = &modules.AddComponent<ConsentFormInitializer>();
        adMob = &modules.AddComponent<AdMobInitializer>();
        adMob->_adMobBannerAdViewer = adMobBanner;
        adMob->_adMobInterstitialAdViewer = adMobInterstitial;
        ironSource = &modules.AddComponent<IronSourceInitializer>();
        ironSource->_ironSourceBannerAdViewer = ironSourceBanner;
        ironSource->_ironSourceInterstitialAdViewer = ironSourceInterstitial;
        // 1000 game seconds is out of reach here: RunUntil gives up after 20 real seconds, and at
        // 1/60 s per frame with a 1/60 s pause that is about 20 game seconds. A failure in these
        // tests is therefore not a module time-out unless a test lowers the limit.
        for (Zavrin::Initializer::ModuleInitializer* module :
             std::initializer_list<Zavrin::Initializer::ModuleInitializer*>{consent, adMob, ironSource})
            module->TimeoutInSeconds = 1000.0f;
        runner = &modules.AddComponent<TheInitializer>();
        // The order matters: the consent answer has to be known before the first network decides
        // whether it may start.
        runner->_moduleInitializers = {consent, adMob, ironSource};
    }
};

TEST(AdModules, TheRegionAndTheConsentDecideWhichNetworkStartsAndWhenAdsAreReady) {
    enum class Viewers { None, First, Second };
    struct Case {
        const char* what;
        const char* cachedCountry;  // nullptr: no earlier fetch
        const char* region;
        const char* answer;
        bool consentAsked;
        bool firstStarts;
        bool secondStarts;
        Viewers viewers;
    };
    // The cached country and the device region are each enough to choose the second network:
    // "russia" does so with region US, and RU does so with no cached country. In both rows consent
    // is not asked. With neither, consent decides between the first network and none at all.
    const Case cases[] = {
        {"consent given", nullptr, "US", "accept", true, true, false, Viewers::First},
        {"consent refused", nullptr, "US", "decline", true, false, false, Viewers::None},
        {"remote country russia", "russia", "US", "accept", false, false, true, Viewers::Second},
        {"device region RU", nullptr, "RU", "accept", false, false, true, Viewers::Second},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AdsStartup startup(Script(c.answer));
        engine::testing::World* world = &startup.run.world;
        // Region and country are set before the runner's first frame, because the constructor's
        // single frame came before the modules were created.
        engine::Device::SetRegion(c.region);
        if (c.cachedCountry) engine::PlayerPrefs::SetString("Country", c.cachedCountry);
        // An empty queue does not by itself show that the last module has finished, so the wait
        // also asks for a result: either network up, or the log line saying that consent forbids
        // ads. The refused case can end only through that line.
        ASSERT_TRUE(startuptest::RunUntil(*world, [&] {
            return startup.runner->_moduleInitializerQueue.empty() &&
                   (startup.adMob->IsInitialized || startup.ironSource->IsInitialized ||
                    world->LogContains("consent does not allow"));
        }));
        // These extra frames let work that trails the end condition finish before the checks, and
        // give a network that should stay down time to show itself.
        world->Frame(5);

        EXPECT_EQ(world->LogContains("OnConsentInfoUpdated"), c.consentAsked);
        // An answered form completes the consent module whatever the answer was: in the refused
        // case it is initialized although no network starts.
        EXPECT_EQ(startup.consent->IsInitialized, c.consentAsked);
        EXPECT_EQ(sdk::ads::MobileAds::IsInitialized(), c.firstStarts);
        EXPECT_EQ(startup.adMob->IsInitialized, c.firstStarts);
        EXPECT_EQ(startup.ironSource->IsInitialized, c.secondStarts);
        if (c.firstStarts) {
            // Read only where the first network starts, since that is the case in which its
            // request configuration has to carry the child-directed tag.
            EXPECT_EQ(sdk::ads::MobileAds::GetRequestConfiguration().tagForChildDirectedTreatment,
                      sdk::ads::TagForChildDirectedTreatment::True);
        }
        switch (c.viewers) {
            case Viewers::None:
                EXPECT_FALSE(startup.ads->BannerAdViewer);
                EXPECT_FALSE(startup.ads->InterstitialAdViewer);
                break;
            case Viewers::First:
                // Compares addresses, so the front must hold the very component placed in the
                // scene and not merely one of the same kind.
                EXPECT_EQ(startup.ads->BannerAdViewer.get(), startup.adMobBanner);
                EXPECT_EQ(startup.ads->InterstitialAdViewer.get(), startup.adMobInterstitial);
                break;
            case Viewers::Second:
                EXPECT_EQ(startup.ads->BannerAdViewer.get(), startup.ironSourceBanner);
                EXPECT_EQ(startup.ads->InterstitialAdViewer.get(), startup.ironSourceInterstitial);
                break;
        }
        EXPECT_EQ(startup.ads->IsInitialized, c.viewers != Viewers::None);
    }
}

TEST(AdModules, TheRunWaitsForTheFormWithoutLimitAndTheFirstNetworkStartsOnceItIsAnswered) {
    // The "wait" answer leaves the form open until the test taps a button itself.
    AdsStartup startup(Script("wait"));
    auto& world = startup.run.world;
    // A non-zero panel id is the sign that the form is on screen.
    ASSERT_TRUE(startuptest::RunUntil(world, [] { return sdk::consent::ConsentForm::panelId() != 0; }));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IS_CONSENT_SHOWN_KEY"), 1);
    // Lowered only now, so the steps before the form still ran under the long limit. The 120
    // frames that follow make 2 game seconds, four times this time-out.
    startup.consent->TimeoutInSeconds = 0.5f;
    world.Frame(120);
    EXPECT_FALSE(startup.consent->IsInitialized) << "the open form is not bound by the time-out";
    EXPECT_FALSE(world.LogContains("Consent Info failed to initialize"));
    EXPECT_FALSE(sdk::ads::MobileAds::IsInitialized());
    EXPECT_FALSE(startup.ads->IsInitialized);

    auto panel = sdk::common::AdOverlay::Get(sdk::consent::ConsentForm::panelId());
    ASSERT_TRUE(panel);
    const auto* accept = panel->FindButton("accept");
    ASSERT_NE(accept, nullptr);
    // The tap goes in at screen coordinates, so it works only while the panel is still up and the
    // button lies where its rect says.
    sdk::common::AdOverlay::Tap(accept->rect.center());
    // The front is the last link in the chain from consent to network to viewers, so once it is
    // ready the earlier stages can be checked without another wait.
    ASSERT_TRUE(startuptest::RunUntil(world, [&] { return startup.ads->IsInitialized; }));
    EXPECT_TRUE(startup.consent->CanRequestAds);
    EXPECT_TRUE(sdk::ads::MobileAds::IsInitialized());
    EXPECT_TRUE(world.LogContains("Consent Info initialized successfully."));
}

TEST(AdModules, AFormDismissedWithAnErrorReportsFailureWithTheErrorText) {
    // The script still holds the answer "accept", yet consent must not be granted: the form's
    // failure takes precedence over the answer.
    AdsStartup startup(Script("accept", R"({"result": "failure", "error": "Form unavailable."})"));
    auto& world = startup.run.world;
    ASSERT_TRUE(startuptest::RunUntil(world, [&] {
        return world.LogContains("Consent Info failed to initialize. Reason: Form unavailable.");
    }));
    EXPECT_FALSE(startup.consent->IsInitialized);
    EXPECT_FALSE(startup.consent->CanRequestAds);
}

TEST(AdModules, WithoutTheAdsFrontTheNetworksFailInternalErrorAndTheRunGoesOn) {
    AdsStartup startup(Script("accept"), false);
    // A failed module with retry on goes back into the queue and could log "Internal Error" twice
    // by itself. With retry off, the count of two below needs both networks to have failed, which
    // also shows that the runner went on after the first failure.
    startup.adMob->RetryOnFailure = false;
    startup.ironSource->RetryOnFailure = false;
    auto& world = startup.run.world;
    ASSERT_TRUE(startuptest::RunUntil(world, [&] { return world.CountLog("Internal Error") >= 2; }));
    EXPECT_TRUE(world.LogContains("AdMob initialization failed: Internal Error"));
    EXPECT_TRUE(world.LogContains("IronSource initialization failed: Internal Error"));
    EXPECT_FALSE(sdk::ads::MobileAds::IsInitialized());
}

}  // namespace
