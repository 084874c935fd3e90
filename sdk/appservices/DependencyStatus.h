#pragma once

namespace sdk::appservices {

// What the dependency check finds; only Available lets the services start.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

const char* DependencyStatusName(DependencyStatus status);

}  // namespace sdk::appservices
