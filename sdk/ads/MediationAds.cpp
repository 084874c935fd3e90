/*
 * Simulates an ad network whose outcomes are read from the script, with interstitials and banners
 * drawn as overlay panels. One State object, reached through S(), holds the flags, panel ids and
 * queues that the calls share. A call reads its scripted answer at once and posts the outcome to
 * the matching queue; for Init and the loads, the posted lambda updates the state before it raises
 * the event, so listeners already see the new values. Init has to complete before a load can
 * succeed, and an interstitial load has to succeed before each show.
 */
#include "sdk/ads/MediationAds.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/platform/Device.h"
#include "engine/routine/MainThreadDispatcher.h"
#include "sdk/ads/AdSize.h"
#include "sdk/ads/MediationEvents.h"
#include "sdk/common/AdOverlay.h"
#include "sdk/common/DeliveryQueue.h"
#include "sdk/common/SdkScript.h"

namespace sdk::ads {
namespace {

using common::DeliveryThread;
using common::SdkScript;

struct State {
    bool initializing = false;
    bool initialized = false;
    // Set while a load that can succeed is waiting for its answer, which makes LoadInterstitial
    // ignore further calls.
    bool interstitialLoading = false;
    bool interstitialReady = false;
    int interstitialPanel = 0;
    int auction = 0;
    bool paused = false;
    bool bannerLoaded = false;
    // Outlives the banner: DestroyBanner leaves it as it is, so a banner loaded after HideBanner
    // stays invisible until DisplayBanner.
    bool bannerHidden = false;
    int bannerLoad = 0;
    int bannerPanel = 0;
    MediationBannerSize bannerSize;
    MediationBannerPosition bannerPosition = MediationBannerPosition::Bottom;
    common::DeliveryQueue initQueue, interstitialQueue, bannerQueue;
};

// Built on first use, so a call made during another file's static initialisation still finds it
// constructed.
State& S() {
    static State state;
    return state;
}

// Callers return at once on false, so a call from another thread changes nothing and raises no
// event.
bool OnMain(const char* operation) {
    if (engine::MainThreadDispatcher::IsMainThread()) return true;
    engine::Log::Error(std::string("Ad network two: ") + operation + " must be called on the main thread.");
    return false;
}

// Takes a new auction number on each call. In a fresh run, one interstitial load, show, tap and
// close use demo-auction-1 to demo-auction-4 in turn, so the ready and opened events of the same
// ad carry different ids.
MediationAdInfo Info(const std::string& unit) {
    MediationAdInfo info;
    info.adUnit = unit;
    info.auctionId = "demo-auction-" + std::to_string(++S().auction);
    return info;
}

// The placement travels only inside allData, whose keys keep the order written here because the
// JSON type is the ordered one.
ImpressionData Impression(const std::string& unit, const std::string& placement) {
    ImpressionData data;
    data.adUnit = unit;
    data.revenue = SdkScript::Number("ads.networkTwo.impressionRevenue", 0.001);
    nlohmann::ordered_json all = {{"adUnit", unit},
                                  {"adNetwork", data.adNetwork},
                                  {"placement", placement},
                                  {"revenue", data.revenue},
                                  {"precision", "ESTIMATED"}};
    data.allData = all.dump();
    return data;
}

// Why a load cannot start now, or an empty error.
MediationError LoadProblem(const common::ScriptedCall& call, bool fill) {
    // The first match wins: offline and not yet initialised gives 510, not 520. Callers test only
    // the code, so 0 has to keep meaning "no problem".
    if (!S().initialized) return {510, "Load failed: the SDK is not initialised."};
    if (engine::Device::IsOffline()) return {520, "No internet connection."};
    if (!call.succeeds()) return {510, call.error};
    if (!fill) return {509, "No fill."};
    return {};
}

// Brings the panel in line with the state. Nothing happens until a banner has loaded; then a panel
// is created if the id is 0, and its visibility follows bannerHidden. Loading, displaying and
// hiding all go through here, so they may come in any order.
void RefreshBanner() {
    State& s = S();
    if (!s.bannerLoaded) return;
    if (s.bannerPanel == 0) {
        float dp = AdSize::PixelsPerDp();
        // At 1.5 pixels per dp, a 320 x 50 banner becomes 480 x 75 pixels.
        engine::Vector2 size(std::round(float(s.bannerSize.width) * dp),
                             std::round(float(s.bannerSize.height) * dp));
        engine::Vector2 anchor(0.5f, s.bannerPosition == MediationBannerPosition::Top ? 1.0f : 0.0f);
        common::OverlayHandlers handlers;
        handlers.onBodyTap = [] {
            engine::Log::Info("Ad network two: the banner ad was clicked.");
            MediationAdInfo info = Info("banner");
            S().bannerQueue.Deliver(0.0f, DeliveryThread::Main,
                                    [info] { MediationEvents::onBannerAdClickedEvent.Invoke(info); });
        };
        s.bannerPanel = common::AdOverlay::Show(
            common::AdOverlay::BannerPanel("ads.networkTwo",
                                           "Test banner ad (" + s.bannerSize.description + ")", size, anchor),
            std::move(handlers));
    }
    // A panel is created even while the banner is hidden, so DisplayBanner only has to make it
    // visible and needs no new load.
    common::AdOverlay::SetVisible(s.bannerPanel, !s.bannerHidden);
}

// Called by the close button handler that ShowInterstitial installs. The panel id returns to 0
// right away, while the closed event is posted and reaches listeners later.
void CloseInterstitial(const std::string& placement) {
    State& s = S();
    common::AdOverlay::Close(s.interstitialPanel);
    s.interstitialPanel = 0;
    engine::Log::Info("Ad network two: the interstitial ad was closed.");
    MediationAdInfo info = Info("interstitial");
    s.interstitialQueue.Deliver(0.0f, DeliveryThread::Main,
                                [info] { MediationEvents::onInterstitialAdClosedEvent.Invoke(info); });
}

}  // namespace

ENGINE_STATICS_RESET(MediationAds) {
    MediationAds::Reset();
}

void MediationEvents::RemoveAllListeners() {
    onSdkInitializationCompletedEvent.RemoveAllListeners();
    onImpressionDataReadyEvent.RemoveAllListeners();
    onInterstitialAdReadyEvent.RemoveAllListeners();
    onInterstitialAdLoadFailedEvent.RemoveAllListeners();
    onInterstitialAdOpenedEvent.RemoveAllListeners();
    onInterstitialAdShowSucceededEvent.RemoveAllListeners();
    onInterstitialAdShowFailedEvent.RemoveAllListeners();
    onInterstitialAdClickedEvent.RemoveAllListeners();
    onInterstitialAdClosedEvent.RemoveAllListeners();
    onBannerAdLoadedEvent.RemoveAllListeners();
    onBannerAdLoadFailedEvent.RemoveAllListeners();
    onBannerAdClickedEvent.RemoveAllListeners();
}

// Replacing the whole State also returns the auction and banner load counters to 0, so each run
// hands out the same ids again.
void MediationAds::Reset() {
    S() = State();
    MediationEvents::RemoveAllListeners();
}

void MediationAds::Init(const std::string& appKey, const std::vector<MediationAdFormat>& formats) {
    if (!OnMain("Init")) return;
    State& s = S();
    if (appKey.empty()) {
        engine::Log::Error("Ad network two: App key should not be empty; the SDK is not initialised.");
        return;
    }
    // A delivered failure clears initializing without setting initialized, so Init can be tried
    // again after it, but not after a success or while an answer is still awaited.
    if (s.initializing || s.initialized) {
        engine::Log::Warning("Ad network two: Init was already called.");
        return;
    }
    s.initializing = true;
    (void)formats;
    common::ScriptedCall call = SdkScript::Call("ads.networkTwo.initialize", "Initialization failed.");
    engine::Log::Info("Ad network two: initialising with app key " + appKey + ".");
    // Leaves initializing set with nothing posted to clear it, so later Init calls only get the
    // warning above until Reset.
    if (call.neverAnswers()) return;
    s.initQueue.Deliver(call.delay, DeliveryThread::Main, [call] {
        State& st = S();
        st.initializing = false;
        if (!call.succeeds()) {
            engine::Log::Error("Ad network two: initialisation failed: " + call.error);
            return;
        }
        st.initialized = true;
        engine::Log::Info("Ad network two: initialisation completed.");
        MediationEvents::onSdkInitializationCompletedEvent.Invoke();
    });
}

bool MediationAds::IsInitialized() {
    return S().initialized;
}

void MediationAds::LoadInterstitial() {
    if (!OnMain("LoadInterstitial")) return;
    State& s = S();
    if (s.interstitialLoading) {
        engine::Log::Warning("Ad network two: an interstitial is already loading.");
        return;
    }
    common::ScriptedCall call = SdkScript::Call("ads.networkTwo.interstitial.load", "Load failed.");
    bool fill = SdkScript::Bool("ads.networkTwo.interstitial.fill", true);
    engine::Log::Info("Ad network two: loading an interstitial ad.");
    MediationError problem = LoadProblem(call, fill);
    // An answer that never comes counts as a load in progress: nothing is posted to clear the
    // flag, so later loads are ignored until Reset. A problem found by LoadProblem goes first and
    // is still reported.
    if (problem.code == 0 && call.neverAnswers()) {
        s.interstitialLoading = true;
        return;
    }
    s.interstitialLoading = problem.code == 0;
    MediationAdInfo info = Info("interstitial");
    // The scripted delay applies only to a load that succeeds. With a delay of 2 seconds and no
    // fill, the failure is posted with a delay of 0.
    s.interstitialQueue.Deliver(problem.code == 0 ? call.delay : 0.0f, DeliveryThread::Main, [problem, info] {
        State& st = S();
        st.interstitialLoading = false;
        if (problem.code != 0) {
            // A failed load also withdraws an ad that an earlier load had made ready.
            st.interstitialReady = false;
            MediationEvents::onInterstitialAdLoadFailedEvent.Invoke(problem);
            return;
        }
        st.interstitialReady = true;
        MediationEvents::onInterstitialAdReadyEvent.Invoke(info);
    });
}

bool MediationAds::IsInterstitialReady() {
    return S().interstitialReady;
}

void MediationAds::ShowInterstitial(const std::string& placement) {
    if (!OnMain("ShowInterstitial")) return;
    State& s = S();
    MediationAdInfo info = Info("interstitial");
    MediationError problem;
    if (!s.interstitialReady) problem = {1022, "Show failed: no interstitial is ready."};
    common::ScriptedCall call = SdkScript::Call("ads.networkTwo.interstitial.show", "Show failed.");
    // A missing ad takes precedence over a scripted failure: when both apply, 1022 is reported and
    // not 1036.
    if (problem.code == 0 && !call.succeeds()) problem = {1036, call.error};
    if (problem.code != 0) {
        engine::Log::Warning("Ad network two: the interstitial ad failed to show: " + problem.description);
        s.interstitialQueue.Deliver(0.0f, DeliveryThread::Main, [problem, info] {
            MediationEvents::onInterstitialAdShowFailedEvent.Invoke(problem, info);
        });
        return;
    }
    // The ad is used up here, so a second show without another load fails with 1022. A scripted
    // show failure returns before this point and leaves the ad ready for another try.
    s.interstitialReady = false;
    common::OverlayHandlers handlers;
    handlers.onButton = [placement](const std::string& button) {
        if (button == "close") CloseInterstitial(placement);
    };
    handlers.onBodyTap = [] {
        engine::Log::Info("Ad network two: the interstitial ad was clicked.");
        MediationAdInfo clicked = Info("interstitial");
        S().interstitialQueue.Deliver(0.0f, DeliveryThread::Main, [clicked] {
            MediationEvents::onInterstitialAdClickedEvent.Invoke(clicked);
        });
    };
    s.interstitialPanel = common::AdOverlay::Show(
        common::AdOverlay::FullScreenAdPanel("ads.networkTwo", "Test ad", "Interstitial ad"),
        std::move(handlers));
    engine::Log::Info("Ad network two: showing the interstitial ad.");
    ImpressionData impression = Impression("interstitial", placement);
    // The three events go to the same queue in the order listeners expect: opened, show succeeded,
    // impression data. The first two share one info and therefore one auction id.
    s.interstitialQueue.Deliver(0.0f, DeliveryThread::Main,
                                [info] { MediationEvents::onInterstitialAdOpenedEvent.Invoke(info); });
    s.interstitialQueue.Deliver(0.0f, DeliveryThread::Main,
                                [info] { MediationEvents::onInterstitialAdShowSucceededEvent.Invoke(info); });
    s.interstitialQueue.Deliver(0.0f, DeliveryThread::Main, [impression] {
        MediationEvents::onImpressionDataReadyEvent.Invoke(impression);
    });
}

// Has no thread check, unlike the loads and shows, and none of them consults the flag; it is kept
// for IsPaused.
void MediationAds::OnApplicationPause(bool paused) {
    S().paused = paused;
    engine::Log::Info(std::string("Ad network two: application paused = ") + (paused ? "true" : "false") +
                      ".");
}

bool MediationAds::IsPaused() {
    return S().paused;
}

void MediationAds::LoadBanner(const MediationBannerSize& size, MediationBannerPosition position) {
    if (!OnMain("LoadBanner")) return;
    State& s = S();
    common::ScriptedCall call = SdkScript::Call("ads.networkTwo.banner.load", "Load failed.");
    bool fill = SdkScript::Bool("ads.networkTwo.banner.fill", true);
    engine::Log::Info("Ad network two: loading a " + size.description + " banner.");
    MediationError problem = LoadProblem(call, fill);
    // Returns before a load number is taken, so an earlier load that is still on its way stays
    // current and can deliver its banner.
    if (problem.code == 0 && call.neverAnswers()) return;
    // The number identifies the newest load. If load 1 is still waiting when load 2 starts,
    // bannerLoad is 2 when load 1 arrives, and load 1 ends there without an event, whether it
    // succeeded or failed.
    int load = ++s.bannerLoad;
    MediationAdInfo info = Info("banner");
    s.bannerQueue.Deliver(
        problem.code == 0 ? call.delay : 0.0f, DeliveryThread::Main, [problem, info, load, size, position] {
            State& st = S();
            if (load != st.bannerLoad) return;
            // A failure only raises its event; a banner loaded earlier stays on screen.
            if (problem.code != 0) {
                MediationEvents::onBannerAdLoadFailedEvent.Invoke(problem);
                return;
            }
            // RefreshBanner creates a panel only when the id is 0, so a changed size or position
            // has to close the old one first. Going from BANNER to LARGE at the bottom makes a new
            // panel; repeating BANNER there keeps the one on screen.
            if (st.bannerPanel != 0 &&
                (st.bannerSize.description != size.description || st.bannerPosition != position)) {
                common::AdOverlay::Close(st.bannerPanel);
                st.bannerPanel = 0;
            }
            st.bannerSize = size;
            st.bannerPosition = position;
            st.bannerLoaded = true;
            RefreshBanner();
            MediationEvents::onBannerAdLoadedEvent.Invoke(info);
        });
}

void MediationAds::DisplayBanner() {
    if (!OnMain("DisplayBanner")) return;
    S().bannerHidden = false;
    RefreshBanner();
}

void MediationAds::HideBanner() {
    if (!OnMain("HideBanner")) return;
    S().bannerHidden = true;
    RefreshBanner();
}

void MediationAds::DestroyBanner() {
    if (!OnMain("DestroyBanner")) return;
    State& s = S();
    common::AdOverlay::Close(s.bannerPanel);
    s.bannerPanel = 0;
    // Makes RefreshBanner return early, so DisplayBanner cannot bring the banner back without a
    // new load.
    s.bannerLoaded = false;
    ++s.bannerLoad;  // a load still on its way is dropped
}

int MediationAds::interstitialPanelId() {
    return S().interstitialPanel;
}
int MediationAds::bannerPanelId() {
    return S().bannerPanel;
}

}  // namespace sdk::ads
