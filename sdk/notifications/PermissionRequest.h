#pragma once
#include <memory>

#include "sdk/notifications/PermissionStatus.h"

namespace sdk::notifications {

// Asking the user for permission to notify. Created pending; the answer
// ("notifications.permission", a PermissionStatus name, default "Allowed") arrives from a
// worker after "notifications.permissionDelay" seconds. Poll Status(), e.g. once per frame
// from a routine. Copies share one request; thread-safe.
class PermissionRequest {
public:
    PermissionRequest();
    PermissionStatus Status() const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace sdk::notifications
