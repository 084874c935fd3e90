#pragma once
#include <string>

#include "sdk/notifications/Notification.h"

namespace sdk::notifications {

// The notification whose tap opened the app.
struct NotificationIntent {
    int id = 0;
    std::string channel;
    // Its content when the app still has it on record, else empty.
    Notification notification;
};

}  // namespace sdk::notifications
