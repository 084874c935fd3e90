/*
 * Answers a dependency check with a status named in the script. The script is read and the name
 * matched at the time of the call; the returned task then delivers the status after the scripted
 * delay, throws the scripted error, or never finishes.
 */
#include "sdk/appservices/AppServices.h"

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "sdk/common/SdkScript.h"
#include "sdk/common/SdkTasks.h"

namespace sdk::appservices {

// CheckAndFixDependenciesAsync compares the script's text with these names, so changing one also
// changes what a script has to say.
const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the listed enumerators, such as one made by a cast.
    return "UnavailableOther";
}

engine::WorkerTask<DependencyStatus> AppServices::CheckAndFixDependenciesAsync() {
    using common::SdkScript;
    common::ScriptedCall call = SdkScript::Call("appservices.dependencies", "The dependency check failed.");
    std::string name = SdkScript::String("appservices.dependencies.status", "Available");
    DependencyStatus status = DependencyStatus::UnavailableOther;
    bool known = false;
    // Relies on the enumerators running from 0 without gaps and on UnavailableOther being the
    // last; a status added after it would not be found. The match is exact, so "available" counts
    // as unknown.
    for (int i = 0; i <= int(DependencyStatus::UnavailableOther); ++i) {
        if (name == DependencyStatusName(DependencyStatus(i))) {
            status = DependencyStatus(i);
            known = true;
        }
    }
    if (!known)
        engine::Log::Error("App services: unknown dependency status \"" + name +
                           "\"; using UnavailableOther.");
    engine::Log::Info("App services: checking dependencies.");
    if (call.neverAnswers()) return common::SdkTasks::Never<DependencyStatus>();
    bool fails = !call.succeeds();
    std::string error = call.error;
    // The lambda runs after this function has returned, so it holds copies of what it needs.
    return common::SdkTasks::After<DependencyStatus>(call.delay,
                                                     [fails, error, status]() -> DependencyStatus {
                                                         if (fails) throw engine::Error(error);
                                                         return status;
                                                     });
}

}  // namespace sdk::appservices
