#pragma once
#include <optional>
#include <string>
#include <vector>

#include "sdk/notifications/Notification.h"
#include "sdk/notifications/NotificationChannel.h"
#include "sdk/notifications/NotificationIntent.h"

namespace sdk::notifications {

// One notification on record: scheduled (its fire time is still ahead) or displayed.
struct ScheduledNotification {
    int id = 0;
    std::string channel;
    Notification notification;
};

// The platform's local notifications. What the app registers and schedules is kept in
// <persistent>/notifications.json, rewritten whole and atomically after every change, so the
// next launch (and a test) sees it. At the first use in a run, scheduled notifications whose
// fire time has passed count as displayed. Main thread only.
class NotificationCenter {
public:
    // Registers or updates a channel (by id).
    static void RegisterNotificationChannel(const NotificationChannel& channel);
    static std::vector<NotificationChannel> GetNotificationChannels();

    // Schedules on a registered channel; returns the id the platform assigned, or -1 (logged)
    // for an unknown channel.
    static int SendNotification(const Notification& notification, const std::string& channelId);
    // The same under the caller's id; one already on record with that id is replaced.
    static void SendNotificationWithExplicitID(const Notification& notification, const std::string& channelId,
                                               int id);

    static void CancelAllScheduledNotifications();
    static void CancelAllDisplayedNotifications();

    // The notification whose tap opened the app ("notifications.openedFrom": its id), or none.
    static std::optional<NotificationIntent> GetLastNotificationIntent();

    static std::vector<ScheduledNotification> ScheduledNotifications();
    static std::vector<ScheduledNotification> DisplayedNotifications();
    static std::string RecordPath();
    // Forgets the run's state; the record on disk stays (tests; registered with engine::Statics).
    static void Reset();
};

}  // namespace sdk::notifications
