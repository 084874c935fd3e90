/*
 * Starts the SDK asynchronously and turns both kinds of failure, a throw from the call itself and
 * a task that ends badly, into the same log line and `onError` call.
 */
#include "app/Zavrin/Modules/GamingServices/InitGamingServices.h"

#include <exception>

#include "engine/base/Log.h"
#include "sdk/gaming/GamingServices.h"

namespace Zavrin::Modules {

void InitGamingServices::Initialize(std::function<void()> onSuccess,
                                    std::function<void(const std::string&)> onError) {
    try {
        sdk::gaming::InitializationOptions options;
        options.SetEnvironmentName("production");
        // Both callbacks are captured by copy, since the task can finish after this function and
        // its parameters are gone.
        sdk::gaming::GamingServices::InitializeAsync(options).ContinueOnMainThread(
            [onSuccess, onError](const engine::WorkerTask<void>& task) {
                if (task.IsFaulted() || task.IsCanceled()) {
                    // Cancellation is tested first and gets a fixed word; the exception message is
                    // read only for a faulted task.
                    std::string message = task.IsCanceled() ? "canceled" : task.ExceptionMessage();
                    engine::Log::Error("Gaming services failed to initialize: " + message);
                    if (onError) onError(message);
                    return;
                }
                engine::Log::Info("Gaming services initialized.");
                if (onSuccess) onSuccess();
            });
    } catch (const std::exception& exception) {
        engine::Log::Error(std::string("Gaming services failed to initialize: ") + exception.what());
        if (onError) onError(exception.what());
    }
}

}  // namespace Zavrin::Modules
