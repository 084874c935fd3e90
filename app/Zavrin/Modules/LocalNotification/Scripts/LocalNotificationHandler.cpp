/*
 * Renews the app's reminder on each start. Start clears what earlier runs left and passes one
 * random pool entry to CreateNewNotification, which turns scene data into a notification and hands
 * it to the notification centre. The permission question runs beside this as its own routine, so
 * its answer neither delays nor stops the scheduling. Both helpers are static and keep no state in
 * the handler.
 */
#include "app/Zavrin/Modules/LocalNotification/Scripts/LocalNotificationHandler.h"

#include "app/Zavrin/Modules/Analytics/AnalyticsHandler.h"
#include "app/Zavrin/Modules/Localization/LocalizationManager.h"
#include "app/extensions/CollectionsExtension.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/reflect/TypeRegistry.h"
#include "sdk/notifications/NotificationCenter.h"
#include "sdk/notifications/PermissionRequest.h"

namespace Zavrin::Modules::LocalNotification::Scripts {

namespace notifications = sdk::notifications;
using YolPlugin::Modules::Localization::LocalizationManager;

void LocalNotificationHandler::Start() {
    // The channel comes first because CreateNewNotification sends on DefaultChannelId, and Android
    // does not show a notification whose channel has not been created.
    notifications::NotificationCenter::RegisterNotificationChannel({DefaultChannelId, DefaultChannelName,
                                                                    "Channel for General notifications",
                                                                    notifications::Importance::Default});
    StartRoutine(RequestNotificationPermission());
    // There is an intent only when a notification opened the app; an ordinary start skips the
    // event.
    if (auto intent = notifications::NotificationCenter::GetLastNotificationIntent()) {
        engine::Log::Info("App is opened from notification.");
        Firebase::Analytics::AnalyticsHandler::LogEvent("notification_clicked",
                                                        {{"notification_id", intent->id}});
    }
    // The cancels have to precede the scheduling below, since in the other order they would remove
    // the new reminder as well.
    notifications::NotificationCenter::CancelAllScheduledNotifications();
    notifications::NotificationCenter::CancelAllDisplayedNotifications();
    // Tested after the cancels, so an empty pool still clears old reminders and leaves none
    // pending. It also keeps the random pick from running on an empty list.
    if (notificationDataPool.empty()) {
        engine::Log::Warning(
            "LocalNotificationHandler: the reminder pool is empty; no reminder is scheduled");
        return;
    }
    CreateNewNotification(NEL::GameUtils::CollectionsExtension::GetRandomElement(notificationDataPool));
}

int LocalNotificationHandler::CreateNewNotification(const NotificationData& data) {
    notifications::Notification notification;
    notification.title = LocalizationManager::GetLocalizedText(data.localizedTitleKey, data.defaultTitle);
    notification.text = LocalizationManager::GetLocalizedText(data.localizedBodyKey, data.defaultBody);
    // Counted from the device's clock at this call, not from the last reminder: with 90 minutes, a
    // start at 10:00 gives 11:30, and another start at 11:00 moves it to 12:30.
    notification.fireTime =
        notifications::Notification::FireTimeAfter(engine::Device::Now(), data.scheduleTimeInMinutes);
    // One flag switches both icons. With useCustomIcon set, an empty custom ID is passed on as it
    // is and does not fall back to the default.
    notification.smallIcon = data.useCustomIcon ? data.customSmallIconID : DefaultSmallIcon;
    notification.largeIcon = data.useCustomIcon ? data.customLargeIconID : DefaultLargeIcon;
    notification.style = notifications::NotificationStyle::BigTextStyle;
    notification.shouldAutoCancel = data.hideNotificationOnClick;
    // With a custom ID the caller gets that same number back, even when it is the initial 0;
    // otherwise the ID is the one returned by the notification centre.
    if (data.useCustomID) {
        notifications::NotificationCenter::SendNotificationWithExplicitID(notification, DefaultChannelId,
                                                                          data.customID);
        return data.customID;
    }
    return notifications::NotificationCenter::SendNotification(notification, DefaultChannelId);
}

engine::Routine LocalNotificationHandler::RequestNotificationPermission() {
    engine::Log::Info("Requested Perms");
    // The request is a local of the coroutine, so it stays alive across the waits. Each pass gives
    // up the frame, which keeps the game running while the player decides.
    notifications::PermissionRequest request;
    while (request.Status() == notifications::PermissionStatus::RequestPending) co_await engine::NextFrame;
    engine::Log::Info(engine::Format("Notification Permission Status: {0}",
                                     notifications::PermissionStatusName(request.Status())));
}

// Describes a plain data struct, so unlike the handler below it names no base type. A field
// without an entry here is not known to the type registry.
ENGINE_REFLECT(NotificationData, "Zavrin.Modules.LocalNotification.Scripts.NotificationData") {
    using T = NotificationData;
    type.Field("useCustomID", &T::useCustomID);
    type.Field("customID", &T::customID);
    type.Field("useLocalizedNotification", &T::useLocalizedNotification);
    type.Field("defaultTitle", &T::defaultTitle);
    type.Field("localizedTitleKey", &T::localizedTitleKey);
    type.Field("defaultBody", &T::defaultBody);
    type.Field("localizedBodyKey", &T::localizedBodyKey);
    type.Field("scheduleTimeInMinutes", &T::scheduleTimeInMinutes);
    type.Field("useCustomIcon", &T::useCustomIcon);
    type.Field("customSmallIconID", &T::customSmallIconID);
    type.Field("customLargeIconID", &T::customLargeIconID);
    type.Field("hideNotificationOnClick", &T::hideNotificationOnClick);
}

ENGINE_REFLECT(LocalNotificationHandler,
               "Zavrin.Modules.LocalNotification.Scripts.LocalNotificationHandler") {
    type.Base<engine::Behaviour>();
    // Only the pool is registered; the channel and default icon names are compile-time constants.
    type.Field("notificationDataPool", &LocalNotificationHandler::notificationDataPool);
}

}  // namespace Zavrin::Modules::LocalNotification::Scripts
