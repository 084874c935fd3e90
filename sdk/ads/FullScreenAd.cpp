/*
 * Loads and shows single-use full-screen ads. Load settles the outcome up front and hands either
 * an ad or an error to its callback after the scripted delay. Show puts up an overlay panel whose
 * handlers drive the rest: frames earn the reward, taps raise clicked and the close button ends
 * the ad. Events go through Raise to the event thread, while the mutex guards the shown, destroyed
 * and panel fields that other threads may read.
 */
#include "sdk/ads/FullScreenAd.h"

#include <atomic>

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/routine/MainThreadDispatcher.h"
#include "sdk/ads/MobileAds.h"
#include "sdk/common/AdOverlay.h"
#include "sdk/common/SdkScript.h"

namespace sdk::ads::detail {
namespace {

// Shared by both formats; atomic so that loads started on different threads still get distinct
// numbers.
std::atomic<int> responseCounter{0};

// The format's segment in script keys, as in "ads.networkOne.rewarded.load".
std::string Key(FullScreenFormat format) {
    return format == FullScreenFormat::Rewarded ? "rewarded" : "interstitial";
}

// Names the first adapter the script lists, or a demo name when it lists none.
std::string AdapterName() {
    auto adapters = common::SdkScript::StringMap("ads.networkOne.adapters");
    return adapters.empty() ? "DemoAdapter" : adapters.front().first;
}

// Precision keeps its default, Estimated; the script supplies just the amount in millionths and
// the currency.
AdValue PaidValue() {
    AdValue value;
    value.value = std::int64_t(common::SdkScript::Number("ads.networkOne.paid.valueMicros", 1000.0));
    value.currencyCode = common::SdkScript::String("ads.networkOne.paid.currency", "USD");
    return value;
}

}  // namespace

void FullScreenAd::Load(FullScreenFormat format, const std::string& adUnitId, const AdRequest& request,
                        LoadDone done) {
    using common::SdkScript;
    const std::string base = "ads.networkOne." + Key(format);
    common::ScriptedCall call = SdkScript::Call(base + ".load", "Network error.");
    bool fill = SdkScript::Bool(base + ".fill", true);
    ResponseInfo response("demo-" + std::to_string(++responseCounter), AdapterName(), adUnitId);
    engine::Log::Info("Ad network one: loading a " + Key(format) + " ad for " + adUnitId + ".");
    // The callback is dropped here without being called, so a caller must not count on an answer.
    if (call.neverAnswers()) return;

    std::optional<LoadAdError> error;
    // Checked in order of precedence: with an empty id on an offline device, the caller gets the
    // invalid request error.
    if (adUnitId.empty())
        error = LoadAdError(AdError::INVALID_REQUEST, "Invalid request: the ad unit id is empty.", response);
    else if (engine::Device::IsOffline())
        error = LoadAdError(AdError::NETWORK_ERROR, "Network error: no connection.", response);
    else if (!call.succeeds())
        error = LoadAdError(AdError::NETWORK_ERROR, call.error, response);
    else if (!fill)
        error = LoadAdError(AdError::NO_FILL, "No fill.", response);

    std::shared_ptr<FullScreenAd> ad;
    if (!error) ad = std::make_shared<FullScreenAd>(format, adUnitId, response);
    // A failed load has no ad to take a queue from, so its answer goes through a fresh one.
    common::DeliveryQueue queue = ad ? ad->queue_ : common::DeliveryQueue();
    // The capture owns the ad until the callback takes it; nothing else holds it during the delay.
    queue.Deliver(call.delay, MobileAds::EventThread(), [ad, error, done = std::move(done)] {
        if (done) done(ad, error);
    });
}

FullScreenAd::FullScreenAd(FullScreenFormat format, std::string adUnitId, ResponseInfo response)
    : format_(format), unitId_(std::move(adUnitId)), response_(std::move(response)) {}

const char* FullScreenAd::FormatName() const {
    return format_ == FullScreenFormat::Rewarded ? "rewarded" : "interstitial";
}

bool FullScreenAd::CanShow() const {
    std::lock_guard lock(mutex_);
    return !shown_ && !destroyed_;
}

int FullScreenAd::panelId() const {
    std::lock_guard lock(mutex_);
    return panel_;
}

// Holds the ad weakly, so an event still queued when the last owner lets go is dropped.
void FullScreenAd::Raise(std::function<void(FullScreenAd&)> event) {
    std::weak_ptr<FullScreenAd> weak = weak_from_this();
    queue_.Deliver(0.0f, MobileAds::EventThread(), [weak, event = std::move(event)] {
        auto self = weak.lock();
        if (!self) return;
        {
            // The lock covers the check alone. Handlers run after it is released, because one that
            // calls CanShow or Destroy would lock the same non-recursive mutex again.
            std::lock_guard lock(self->mutex_);
            if (self->destroyed_) return;
        }
        event(*self);
    });
}

void FullScreenAd::Show(std::function<void(Reward)> onReward) {
    if (!engine::MainThreadDispatcher::IsMainThread()) {
        engine::Log::Error("Ad network one: Show must be called on the main thread.");
        return;
    }
    const std::string base = std::string("ads.networkOne.") + FormatName();
    std::optional<AdError> error;
    {
        std::lock_guard lock(mutex_);
        // A destroyed ad gets a log line but no failedToOpen, since Raise would discard the event
        // anyway.
        if (destroyed_) {
            engine::Log::Warning("Ad network one: Show called on a destroyed ad.");
            return;
        }
        if (shown_) error = AdError(AdError::AD_REUSED, "The ad has already been shown.");
    }
    common::ScriptedCall call = common::SdkScript::Call(base + ".show", "The ad could not be shown.");
    // A reused ad keeps its own error even if the scripted call fails too. A scripted failure
    // leaves shown_ false, so CanShow stays true and the ad can be shown again later.
    if (!error && !call.succeeds()) error = AdError(AdError::INTERNAL_ERROR, call.error);
    if (error) {
        engine::Log::Warning(std::string("Ad network one: the ") + FormatName() +
                             " ad failed to show: " + error->GetMessage());
        Raise([error = *error](FullScreenAd& ad) { ad.failedToOpen.Invoke(error); });
        return;
    }

    // The handlers hold the ad strongly, so it survives its wrapper being dropped for as long as
    // the overlay keeps them.
    std::shared_ptr<FullScreenAd> self = shared_from_this();
    auto panel = common::AdOverlay::FullScreenAdPanel(
        "ads.networkOne", "Test ad",
        std::string(format_ == FullScreenFormat::Rewarded ? "Rewarded" : "Interstitial") + " ad for " +
            unitId_);
    common::OverlayHandlers handlers;
    handlers.onButton = [self](const std::string& button) {
        if (button == "close") self->OnClose();
    };
    handlers.onBodyTap = [self] {
        engine::Log::Info(std::string("Ad network one: the ") + self->FormatName() + " ad was clicked.");
        self->Raise([](FullScreenAd& ad) { ad.clicked.Invoke(); });
    };
    // Interstitials get no frame handler, so they can never reach GrantReward.
    if (format_ == FullScreenFormat::Rewarded) {
        handlers.onFrame = [self](float shownSeconds) { self->OnFrame(shownSeconds); };
    }
    int id = common::AdOverlay::Show(std::move(panel), std::move(handlers));
    {
        std::lock_guard lock(mutex_);
        shown_ = true;
        panel_ = id;
    }
    onReward_ = std::move(onReward);
    rewardGranted_ = false;
    shownSeconds_ = 0.0f;
    // With the default 0 the first frame already earns the reward; with 5, a frame at 4.9 seconds
    // does not and one at 5.0 does.
    rewardAfter_ = float(common::SdkScript::Number("ads.networkOne.rewarded.rewardAfter", 0.0));
    reward_.type = common::SdkScript::String("ads.networkOne.rewarded.reward.type", "coins");
    reward_.amount = common::SdkScript::Number("ads.networkOne.rewarded.reward.amount", 10.0);
    engine::Log::Info(std::string("Ad network one: showing the ") + FormatName() + " ad of " + unitId_ + ".");
    AdValue value = PaidValue();
    // Queued in the order listeners expect: opened, impression, paid.
    Raise([](FullScreenAd& ad) { ad.opened.Invoke(); });
    Raise([](FullScreenAd& ad) { ad.impressionRecorded.Invoke(); });
    Raise([value](FullScreenAd& ad) { ad.paid.Invoke(value); });
}

// The reward is earned once the ad has been on screen for "rewardAfter" seconds.
void FullScreenAd::OnFrame(float shownSeconds) {
    shownSeconds_ = shownSeconds;
    if (!rewardGranted_ && shownSeconds >= rewardAfter_) GrantReward();
}

void FullScreenAd::GrantReward() {
    // Set before anything else so later frames cannot grant twice, and set even when no reward
    // callback was given.
    rewardGranted_ = true;
    engine::Log::Info("Ad network one: reward earned (" + reward_.type + ").");
    if (!onReward_) return;
    // Copies the callback and reward into the event, so OnClose can clear onReward_ while the
    // delivery is still pending.
    Raise([onReward = onReward_, reward = reward_](FullScreenAd&) { onReward(reward); });
}

void FullScreenAd::OnClose() {
    int id;
    {
        std::lock_guard lock(mutex_);
        // The id is taken and zeroed under the lock, then the overlay is called without it, so
        // panelId already reports 0 when the panel closes.
        id = panel_;
        panel_ = 0;
    }
    common::AdOverlay::Close(id);
    engine::Log::Info(std::string("Ad network one: the ") + FormatName() + " ad was closed.");
    // Queued after any reward event, which was raised from an earlier frame.
    Raise([](FullScreenAd& ad) { ad.closed.Invoke(); });
    onReward_ = nullptr;
}

// May be called from any thread and more than once; later calls return at the destroyed check.
// Events still queued are dropped by Raise.
void FullScreenAd::Destroy() {
    int id;
    {
        std::lock_guard lock(mutex_);
        if (destroyed_) return;
        destroyed_ = true;
        id = panel_;
        panel_ = 0;
    }
    // Nothing is on screen, so the overlay needs no call.
    if (id == 0) return;
    // The overlay is closed on the main thread; elsewhere the close is posted with the id by
    // value, so it does not need the ad to live on.
    if (engine::MainThreadDispatcher::IsMainThread())
        common::AdOverlay::Close(id);
    else
        engine::MainThreadDispatcher::Post([id] { common::AdOverlay::Close(id); });
}

}  // namespace sdk::ads::detail
