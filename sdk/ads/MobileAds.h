#pragma once
#include <functional>

#include "sdk/ads/InitializationStatus.h"
#include "sdk/ads/RequestConfiguration.h"
#include "sdk/common/DeliveryQueue.h"

namespace sdk::ads {

// The first ad network's entry point. Its callbacks and ad events come from the network's own
// threads (a worker) unless SetRaiseAdEventsOnMainThread(true) was called; then they are posted
// to the main thread. The script's "ads.networkOne" section decides every outcome.
class MobileAds {
public:
    // Starts the network; `onComplete` gets each adapter's state ("ads.networkOne.adapters":
    // {"DemoAdapter": "Ready"}) once "ads.networkOne.initialize" answers; a scripted failure
    // reports every adapter NotReady with the failure text, "never" never calls back. The
    // network keeps `onComplete` until then.
    static void Initialize(std::function<void(const InitializationStatus&)> onComplete);
    static bool IsInitialized();

    // Applies to every later request; logged.
    static void SetRequestConfiguration(const RequestConfiguration& configuration);
    static RequestConfiguration GetRequestConfiguration();

    // Raise later callbacks and ad events on the main thread (posted from a worker).
    static void SetRaiseAdEventsOnMainThread(bool onMainThread);
    static bool RaiseAdEventsOnMainThread();
    // The thread the network raises callbacks on now.
    static common::DeliveryThread EventThread();

    // Forgets the state of the run (tests; registered with engine::Statics).
    static void Reset();
};

}  // namespace sdk::ads
