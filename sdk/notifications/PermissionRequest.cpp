/*
 * Simulates asking the user for permission to notify. The constructor reads the scripted answer
 * and hands its delivery to a worker, while Status reads whatever has arrived so far.
 */
#include "sdk/notifications/PermissionRequest.h"

#include <atomic>

#include "engine/base/Log.h"
#include "sdk/common/DeliveryQueue.h"
#include "sdk/common/SdkScript.h"

namespace sdk::notifications {

// Held by shared pointer, so copies of a request see the same answer. The status is atomic because
// a worker writes it while another thread may be polling.
struct PermissionRequest::Shared {
    std::atomic<PermissionStatus> status{PermissionStatus::RequestPending};
};

const char* PermissionStatusName(PermissionStatus status) {
    switch (status) {
        case PermissionStatus::NotRequested:
            return "NotRequested";
        case PermissionStatus::Allowed:
            return "Allowed";
        case PermissionStatus::Denied:
            return "Denied";
        case PermissionStatus::DeniedDontAskAgain:
            return "DeniedDontAskAgain";
        case PermissionStatus::RequestPending:
            return "RequestPending";
        case PermissionStatus::NotificationsBlockedForApp:
            return "NotificationsBlockedForApp";
    }
    return "NotRequested";
}

bool ParsePermissionStatus(const std::string& name, PermissionStatus& status) {
    // Walks the enum by number, so NotificationsBlockedForApp must stay the last value and the
    // values must stay contiguous; one added after it would not be found.
    for (int i = 0; i <= int(PermissionStatus::NotificationsBlockedForApp); ++i) {
        if (name == PermissionStatusName(PermissionStatus(i))) {
            status = PermissionStatus(i);
            return true;
        }
    }
    return false;
}

PermissionRequest::PermissionRequest() : shared_(std::make_shared<Shared>()) {
    std::string name = common::SdkScript::String("notifications.permission", "Allowed");
    float delay = float(common::SdkScript::Number("notifications.permissionDelay", 0.0));
    PermissionStatus answer = PermissionStatus::Allowed;
    // A failed parse leaves answer untouched, so the Allowed set above stands.
    if (!ParsePermissionStatus(name, answer)) {
        engine::Log::Error("Notifications: unknown permission answer \"" + name + "\"; allowing.");
    }
    engine::Log::Info("Notifications: permission requested.");
    if (answer == PermissionStatus::RequestPending) return;  // the user never answers
    // The weak pointer keeps a pending delivery from extending the request's life; if every copy
    // is gone by then, the answer is dropped.
    std::weak_ptr<Shared> weak = shared_;
    common::DeliveryQueue().Deliver(delay, common::DeliveryThread::Worker, [weak, answer] {
        if (auto shared = weak.lock()) shared->status = answer;
    });
}

PermissionStatus PermissionRequest::Status() const {
    return shared_->status;
}

}  // namespace sdk::notifications
