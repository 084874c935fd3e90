/*
 * Starts the app services and reports once per call, whichever comes first: the dependency check's
 * answer or the timeout. Initialize launches both, and they share a Call record whose answered and
 * reported flags settle which one may report. A good answer turns on analytics and crash
 * reporting, then holds back the success callback for a limited wait on remote configuration. An
 * answer after the timeout still brings the services up, but without a second callback.
 */
#include "app/Zavrin/Initializer/Modules/FirebaseModuleInitializer.h"

#include <string>
#include <utility>

#include "app/Zavrin/Modules/Analytics/AnalyticsHandler.h"
#include "app/Zavrin/Modules/Firebase/RemoteConfigHandler/FirebaseRemoteConfigHandler.h"
#include "app/Zavrin/Modules/Firebase/RemoteConfigHandler/RemoteConfigValues.h"
#include "engine/base/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/routine/Waits.h"
#include "sdk/appservices/Analytics.h"
#include "sdk/appservices/AppServices.h"
#include "sdk/appservices/CrashReporter.h"

namespace Zavrin::Initializer::Modules {

using sdk::appservices::DependencyStatus;

void FirebaseModuleInitializer::Initialize(Callback onSuccess, Callback onFailure) {
    engine::Log::Info("Firebase: initialization started.");
    // Each run gets its own record, so a late answer to an earlier run cannot mark a retry as
    // answered or reported.
    auto call = std::make_shared<Call>();
    engine::Ref<FirebaseModuleInitializer> self(this);
    sdk::appservices::AppServices::CheckAndFixDependenciesAsync().ContinueOnMainThread(
        [self, call, onSuccess, onFailure](const engine::WorkerTask<DependencyStatus>& task) {
            // The module may have been destroyed while the check was running.
            if (!self) return;
            if (task.IsCompletedSuccessfully()) {
                DependencyStatus status = task.Result();
                self->OnDependencyStatus(call, status == DependencyStatus::Available,
                                         sdk::appservices::DependencyStatusName(status), onSuccess,
                                         onFailure);
            } else {
                self->OnDependencyStatus(call, false,
                                         task.IsCanceled() ? "Canceled" : task.ExceptionMessage(), onSuccess,
                                         onFailure);
            }
        });
    StartRoutine(WaitForDependencies(call, onFailure));
}

void FirebaseModuleInitializer::OnDependencyStatus(std::shared_ptr<Call> call, bool available,
                                                   const std::string& statusName, Callback onSuccess,
                                                   Callback onFailure) {
    // This is set before the remote configuration wait begins, so the timeout routine ends quietly
    // even if that wait runs past TimeoutInSeconds.
    call->answered = true;
    if (available) {
        IsInitialized = true;
        // A call that has already reported "Timeout" still brings the services up.
        OnSuccess([call, onSuccess] {
            // With a timeout of 10 and an answer after 12 seconds, the runner has already been
            // told "Timeout", so this late success is not passed on.
            if (call->reported) return;
            call->reported = true;
            if (onSuccess) onSuccess();
        });
        return;
    }
    // The runner has already had its one callback, so a late failure is only logged.
    if (call->reported) {
        engine::Log::Info("Firebase: could not resolve all dependencies: " + statusName);
        return;
    }
    call->reported = true;
    OnFailure("Firebase: could not resolve all dependencies: " + statusName, std::move(onFailure));
}

engine::Routine FirebaseModuleInitializer::WaitForDependencies(std::shared_ptr<Call> call,
                                                               Callback onFailure) {
    // The start time is local to the routine, so each run measures its own deadline.
    const float start = Now();
    // A named wait: this compiler destroys a temporary awaited object twice, and the lambda holds a
    // shared state.
    const engine::WaitUntil answeredOrTimedOut(
        [this, call, start] { return call->answered || Now() - start > TimeoutInSeconds; });
    co_await answeredOrTimedOut;
    // An answer takes precedence over the deadline: if both are true at the same check, no timeout
    // is reported.
    if (call->answered || call->reported) co_return;
    call->reported = true;
    OnFailure("Timeout", std::move(onFailure));
}

// Analytics collection is switched on before AnalyticsHandler is told that the services are up.
void FirebaseModuleInitializer::OnSuccess(Callback onSuccessCallback) {
    engine::Log::Info("Firebase: initialized successfully.");
    sdk::appservices::Analytics::SetAnalyticsCollectionEnabled(true);
    sdk::appservices::CrashReporter::SetReportUncaughtExceptionsAsFatal(true);
    ::Zavrin::Modules::Firebase::Analytics::AnalyticsHandler::OnFirebaseInitialized();
    // The callback travels through this routine, so the runner is held until remote configuration
    // has arrived or its wait has run out.
    StartRoutine(WaitForRemoteConfig(std::move(onSuccessCallback)));
}

engine::Routine FirebaseModuleInitializer::WaitForRemoteConfig(Callback onSuccessCallback) {
    using ::Zavrin::Modules::Firebase::RemoteConfigHandler::FirebaseRemoteConfigHandler;
    using ::Zavrin::Modules::Firebase::RemoteConfigHandler::RemoteConfigValues;
    FirebaseRemoteConfigHandler::InitializeRemoteConfig();
    const float start = Now();
    // Running out of time is not a failure: success is reported either way, and REMOTE_CONFIG_WAIT
    // only limits the delay. If FetchComplete is already true, the wait ends at once.
    const engine::WaitUntil fetched(
        [start] { return RemoteConfigValues::FetchComplete || Now() - start > REMOTE_CONFIG_WAIT; });
    co_await fetched;
    ModuleInitializer::OnSuccess(std::move(onSuccessCallback));
}

ENGINE_REFLECT(FirebaseModuleInitializer, "Zavrin.Initializer.Modules.FirebaseModuleInitializer") {
    type.Base<ModuleInitializer>();
}

}  // namespace Zavrin::Initializer::Modules
