/*
 * Keeps one rewarded ad loaded, shows it on request and loads the next one after it closes or
 * fails. Start waits for the ads handler, then LoadRewardedAd checks whether a load may begin and
 * starts LoadRoutine, whose answer comes back through OnLoaded: a good ad is stored and subscribed
 * to, a failure leads to a delayed new load. adLoadState steers this, and failures set Failed
 * before they ask for a retry, because a request made while the state is Loading is dropped.
 * Network callbacks go through OnMainThread before they touch the viewer.
 */
#include "app/Zavrin/Modules/Ads/Scripts/RewardedAdViewer.h"

#include "app/Zavrin/Modules/Ads/Scripts/AdEvents.h"
#include "app/Zavrin/Modules/Ads/Scripts/AdsHandler.h"
#include "app/extensions/ComponentExtensions.h"
#include "engine/base/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/routine/Waits.h"
#include "sdk/ads/AdSettings.h"
#include "sdk/ads/RewardedAd.h"

namespace Zavrin::Modules::Ads::Scripts {

using sdk::ads::RewardedAd;

std::string RewardedAdViewer::ADTestUnitId() {
    return sdk::ads::AdSettings::TestRewardedUnitId();
}

// The test switch wins over both other ids and is on by default, so an id set in _adUnitId has no
// effect until useTestAd is turned off.
std::string RewardedAdViewer::AdUnitId() const {
    if (useTestAd) return ADTestUnitId();
    return _adUnitId.empty() ? sdk::ads::AdSettings::RewardedUnitId() : _adUnitId;
}

// Both checks are needed: after an ad closes, the state leaves Loaded while rewardedAd still holds
// the shown ad until the next LoadRoutine destroys it.
bool RewardedAdViewer::IsAdLoaded() const {
    return rewardedAd && adLoadState == AdLoadState::Loaded;
}

void RewardedAdViewer::Start() {
    StartLoadingAd();
}

void RewardedAdViewer::StartLoadingAd() {
    Library::Extensions::ComponentExtensions::WaitUntilAndInvoke(
        *this,
        [] {
            AdsHandler* front = AdsHandler::Instance();
            return front && front->IsInitialized;
        },
        [this] { LoadRewardedAd(); });
}

void RewardedAdViewer::LoadRewardedAd() {
    LoadRewardedAd(0.0f);
}

void RewardedAdViewer::LoadRewardedAd(float delay) {
    // A negative delay is how GetDelayForReloadingAfterFail ends the retries. Returning before the
    // state changes leaves it at Failed, so ShowRewardedAd can still start a load on request.
    if (delay < 0.0f) return;
    // Without the first network's module no request is tagged child-directed or consented to.
    if (!AdsHandler::AdMobModuleInitialized()) {
        engine::Log::Info("Rewarded ad is not loaded: the first ad network has not been initialized.");
        return;
    }
    // Loaded does not block a new load; the held ad is then destroyed and replaced. Without a
    // network the call ends with the state unchanged and schedules nothing for later.
    if (adLoadState == AdLoadState::Loading || !AdsHandler::IsNetworkReachable()) return;
    engine::Log::Info("Loading the rewarded ad.");
    // Set before the routine starts, so a retry delay counts as loading too and a second request
    // during the wait cannot start a parallel routine.
    adLoadState = AdLoadState::Loading;
    StartRoutine(LoadRoutine(delay));
}

engine::Routine RewardedAdViewer::LoadRoutine(float delay) {
    if (delay > 0.0f) co_await engine::WaitForSeconds(delay);
    if (rewardedAd) {
        rewardedAd->Destroy();
        rewardedAd.reset();
    }
    // Each request takes the next number and its callback keeps a copy. If request 3 answers when
    // the counter is already at 4, its result is dropped and cannot replace the newer one.
    unsigned generation = ++_loadGeneration;
    engine::Ref<RewardedAdViewer> self(this);
    RewardedAd::Load(
        AdUnitId(), sdk::ads::AdRequest{},
        [self, generation](std::unique_ptr<RewardedAd> ad, std::optional<sdk::ads::LoadAdError> error) {
            // Capturing the unique_ptr directly would make the inner lambda move-only. The shared
            // wrapper keeps it copyable and still lets the ad be moved out on the main thread.
            auto shared = std::make_shared<std::unique_ptr<RewardedAd>>(std::move(ad));
            std::string text = error ? error->ToString() : std::string();
            bool failed = error.has_value();
            OnMainThread<RewardedAdViewer>(
                self, [shared, text, failed, generation](RewardedAdViewer& viewer) {
                    if (generation != viewer._loadGeneration) return;
                    // OnLoaded judges by the ad pointer alone, so a reported error forces a null
                    // ad even if one came with it. A null ad without error text is reported as "No
                    // ad.".
                    viewer.OnLoaded(failed ? nullptr : std::move(*shared),
                                    failed || !*shared ? (text.empty() ? "No ad." : text) : "");
                });
        });
}

void RewardedAdViewer::OnLoaded(std::unique_ptr<RewardedAd> ad, const std::string& error) {
    if (!ad) {
        adLoadState = AdLoadState::Failed;
        ++adFailedRetryCounter;
        engine::Log::Error("Rewarded ad failed to load an ad with error : " + error);
        LoadRewardedAd(GetDelayForReloadingAfterFail());
        return;
    }
    adLoadState = AdLoadState::Loaded;
    adFailedRetryCounter = 0;
    engine::Log::Info("Rewarded ad loaded with response : " + ad->GetResponseInfo().ToString());
    // The response info is logged before this move because ad is null afterwards. Subscribe then
    // works on the stored ad, the same object that ShowRewardedAd shows.
    rewardedAd = std::move(ad);
    Subscribe(*rewardedAd);
}

void RewardedAdViewer::Subscribe(RewardedAd& ad) {
    using Self = RewardedAdViewer;
    engine::Ref<Self> self(this);
    auto log = [self](std::string line) {
        OnMainThread<Self>(self, [line](Self&) { engine::Log::Info(line); });
    };
    ad.OnAdPaid().AddListener([log](sdk::ads::AdValue value) {
        log("Rewarded ad paid " + std::to_string(value.value) + " " + value.currencyCode + ".");
    });
    ad.OnAdImpressionRecorded().AddListener([log] { log("Rewarded ad recorded an impression."); });
    ad.OnAdClicked().AddListener([log] { log("Rewarded ad was clicked."); });
    ad.OnAdFullScreenContentOpened().AddListener([log] { log("Rewarded ad full screen content opened."); });
    ad.OnAdFullScreenContentClosed().AddListener([self] {
        OnMainThread<Self>(self, [](Self& viewer) {
            engine::Log::Info("Rewarded ad full screen content closed.");
            // Leaving Loaded stops the used ad from being offered again while LoadRewardedAd
            // fetches its replacement without a delay.
            viewer.adLoadState = AdLoadState::None;
            engine::Log::Info("Rewarded Ad full screen content closed.");
            viewer.LoadRewardedAd();
        });
    });
    // Two subscriptions: the first only logs, the second logs and schedules the retry.
    ad.OnAdFullScreenContentFailed().AddListener([self](sdk::ads::AdError error) {
        OnMainThread<Self>(self, [error](Self&) {
            engine::Log::Error("Rewarded ad failed to open full screen content with error : " +
                               error.ToString());
        });
    });
    ad.OnAdFullScreenContentFailed().AddListener([self](sdk::ads::AdError error) {
        OnMainThread<Self>(self, [error](Self& viewer) {
            engine::Log::Error("Rewarded ad failed to open full screen content with error : " +
                               error.ToString());
            viewer.adLoadState = AdLoadState::Failed;
            // Display failures share this counter with load failures. A successful load has just
            // reset it to 0, so the first display failure counts as 1 and waits the base delay.
            ++viewer.adFailedRetryCounter;
            viewer.LoadRewardedAd(viewer.GetDelayForReloadingAfterFail());
        });
    });
}

// Up to 5 failures wait the base delay, then each further one adds 10 seconds. With a base of 10,
// failure 5 waits 10 seconds, failure 6 waits 10 * 1 + 10 = 20 and failure 20 waits 160. From
// failure 21 on the result is -999, which LoadRewardedAd(float) ignores. The counter must be
// raised before the call.
float RewardedAdViewer::GetDelayForReloadingAfterFail() {
    const int n = adFailedRetryCounter;
    if (n <= maxAdFailedRetryCount) return adFailedRetryDelay;
    float delay = 10.0f * float(n - maxAdFailedRetryCount) + adFailedRetryDelay;
    engine::Log::Info("Reward Ad Failed Retry Delay is increased to " + InvariantNumber(delay) +
                      " secs as ad has failed consequently " + std::to_string(n) + " times");
    if (n > 20) {
        engine::Log::Info(
            "Reward Ad has failed " + std::to_string(n) +
            " times. Ad Failed Retry Delay is set to -999f so that it will never be called again");
        return -999.0f;
    }
    return delay;
}

bool RewardedAdViewer::ShowRewardedAd() {
    engine::Log::Info("Inside ShowRewardedAd");
    switch (adLoadState) {
        case AdLoadState::None:
        case AdLoadState::Failed:
            engine::Log::Warning("Rewarded ad is not loaded yet. Loading Now!!");
            // The load only begins here, so the caller still gets false and has to ask again
            // later.
            LoadRewardedAd();
            return false;
        case AdLoadState::Loading:
            engine::Log::Warning("Rewarded ad is not ready yet.");
            return false;
        default:
            break;
    }
    // The state records that a load succeeded; CanShowAd asks the ad itself whether it can be
    // shown now.
    if (!rewardedAd || !rewardedAd->CanShowAd()) {
        engine::Log::Warning("Rewarded ad is not ready yet.");
        return false;
    }
    engine::Log::Info("Showing rewarded ad.");
    engine::Ref<RewardedAdViewer> self(this);
    rewardedAd->Show([self](sdk::ads::Reward reward) {
        OnMainThread<RewardedAdViewer>(self, [reward](RewardedAdViewer& viewer) {
            engine::Log::Info("User has earned the reward. Reward type : " + reward.type +
                              " Reward amount : " + InvariantNumber(reward.amount));
            viewer.OnRewardEarned.Invoke();
        });
    });
    return true;
}

void RewardedAdViewer::OnDestroy() {
    if (rewardedAd) rewardedAd->Destroy();
    rewardedAd.reset();
}

ENGINE_REFLECT(RewardedAdViewer, "Zavrin.Modules.Ads.Scripts.RewardedAdViewer") {
    using T = RewardedAdViewer;
    type.Base<engine::Behaviour>();
    type.Field("useTestAd", &T::useTestAd);
    type.Field("_adUnitId", &T::_adUnitId);
    type.Field("adFailedRetryDelay", &T::adFailedRetryDelay);
    type.Field("OnRewardEarned", &T::OnRewardEarned);
    type.Method("ShowRewardedAd", &T::ShowRewardedAd);
    // The cast picks the overload without parameters, since the name alone is ambiguous.
    type.Method("LoadRewardedAd", static_cast<void (T::*)()>(&T::LoadRewardedAd));
}

}  // namespace Zavrin::Modules::Ads::Scripts
