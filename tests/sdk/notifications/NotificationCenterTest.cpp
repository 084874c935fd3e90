/*
 * Exercises scheduling, cancelling and reloading of notifications, mostly by reading back the JSON
 * record that NotificationCenter keeps on disk. Each fixture test starts with the device clock
 * pinned to 2025-03-01 09:30, so fire times are exact values. Moving the clock after a Reset
 * imitates a later launch, and SdkScript supplies what the platform would report, such as the
 * opening notification or the permission answer. The last test checks the date arithmetic and text
 * format alone.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "sdk/common/SdkScript.h"
#include "sdk/notifications/NotificationCenter.h"
#include "sdk/notifications/PermissionRequest.h"
#include "tests/sdk/SdkTestSupport.h"

namespace {

using namespace sdk::notifications;
using engine::DeviceDateTime;
using sdk::common::SdkScript;
using sdk::testing::FrameUntil;

const NotificationChannel CHANNEL{"default_id", "Default Channel", "Channel for General notifications",
                                  Importance::Default};

// The fire time counts from the pinned clock, so 1440 minutes gives exactly 09:30 on the next day.
Notification Reminder(const std::string& title, int minutesFromNow) {
    Notification n;
    n.title = title;
    n.text = "Come back and bake!";
    n.fireTime = Notification::FireTimeAfter(engine::Device::Now(), minutesFromNow);
    n.smallIcon = "sm_icon_0";
    n.largeIcon = "lg_icon_0";
    n.style = NotificationStyle::BigTextStyle;
    return n;
}

// Reads the file rather than the centre's memory, so the tests see what a later launch would load.
// A missing file gives a null value, and bad JSON gives a discarded value instead of an exception,
// because the last argument of parse turns exceptions off.
nlohmann::json Record() {
    auto text = engine::Files::ReadAllText(NotificationCenter::RecordPath());
    return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
}

class NotificationsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Device::testing::PinClock(DeviceDateTime::FromCivil(2025, 3, 1, 9, 30)); }
    engine::testing::World world;
};

TEST_F(NotificationsTest, ScheduledRemindersAreRecordedWithEveryField) {
    NotificationCenter::RegisterNotificationChannel(CHANNEL);
    int first = NotificationCenter::SendNotification(Reminder("Cupcakes!", 1440), "default_id");
    NotificationCenter::SendNotificationWithExplicitID(Reminder("Cookies!", 60), "default_id", 7);
    EXPECT_EQ(first, 1);
    // An unknown channel returns -1 and logs the reason. Nothing is scheduled, which is why the
    // record below holds two entries and not three.
    EXPECT_EQ(NotificationCenter::SendNotification(Reminder("x", 1), "unknown"), -1);
    EXPECT_TRUE(world.LogContains("channel \"unknown\" is not registered"));

    auto record = Record();
    ASSERT_EQ(record["channels"].size(), 1u);
    EXPECT_EQ(record["channels"][0]["importance"], 3);
    ASSERT_EQ(record["scheduled"].size(), 2u);
    // Comparing the whole object means an extra or missing field fails the test as well as a wrong
    // one.
    EXPECT_EQ(record["scheduled"][0], (nlohmann::json{{"id", 1},
                                                      {"channel", "default_id"},
                                                      {"title", "Cupcakes!"},
                                                      {"body", "Come back and bake!"},
                                                      {"fireTime", "2025-03-02T09:30:00"},
                                                      {"smallIcon", "sm_icon_0"},
                                                      {"largeIcon", "lg_icon_0"},
                                                      {"style", "BigText"},
                                                      {"autoCancel", true}}));
    EXPECT_EQ(record["scheduled"][1]["id"], 7);

    NotificationCenter::CancelAllScheduledNotifications();
    EXPECT_TRUE(Record()["scheduled"].empty());
    // Ids 1 and 7 have been used, so the next automatic id is 8: an explicit id moves the counter
    // on, and cancelling does not move it back.
    EXPECT_EQ(NotificationCenter::SendNotification(Reminder("next", 5), "default_id"), 8)
        << "ids are never reused";
}

TEST_F(NotificationsTest, AFailedRewriteKeepsTheOldRecordWhole) {
    NotificationCenter::RegisterNotificationChannel(CHANNEL);
    NotificationCenter::SendNotification(Reminder("Cupcakes!", 10), "default_id");
    auto before = engine::Files::ReadAllText(NotificationCenter::RecordPath());
    // Only the next write fails, so the cancel below cannot reach the disk but the one after it
    // can.
    engine::Files::testing::FailNextWriteAfter(20);
    NotificationCenter::CancelAllScheduledNotifications();
    EXPECT_TRUE(world.LogContains("error: Notifications: the record could not be written"));
    EXPECT_EQ(engine::Files::ReadAllText(NotificationCenter::RecordPath()), before);
    // Nothing is displayed here. The call matters because it saves again, and that save carries
    // the earlier cancellation of scheduled reminders with it.
    NotificationCenter::CancelAllDisplayedNotifications();
    EXPECT_TRUE(Record()["scheduled"].empty()) << "the next change writes the whole state";
}

TEST_F(NotificationsTest, ANextLaunchSeesDueRemindersAsDisplayedAndTheOneThatOpenedIt) {
    NotificationCenter::RegisterNotificationChannel(CHANNEL);
    NotificationCenter::SendNotificationWithExplicitID(Reminder("Cookies!", 60), "default_id", 7);
    NotificationCenter::SendNotification(Reminder("Later", 1440), "default_id");

    // Two hours later the app is opened from reminder 7.
    NotificationCenter::Reset();
    // Reminder 7 was due at 10:30 and is now past, while "Later" is due at 09:30 the next day, so
    // one counts as displayed and one stays scheduled.
    engine::Device::testing::PinClock(DeviceDateTime::FromCivil(2025, 3, 1, 11, 30));
    SdkScript::LoadFromText(R"({"notifications": {"openedFrom": 7}})");
    auto intent = NotificationCenter::GetLastNotificationIntent();
    ASSERT_TRUE(intent);
    EXPECT_EQ(intent->id, 7);
    EXPECT_EQ(intent->channel, "default_id");
    EXPECT_EQ(intent->notification.title, "Cookies!");
    ASSERT_EQ(NotificationCenter::DisplayedNotifications().size(), 1u);
    ASSERT_EQ(NotificationCenter::ScheduledNotifications().size(), 1u);
    NotificationCenter::CancelAllDisplayedNotifications();
    EXPECT_TRUE(Record()["displayed"].empty());

    // With the default script no notification opened the app, so the intent is empty.
    SdkScript::UseDefaults();
    EXPECT_FALSE(NotificationCenter::GetLastNotificationIntent());
}

TEST_F(NotificationsTest, APermissionRequestIsPendingUntilTheAnswerArrives) {
    SdkScript::LoadFromText(R"({"notifications": {"permission": "Denied", "permissionDelay": 0.05}})");
    PermissionRequest request;
    EXPECT_EQ(request.Status(), PermissionStatus::RequestPending);
    // The answer is delayed by the script, so frames must run before the status can leave
    // RequestPending.
    ASSERT_TRUE(FrameUntil(world, [&] { return request.Status() != PermissionStatus::RequestPending; }));
    EXPECT_EQ(request.Status(), PermissionStatus::Denied);
    EXPECT_STREQ(PermissionStatusName(request.Status()), "Denied");
}

TEST(Notification, FireTimesMoveAcrossDaysMonthsAndYears) {
    struct Case {
        DeviceDateTime from;
        int minutes;
        const char* expected;
    };
    // The cases cross a day, a leap-year February, a year end, and a year start going backwards
    // with negative minutes. Seconds are carried through: 23:59:30 plus one minute gives 00:00:30.
    const Case cases[] = {
        {DeviceDateTime::FromCivil(2025, 3, 1, 9, 30), 1440, "2025-03-02T09:30:00"},
        {DeviceDateTime::FromCivil(2024, 2, 28, 23, 59, 30), 1, "2024-02-29T00:00:30"},
        {DeviceDateTime::FromCivil(2025, 12, 31, 23, 0), 90, "2026-01-01T00:30:00"},
        {DeviceDateTime::FromCivil(2025, 1, 1, 0, 10), -20, "2024-12-31T23:50:00"},
    };
    for (const Case& c : cases) {
        DeviceDateTime moved = Notification::FireTimeAfter(c.from, c.minutes);
        EXPECT_EQ(Notification::FormatTime(moved), c.expected);
        EXPECT_EQ(Notification::ParseTime(c.expected), moved);
    }
    // The first text has the right shape but a month of 13, so parsing must check ranges and not
    // just the layout.
    EXPECT_FALSE(Notification::ParseTime("2025-13-01T00:00:00"));
    EXPECT_FALSE(Notification::ParseTime("tomorrow"));
}

}  // namespace
