/*
 * Probes one address with header-only requests in an endless loop and publishes the outcome in the
 * static HasInternet. Initialize starts two routines side by side: the loop, which sets
 * IsInitialized when a request has ended, and a one-time wait that turns that flag or the deadline
 * into the module's report. The address sits in one process-wide slot, filled on first use or by
 * SetWebRequestTarget.
 */
#include "app/Zavrin/Initializer/Modules/InternetConnectivityInitializer.h"

#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/platform/Application.h"
#include "engine/platform/web/WebRequest.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/routine/Waits.h"

namespace Zavrin::Initializer::Modules {

namespace {
// Built on first use, so it does not depend on the order in which other files' statics start. No
// value means the setting has not been read yet; a held value, even an empty one, stops further
// reading.
std::optional<std::string>& Target() {
    static std::optional<std::string> target;
    return target;
}

std::string ReadTargetSetting() {
    const std::string path = engine::Application::dataPath() + "/settings/app.json";
    std::ifstream in(path);
    // The last argument turns parse exceptions off: unreadable text gives a discarded value, which
    // the next test catches, in place of a throw.
    nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
    if (!in || settings.is_discarded() || !settings.is_object()) {
        engine::Log::Error("Connectivity probe: cannot read " + path + "; the probe reads offline.");
        return "";
    }
    auto url = settings.find("connectivityProbeUrl");
    if (url == settings.end() || !url->is_string()) {
        engine::Log::Error("Connectivity probe: " + path +
                           " has no text \"connectivityProbeUrl\"; the probe reads offline.");
        return "";
    }
    return url->get<std::string>();
}

const char* ResultName(engine::WebRequestResult result) {
    switch (result) {
        case engine::WebRequestResult::InProgress:
            return "InProgress";
        case engine::WebRequestResult::Success:
            return "Success";
        case engine::WebRequestResult::ConnectionError:
            return "ConnectionError";
        case engine::WebRequestResult::ProtocolError:
            return "ProtocolError";
        case engine::WebRequestResult::DataProcessingError:
            return "DataProcessingError";
    }
    return "Unknown";
}
}  // namespace

// Forgets the address too, so the next probe reads the settings file again.
ENGINE_STATICS_RESET(InternetConnectivityInitializer) {
    InternetConnectivityInitializer::HasInternet = false;
    Target().reset();
}

std::string InternetConnectivityInitializer::WEB_REQUEST_TARGET() {
    if (!Target()) Target() = ReadTargetSetting();
    return *Target();
}

void InternetConnectivityInitializer::SetWebRequestTarget(std::string url) {
    Target() = std::move(url);
}

void InternetConnectivityInitializer::Initialize(Callback onSuccess, Callback onFailure) {
    TimeoutInSeconds = REQUEST_TIMEOUT;
    _startTime = Now();
    StartRoutine(ProbeLoop());
    StartRoutine(WaitForFirstProbe(std::move(onSuccess), std::move(onFailure)));
}

// Reports once and ends. The probe loop runs on after a timeout here, so HasInternet can still
// turn true later without a second report.
engine::Routine InternetConnectivityInitializer::WaitForFirstProbe(Callback onSuccess, Callback onFailure) {
    co_await engine::WaitUntil([this] { return IsInitialized || Now() - _startTime > REQUEST_TIMEOUT; });
    if (IsInitialized)
        OnSuccess(std::move(onSuccess));
    else
        OnFailure("Timeout", std::move(onFailure));
}

engine::Routine InternetConnectivityInitializer::ProbeLoop() {
    for (;;) {
        const float start = Now();
        // Fetched anew in each round, so an address given to SetWebRequestTarget takes effect from
        // the next probe.
        const std::string target = WEB_REQUEST_TARGET();
        auto request = engine::WebRequest::Head(target);
        request->timeout = REQUEST_TIMEOUT;
        request->Send();
        // A named wait: this compiler destroys a temporary awaited object twice.
        const engine::WaitUntil requestDone([request] { return request->isDone(); });
        co_await requestDone;
        const engine::WebRequestResult result = request->result();
        HasInternet = result != engine::WebRequestResult::InProgress &&
                      result != engine::WebRequestResult::ConnectionError;
        // Means that a probe has ended, not that it found a connection: an offline device can also
        // make the module report success.
        IsInitialized = true;
        // Affects the log line only. A request sent at 10 s that ends at 13 s is logged as
        // "Timeout" whatever its result, while HasInternet still follows the result.
        const bool timedOut = Now() - start >= REQUEST_TIMEOUT;
        engine::Log::Info(
            engine::Format("Internet check to {0}: {1}", target,
                           timedOut ? std::string("Timeout") : std::string(ResultName(result))));
        // The pause counts from the end of a probe: one sent at 100 s that takes 2 s is followed
        // by the next at about 132 s, so the probes of one loop do not overlap.
        const float ended = Now();
        const engine::WaitUntil nextProbe([ended] { return Now() - ended >= PROBE_INTERVAL; });
        co_await nextProbe;
    }
}

ENGINE_REFLECT(InternetConnectivityInitializer,
               "Zavrin.Initializer.Modules.InternetConnectivityInitializer") {
    type.Base<ModuleInitializer>();
}

}  // namespace Zavrin::Initializer::Modules
