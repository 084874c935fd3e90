/*
 * Runs a banner's life: LoadAd decides the outcome from the script and the device at once, then
 * delivers it on the main thread after the scripted delay. OnLoaded marks the state loaded,
 * RefreshPanel builds or toggles the overlay strip, and Raise passes events on to the event
 * thread. The view and its pending deliveries meet in one shared BannerState, which deliveries
 * hold weakly. Loaded and shown together decide whether the strip is visible and when an
 * impression counts.
 */
#include "sdk/ads/BannerView.h"

#include <atomic>

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/routine/MainThreadDispatcher.h"
#include "sdk/ads/MobileAds.h"
#include "sdk/common/AdOverlay.h"
#include "sdk/common/DeliveryQueue.h"
#include "sdk/common/SdkScript.h"

namespace sdk::ads {

namespace detail {

// Pending loads hold the state, so a view that is gone is never touched. All fields but the
// events are main-thread state.
struct BannerState : std::enable_shared_from_this<BannerState> {
    std::string unitId;
    AdSize size{0, 0};
    AdPosition position = AdPosition::Bottom;
    bool shown = true;
    bool loaded = false;
    // Atomic because Raise's deliveries read it on the event thread while Destroy sets it on the
    // main thread.
    std::atomic<bool> destroyed{false};
    int panel = 0;
    // Number of the latest LoadAd call. A delivery carrying an older number is dropped.
    int loadCount = 0;
    ResponseInfo response;
    common::DeliveryQueue queue;

    common::SdkEvent<> loadedEvent;
    common::SdkEvent<LoadAdError> loadFailed;
    common::SdkEvent<AdValue> paid;
    common::SdkEvent<> impressionRecorded;
    common::SdkEvent<> clicked;
    common::SdkEvent<> opened;
    common::SdkEvent<> closed;

    // Queues an event with no delay. Both checks run at delivery, not here, so an event queued
    // before Destroy but delivered after it is discarded.
    void Raise(std::function<void(BannerState&)> event) {
        std::weak_ptr<BannerState> weak = weak_from_this();
        queue.Deliver(0.0f, MobileAds::EventThread(), [weak, event = std::move(event)] {
            auto self = weak.lock();
            if (self && !self->destroyed) event(*self);
        });
    }

    // Anchor as fractions of the available area: x runs from 0 at the left to 1 at the right, y
    // from 0 at the bottom to 1 at the top. TopRight is therefore {1, 1}.
    engine::Vector2 Anchor() const {
        switch (position) {
            case AdPosition::Top:
                return {0.5f, 1.0f};
            case AdPosition::Bottom:
                return {0.5f, 0.0f};
            case AdPosition::TopLeft:
                return {0.0f, 1.0f};
            case AdPosition::TopRight:
                return {1.0f, 1.0f};
            case AdPosition::BottomLeft:
                return {0.0f, 0.0f};
            case AdPosition::BottomRight:
                return {1.0f, 0.0f};
            case AdPosition::Center:
                return {0.5f, 0.5f};
        }
        // Reached just for a value outside the enum, which falls back to bottom centre.
        return {0.5f, 0.0f};
    }

    // The strip exists once an ad has loaded and is visible while the view is shown.
    void RefreshPanel() {
        if (destroyed || !loaded) return;
        // The strip is built once and reused: a later load finds a nonzero panel id and merely
        // updates its visibility.
        if (panel == 0) {
            auto strip =
                common::AdOverlay::BannerPanel("ads.networkOne", "Test banner ad: " + unitId,
                                               {size.WidthInPixels(), size.HeightInPixels()}, Anchor());
            // The overlay keeps the handlers, so they hold the state weakly; a strong pointer
            // would let the panel keep a dropped view's state alive.
            std::weak_ptr<BannerState> weak = weak_from_this();
            common::OverlayHandlers handlers;
            handlers.onBodyTap = [weak] {
                auto self = weak.lock();
                if (!self || self->destroyed) return;
                engine::Log::Info("Ad network one: the banner ad was clicked.");
                self->Raise([](BannerState& s) { s.clicked.Invoke(); });
            };
            panel = common::AdOverlay::Show(std::move(strip), std::move(handlers));
        }
        // Also runs right after creation, so an ad that loads into a hidden view gets a strip that
        // starts invisible.
        common::AdOverlay::SetVisible(panel, shown);
    }

    void OnLoaded(int load, ResponseInfo info) {
        if (destroyed || load != loadCount) return;
        loaded = true;
        response = std::move(info);
        RefreshPanel();
        engine::Log::Info("Ad network one: a banner ad loaded for " + unitId + ".");
        Raise([](BannerState& s) { s.loadedEvent.Invoke(); });
        // A hidden view counts no impression yet; Show raises it when the view becomes visible.
        if (shown) RaiseImpression();
    }

