#pragma once
#include <string>

namespace sdk::notifications {

// How insistently the platform shows a channel's notifications (the platform's own values).
enum class Importance { None = 0, Low = 2, Default = 3, High = 4 };

// A channel the app registers before it sends on it.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    Importance importance = Importance::Default;
};

}  // namespace sdk::notifications
