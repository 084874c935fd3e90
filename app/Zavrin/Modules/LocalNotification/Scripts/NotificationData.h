#pragma once
#include <string>

namespace Zavrin::Modules::LocalNotification::Scripts {

// One reminder of the pool (scene data). Titles and bodies are looked up by key in "MainTable"
// in every case; the defaults show when the key has no text.
struct NotificationData {
    bool useCustomID = false;
    int customID = 0;
    bool useLocalizedNotification = false;
    std::string defaultTitle;
    std::string localizedTitleKey;
    std::string defaultBody;
    std::string localizedBodyKey;
    // Delay from now to the reminder, minutes.
    int scheduleTimeInMinutes = 0;
    bool useCustomIcon = false;
    std::string customSmallIconID;
    std::string customLargeIconID;
    bool hideNotificationOnClick = true;
};

}  // namespace Zavrin::Modules::LocalNotification::Scripts
