/*
 * Checks the Firebase dependencies asynchronously and, once they are available, switches on
 * analytics collection and crash reporting, then schedules the analytics and remote config
 * start-up. Any other status is logged and leaves the component uninitialized.
 */
#include "app/Zavrin/Modules/Firebase/FirebaseInitializer.h"

#include "app/Zavrin/Modules/Analytics/AnalyticsHandler.h"
#include "app/Zavrin/Modules/Firebase/RemoteConfigHandler/FirebaseRemoteConfigHandler.h"
#include "app/extensions/ComponentExtensions.h"
#include "engine/base/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "sdk/appservices/Analytics.h"
#include "sdk/appservices/AppServices.h"
#include "sdk/appservices/CrashReporter.h"

namespace Zavrin::Modules::Firebase {

using sdk::appservices::DependencyStatus;

void FirebaseInitializer::Initialize() {
    // The check may finish after the component is gone, so the callback holds a Ref and tests it
    // before touching any member.
    engine::Ref<FirebaseInitializer> self(this);
    sdk::appservices::AppServices::CheckAndFixDependenciesAsync().ContinueOnMainThread(
        [self](const engine::WorkerTask<DependencyStatus>& task) {
            if (!self) return;
            // Result is read only from a task that succeeded; a failed or cancelled one counts as
            // UnavailableOther and takes the error path.
            DependencyStatus status =
                task.IsCompletedSuccessfully() ? task.Result() : DependencyStatus::UnavailableOther;
            if (status != DependencyStatus::Available) {
                engine::Log::Error(std::string("Could not resolve all Firebase dependencies: ") +
                                   sdk::appservices::DependencyStatusName(status));
                return;
            }
            sdk::appservices::Analytics::SetAnalyticsCollectionEnabled(true);
            sdk::appservices::CrashReporter::SetReportUncaughtExceptionsAsFatal(true);
            // Set before the two delayed calls below, so a true value does not mean that analytics
            // or remote config have started yet.
            self->IsInitialized = true;
            Library::Extensions::ComponentExtensions::Invoke(
                *self, [] { Analytics::AnalyticsHandler::OnFirebaseInitialized(); }, 2.0f);
            Library::Extensions::ComponentExtensions::Invoke(
                *self, [] { RemoteConfigHandler::FirebaseRemoteConfigHandler::InitializeRemoteConfig(); },
                2.0f);
        });
}

ENGINE_REFLECT(FirebaseInitializer, "Zavrin.Modules.Firebase.FirebaseInitializer") {
    using T = FirebaseInitializer;
    type.Base<engine::Behaviour>();
    type.Method("Initialize", &T::Initialize);
}

}  // namespace Zavrin::Modules::Firebase
