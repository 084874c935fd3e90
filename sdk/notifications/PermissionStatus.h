#pragma once
#include <string>

namespace sdk::notifications {

enum class PermissionStatus {
    NotRequested,
    Allowed,
    Denied,
    DeniedDontAskAgain,
    RequestPending,
    NotificationsBlockedForApp,
};

const char* PermissionStatusName(PermissionStatus status);
// The status named `name`; false when there is none.
bool ParsePermissionStatus(const std::string& name, PermissionStatus& status);

}  // namespace sdk::notifications