    void RaiseImpression() {
        AdValue value;
        // The script gives millionths of the currency unit: the default 1000 is 0.001 USD.
        value.value = std::int64_t(common::SdkScript::Number("ads.networkOne.paid.valueMicros", 1000.0));
        value.currencyCode = common::SdkScript::String("ads.networkOne.paid.currency", "USD");
        // Impression is queued before paid, and listeners rely on that order.
        Raise([](BannerState& s) { s.impressionRecorded.Invoke(); });
        Raise([value](BannerState& s) { s.paid.Invoke(value); });
    }
};

}  // namespace detail

namespace {
// Shared by all banner views, so response ids stay distinct across them: demo-banner-1,
// demo-banner-2 and so on.
std::atomic<int> bannerResponses{0};

// Logs an error naming the operation and returns false off the main thread; callers then return
// without touching the state.
bool OnMain(const char* operation) {
    if (engine::MainThreadDispatcher::IsMainThread()) return true;
    engine::Log::Error(std::string("Ad network one: BannerView::") + operation +
                       " must be called on the main thread.");
    return false;
}
}  // namespace

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : state_(std::make_shared<detail::BannerState>()) {
    state_->unitId = std::move(adUnitId);
    state_->size = size;
    state_->position = position;
    engine::Log::Info("Ad network one: banner view created for " + state_->unitId + ".");
}

BannerView::~BannerView() {
    if (engine::MainThreadDispatcher::IsMainThread()) Destroy();
}

void BannerView::LoadAd(const AdRequest& request) {
    if (!OnMain("LoadAd")) return;
    detail::BannerState& s = *state_;
    if (s.destroyed) return;
    common::ScriptedCall call = common::SdkScript::Call("ads.networkOne.banner.load", "Network error.");
    bool fill = common::SdkScript::Bool("ads.networkOne.banner.fill", true);
    // Counted before the never-answers check, so even a load that stays silent supersedes an
    // earlier pending one. With loads 1 and 2 pending, the answer to 1 finds loadCount at 2 and
    // raises neither loaded nor failed.
    int load = ++s.loadCount;
    auto adapters = common::SdkScript::StringMap("ads.networkOne.adapters");
    ResponseInfo info("demo-banner-" + std::to_string(++bannerResponses),
                      adapters.empty() ? "DemoAdapter" : adapters.front().first, s.unitId);
    engine::Log::Info("Ad network one: loading a banner ad for " + s.unitId + ".");
    if (call.neverAnswers()) return;

    std::optional<LoadAdError> error;
    // The first matching cause wins: an empty unit id is reported as an invalid request even when
    // the device is offline, and no fill is reported when nothing else failed.
    if (s.unitId.empty())
        error = LoadAdError(AdError::INVALID_REQUEST, "Invalid request: the ad unit id is empty.", info);
    else if (engine::Device::IsOffline())
        error = LoadAdError(AdError::NETWORK_ERROR, "Network error: no connection.", info);
    else if (!call.succeeds())
        error = LoadAdError(AdError::NETWORK_ERROR, call.error, info);
    else if (!fill)
        error = LoadAdError(AdError::NO_FILL, "No fill.", info);

    // Everything the delivery needs is captured by value, since the view may be gone when the
    // delay ends.
    std::weak_ptr<detail::BannerState> weak = state_;
    // The view itself changes on the main thread; the events then follow on the event thread.
    s.queue.Deliver(call.delay, common::DeliveryThread::Main, [weak, load, info, error] {
        auto self = weak.lock();
        if (!self || self->destroyed || load != self->loadCount) return;
        // A failed load leaves loaded, response and the strip alone, so an ad from an earlier load
        // stays on screen.
        if (error) {
            engine::Log::Warning("Ad network one: the banner ad failed to load: " + error->GetMessage());
            self->Raise([error = *error](detail::BannerState& st) { st.loadFailed.Invoke(error); });
            return;
        }
        self->OnLoaded(load, info);
    });
}

void BannerView::Show() {
    if (!OnMain("Show") || state_->destroyed) return;
    // Taken before shown changes, to tell a real appearance from a repeated call. Show on a
    // visible banner raises nothing, Hide followed by Show counts a new impression, and Show
    // before any load leaves the impression to OnLoaded.
    bool wasVisible = state_->shown && state_->loaded;
    state_->shown = true;
    state_->RefreshPanel();
    if (!wasVisible && state_->loaded) state_->RaiseImpression();
}

void BannerView::Hide() {
    if (!OnMain("Hide") || state_->destroyed) return;
    state_->shown = false;
    state_->RefreshPanel();
}

void BannerView::Destroy() {
    if (!OnMain("Destroy") || state_->destroyed) return;
    // Set before the panel closes, so taps and queued deliveries that run from here on see it and
    // do nothing.
    state_->destroyed = true;
    if (state_->panel != 0) common::AdOverlay::Close(state_->panel);
    // Zero tells panelId callers that no strip exists.
    state_->panel = 0;
    engine::Log::Info("Ad network one: banner view destroyed.");
}

float BannerView::GetWidthInPixels() const {
    return state_->destroyed ? 0.0f : state_->size.WidthInPixels();
}
float BannerView::GetHeightInPixels() const {
    return state_->destroyed ? 0.0f : state_->size.HeightInPixels();
}
ResponseInfo BannerView::GetResponseInfo() const {
    return state_->response;
}
bool BannerView::IsShown() const {
    return state_->shown;
}
bool BannerView::IsLoaded() const {
    return state_->loaded;
}
bool BannerView::IsDestroyed() const {
    return state_->destroyed;
}
int BannerView::panelId() const {
    return state_->panel;
}

common::SdkEvent<>& BannerView::OnBannerAdLoaded() {
    return state_->loadedEvent;
}
common::SdkEvent<LoadAdError>& BannerView::OnBannerAdLoadFailed() {
    return state_->loadFailed;
}
common::SdkEvent<AdValue>& BannerView::OnAdPaid() {
    return state_->paid;
}
common::SdkEvent<>& BannerView::OnAdImpressionRecorded() {
    return state_->impressionRecorded;
}
common::SdkEvent<>& BannerView::OnAdClicked() {
    return state_->clicked;
}
common::SdkEvent<>& BannerView::OnAdFullScreenContentOpened() {
    return state_->opened;
}
common::SdkEvent<>& BannerView::OnAdFullScreenContentClosed() {
    return state_->closed;
}

}  // namespace sdk::ads
