#pragma once
#include <string>

#include "app/Zavrin/Initializer/ModuleInitializer.h"
#include "engine/routine/Routine.h"

namespace Zavrin::Initializer::Modules {

// The connectivity probe: a header-only request to the probe endpoint every 30 s for the whole
// run, whose outcome is HasInternet. As a module it reports success once the first probe of its
// call has ended, or "Timeout" after 3 s. Every Initialize starts a further probe loop. Main
// thread only.
class InternetConnectivityInitializer : public ModuleInitializerSingleton<InternetConnectivityInitializer> {
public:
    // The latest finished probe found a connection: any answer, even an error status, counts;
    // a connection error or a request still running does not. False until the first probe ends.
    static inline bool HasInternet = false;
    static constexpr float REQUEST_TIMEOUT = 3.0f;  // seconds
    static constexpr float PROBE_INTERVAL = 30.0f;  // seconds between probes

    // Real seconds since start when Initialize was called.
    float _startTime = 0.0f;

    // The probe endpoint: "connectivityProbeUrl" of <data>/settings/app.json, read once (a missing
    // file or key is logged and leaves it empty, which probes as offline); SetWebRequestTarget
    // replaces it.
    static std::string WEB_REQUEST_TARGET();
    static void SetWebRequestTarget(std::string url);

    void Initialize(Callback onSuccess, Callback onFailure) override;

private:
    engine::Routine ProbeLoop();
    engine::Routine WaitForFirstProbe(Callback onSuccess, Callback onFailure);
};

}  // namespace Zavrin::Initializer::Modules
