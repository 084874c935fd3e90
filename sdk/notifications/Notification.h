#pragma once
#include <optional>
#include <string>

#include "engine/platform/Device.h"

namespace sdk::notifications {

enum class NotificationStyle { None, BigTextStyle };

// A local notification to schedule; copied by NotificationCenter, not retained.
struct Notification {
    std::string title;
    std::string text;
    // Local wall-clock time at which the platform shows it.
    engine::DeviceDateTime fireTime;
    // Names of the app's icon resources.
    std::string smallIcon;
    std::string largeIcon;
    NotificationStyle style = NotificationStyle::None;
    // Tapping it removes it from the tray.
    bool shouldAutoCancel = true;

    // `from` moved by `minutes` (negative moves back), across days, months and years.
    static engine::DeviceDateTime FireTimeAfter(const engine::DeviceDateTime& from, int minutes);
    // "2025-03-01T09:30:00" (local time, no zone) and back; nullopt for anything else.
    static std::string FormatTime(const engine::DeviceDateTime& time);
    static std::optional<engine::DeviceDateTime> ParseTime(const std::string& text);
};

}  // namespace sdk::notifications
