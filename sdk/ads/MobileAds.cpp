/*
 * Handles start-up and global settings for a simulated ad network driven by the script. The mutex
 * guards the configuration and the queue, while the two flags are atomic, so EventThread and
 * IsInitialized read them without locking. Initialize works out the adapter statuses up front and
 * posts the finished result; the posted lambda sets the initialized flag before it runs the
 * callback.
 */
#include "sdk/ads/MobileAds.h"

#include <atomic>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "sdk/common/SdkScript.h"

namespace sdk::ads {
namespace {
struct State {
    std::mutex mutex;
    RequestConfiguration configuration;
    std::atomic<bool> onMainThread{false};
    std::atomic<bool> initialized{false};
    common::DeliveryQueue queue;
};
State& S() {
    static State state;
    return state;
}

const char* TagName(TagForChildDirectedTreatment tag) {
    switch (tag) {
        case TagForChildDirectedTreatment::True:
            return "true";
        case TagForChildDirectedTreatment::False:
            return "false";
        default:
            return "unspecified";
    }
}
}  // namespace

ENGINE_STATICS_RESET(MobileAds) {
    MobileAds::Reset();
}

// A mutex and atomics make State impossible to assign as a whole, so its members are reset one by
// one.
void MobileAds::Reset() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.configuration = RequestConfiguration();
    s.onMainThread = false;
    s.initialized = false;
    s.queue = common::DeliveryQueue();
}

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    using common::SdkScript;
    common::ScriptedCall call = SdkScript::Call("ads.networkOne.initialize", "Initialization failed.");
    engine::Log::Info(std::string("Ad network one: initialising (child-directed: ") +
                      TagName(GetRequestConfiguration().tagForChildDirectedTreatment) + ").");
    if (call.neverAnswers()) return;
    auto adapters = SdkScript::StringMap("ads.networkOne.adapters");
    // The default adapter is used only when the key is absent; an empty map in the script gives an
    // empty status list.
    if (adapters.empty() && !SdkScript::Has("ads.networkOne.adapters"))
        adapters.emplace_back("DemoAdapter", "Ready");
    std::vector<std::pair<std::string, AdapterStatus>> statuses;
    for (auto& [name, state] : adapters) {
        AdapterStatus status;
        bool ready = call.succeeds() && state == "Ready";
        status.initializationState = ready ? AdapterState::Ready : AdapterState::NotReady;
        status.description = ready ? "Ready." : call.succeeds() ? "Adapter not ready." : call.error;
        // Seconds become whole milliseconds: a delay of 0.25 gives 250.
        status.latency = int(call.delay * 1000.0f);
        statuses.emplace_back(name, status);
    }
    InitializationStatus result(std::move(statuses));
    common::DeliveryQueue queue;
    {
        std::lock_guard lock(S().mutex);
        // Copied under the lock because Reset may assign a new queue from another thread; Deliver
        // then runs with the mutex free.
        queue = S().queue;
    }
    // The thread is chosen at this moment, so a later SetRaiseAdEventsOnMainThread does not move a
    // callback that is already posted.
    queue.Deliver(call.delay, EventThread(), [result, onComplete = std::move(onComplete)] {
        // Set after a scripted failure too, which shows only in the adapter statuses.
        S().initialized = true;
        if (onComplete) onComplete(result);
    });
}

bool MobileAds::IsInitialized() {
    return S().initialized;
}

void MobileAds::SetRequestConfiguration(const RequestConfiguration& configuration) {
    {
        std::lock_guard lock(S().mutex);
        S().configuration = configuration;
    }
    engine::Log::Info(std::string("Ad network one: request configuration set (child-directed: ") +
                      TagName(configuration.tagForChildDirectedTreatment) + ").");
}

RequestConfiguration MobileAds::GetRequestConfiguration() {
    std::lock_guard lock(S().mutex);
    return S().configuration;
}

void MobileAds::SetRaiseAdEventsOnMainThread(bool onMainThread) {
    S().onMainThread = onMainThread;
}
bool MobileAds::RaiseAdEventsOnMainThread() {
    return S().onMainThread;
}

common::DeliveryThread MobileAds::EventThread() {
    return S().onMainThread ? common::DeliveryThread::Main : common::DeliveryThread::Worker;
}

}  // namespace sdk::ads
