/*
 * Runs the store's in-app review as one routine with two awaited steps, a request that yields a
 * review info and a launch that consumes it. A failed step is logged and ends the routine.
 */
#include "app/Zavrin/Modules/RateUs/Scripts/NativeRateUsHandler.h"

#include "app/Zavrin/PluginManager.h"
#include "engine/base/Log.h"
#include "engine/routine/Routine.h"
#include "sdk/review/ReviewManager.h"

namespace Zavrin::Modules::RateUs::Scripts {

namespace {

// The manager and both operations are locals of the routine, so they live across the awaits until
// it ends. A request without an error but without an info ends here with no log and no launch.
engine::Routine RequestReview() {
    sdk::review::ReviewManager manager;
    sdk::review::ReviewOperation request = manager.RequestReviewFlow();
    co_await request;
    if (request.Error() != sdk::review::ReviewErrorCode::NoError) {
        engine::Log::Error(sdk::review::ReviewErrorCodeName(request.Error()));
        co_return;
    }
    std::optional<sdk::review::ReviewInfo> info = request.GetResult();
    if (!info) co_return;
    sdk::review::ReviewOperation launch = manager.LaunchReviewFlow(*info);
    co_await launch;
    if (launch.Error() != sdk::review::ReviewErrorCode::NoError) {
        engine::Log::Error(std::string("Error launching review flow: ") +
                           sdk::review::ReviewErrorCodeName(launch.Error()));
    }
}

}  // namespace

void NativeRateUsHandler::ShowNativeRateUs() {
    PluginManager* hub = PluginManager::Instance();
    if (!hub) {
        engine::Log::Warning("NativeRateUsHandler: no hub to run the review flow on");
        return;
    }
    hub->StartRoutine(RequestReview());
}

}  // namespace Zavrin::Modules::RateUs::Scripts
