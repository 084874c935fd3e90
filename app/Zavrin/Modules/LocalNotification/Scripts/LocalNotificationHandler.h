#pragma once
#include <vector>

#include "app/Zavrin/Modules/LocalNotification/Scripts/NotificationData.h"
#include "app/extensions/SingletonComponent.h"
#include "engine/routine/Routine.h"

namespace Zavrin::Modules::LocalNotification::Scripts {

// Keeps exactly one reminder pending: each start registers the channel, asks for permission,
// reports an opening from a reminder, cancels every earlier reminder and schedules one picked
// at random from the pool. The reminder is scheduled whatever the permission's answer.
class LocalNotificationHandler : public NEL::GameUtils::SingletonComponent<LocalNotificationHandler> {
public:
    static constexpr const char* DefaultChannelId = "default_id";
    static constexpr const char* DefaultChannelName = "Default Channel";
    static constexpr const char* DefaultSmallIcon = "sm_icon_0";
    static constexpr const char* DefaultLargeIcon = "lg_icon_0";

    std::vector<NotificationData> notificationDataPool;

    void Start() override;

    // Schedules one reminder on "default_id" and returns its id (customID with useCustomID).
    static int CreateNewNotification(const NotificationData& notificationData);
    // Waits one frame at a time while the answer is pending, then logs it.
    static engine::Routine RequestNotificationPermission();
};

}  // namespace Zavrin::Modules::LocalNotification::Scripts
