/*
 * Checks which analytics events reach the record file and with what values. Events come from the
 * AnalyticsEvents builders, from literal names or from AppUsageDataHandler, and pass through
 * LogEvent, which sends them when the module is ready and otherwise queues them until
 * OnFirebaseInitialized. PlayerPrefs holds the user type and the usage figures, so tests that
 * depend on earlier launches write them before creating the usage component. The grouping and
 * name-cleaning functions are tested on their own, without a world.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/Zavrin/AppConnections.h"
#include "app/Zavrin/Modules/Analytics/AnalyticsEvents.h"
#include "app/Zavrin/Modules/Analytics/AnalyticsHandler.h"
#include "app/Zavrin/Modules/Analytics/AppUsageDataHandler.h"
#include "engine/core/GameObject.h"
#include "engine/host/FrameLoop.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/testing/World.h"
#include "sdk/appservices/Analytics.h"

using Zavrin::Modules::Firebase::Analytics::AnalyticsEvents;
using Zavrin::Modules::Firebase::Analytics::AnalyticsHandler;
using Zavrin::Modules::Firebase::Analytics::AppUsageDataHandler;

namespace {

// Stands in for the app-services start-up module until that module lands.
struct StandInAppServicesModule : engine::Behaviour {
    // Starts false, so InstallModule alone gives a module that exists but is not ready; tests
    // switch it on when they want events to flow.
    bool IsInitialized = false;
};

struct AnalyticsTest : ::testing::Test {
    engine::testing::World world;

    // Installs a stand-in app-services module's readiness: it exists and is initialised.
    StandInAppServicesModule& InstallModule() {
        auto& module = world.Create("App services").AddComponent<StandInAppServicesModule>();
        engine::Ref<StandInAppServicesModule> ref(&module);
        Zavrin::AppConnections connections;
        // The Ref is captured by value and tested before use, so if the module object is destroyed
        // the answer becomes false instead of a read through a dead pointer.
        connections.appServicesModuleReady = [ref] { return ref && ref->IsInitialized; };
        Zavrin::AppConnections::Install(std::move(connections));
        return module;
    }

    // The analytics record, one {"name", "params"} object per event.
    std::vector<nlohmann::json> Record() const {
        // Opens the file afresh on each call, so a later call sees newer events. If there is no
        // file yet, getline fails at once and the list is empty. A line that is not valid JSON
        // makes parse throw.
        std::vector<nlohmann::json> events;
        std::ifstream in(sdk::appservices::Analytics::RecordPath());
        for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
        return events;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (auto& event : Record()) names.push_back(event["name"]);
        return names;
    }
};

}  // namespace

TEST_F(AnalyticsTest, QueuedEventsOfTheRunReachTheRecordInOrderWithTheUserTypeOfSendingTime) {
    auto& module = InstallModule();
    // No open has been counted in this world, so this component logs first_app_open. With the two
    // events below that makes the three in the queue.
    world.Create("Usage").AddComponent<AppUsageDataHandler>();
    world.Frame();
    AnalyticsHandler::LogEvent(AnalyticsEvents::PlayButtonClicked());
    AnalyticsHandler::LogEvent(AnalyticsEvents::MusicTurnOnOff(false));
    EXPECT_TRUE(Record().empty()) << "held back while the module is not initialised";
    ASSERT_EQ(AnalyticsHandler::EventQueue.size(), 3u);

    // Changed after the events were queued but before they are sent. The record shows the new
    // value on all of them, so the user type is added at sending and not at logging.
    engine::PlayerPrefs::SetString("UserType", "Premium User");
    // The flag has to be set before the queue is flushed, since it is what the readiness callback
    // reports.
    module.IsInitialized = true;
    AnalyticsHandler::OnFirebaseInitialized();
    EXPECT_TRUE(AnalyticsHandler::EventQueue.empty());
    AnalyticsHandler::LogEvent(AnalyticsEvents::SfxTurnOnOff(true));
    AnalyticsHandler::OnFirebaseInitialized();  // a second call sends nothing again

    auto record = Record();
    // Three queued events plus the one sent directly make four; a second flush that repeated
    // anything would raise the count.
    ASSERT_EQ(record.size(), 4u);
    EXPECT_EQ(record[0],
              nlohmann::json::parse(R"({"name": "first_app_open", "params": [["user_type", "Premium User"],
        ["app_installer_name", "unknown"], ["install_mode", "Unknown"]]})"));
    EXPECT_EQ(record[1]["name"], "play_button_clicked");
    EXPECT_EQ(record[1]["params"], nlohmann::json::parse(R"([["user_type", "Premium User"]])"));
    EXPECT_EQ(record[2]["params"],
              nlohmann::json::parse(R"([["user_type", "Premium User"], ["status", "off"]])"));
    EXPECT_EQ(record[3]["name"], "SFX_Turn_on_off") << "once ready, events go out at once";
}

TEST_F(AnalyticsTest, WithoutTheModuleEventsStayQueuedAndTheUserTypeDefaults) {
    // No module is installed at this point, so readiness cannot be confirmed and the event has to
    // wait in the queue instead of being lost.
    AnalyticsHandler::LogEvent("category_selected", {{"category_name", "Cakes"}});
    EXPECT_EQ(AnalyticsHandler::EventQueue.size(), 1u);
    auto& module = InstallModule();
    AnalyticsHandler::LogEvent("back_button", {{"from_screen", "game_screen"}});
    EXPECT_EQ(AnalyticsHandler::EventQueue.size(), 2u) << "a module that is not initialised queues too";
    module.IsInitialized = true;
    AnalyticsHandler::OnFirebaseInitialized();
    ASSERT_EQ(Record().size(), 2u);
    EXPECT_EQ(Record()[0]["params"][0], nlohmann::json::parse(R"(["user_type", "Free User"])"));
}

TEST(AnalyticsGroups, MinuteGroupsChangeAtTheirBoundaries) {
    // A boundary belongs to the group above it: 59.9 is still min_0_1 while 60 is already min_1_5.
    // From 1800 seconds on there is a single open-ended group.
    const std::vector<std::pair<float, std::string>> cases = {
        {0, "min_0_1"},      {59.9f, "min_0_1"},     {60, "min_1_5"},        {299.9f, "min_1_5"},
        {300, "min_5_10"},   {600, "min_10_15"},     {900, "min_15_20"},     {1200, "min_20_25"},
        {1500, "min_25_30"}, {1799.9f, "min_25_30"}, {1800, "min_30_above"}, {90000, "min_30_above"}};
    for (const auto& [seconds, group] : cases)
        EXPECT_EQ(AnalyticsHandler::GetTimeGroups(seconds), group) << seconds;
}

TEST(AnalyticsGroups, SessionGroupsChangeAtTheirBoundaries) {
    // Takes whole seconds and uses other bounds than the minute groups: 600 seconds is min_10_15
    // there but falls in "5-15 minutes" here. The lower bound is again inclusive, so 299 and 300
    // land in different groups.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "0-60 seconds"},     {59, "0-60 seconds"},    {60, "1-5 minutes"},     {299, "1-5 minutes"},
        {300, "5-15 minutes"},   {900, "15-25 minutes"},  {1500, "25-35 minutes"}, {2100, "35-45 minutes"},
        {2700, "45-60 minutes"}, {3599, "45-60 minutes"}, {3600, "60+ minutes"}};
    for (const auto& [seconds, group] : cases)
        EXPECT_EQ(AppUsageDataHandler::SessionGroupOf(seconds), group) << seconds;
}

TEST(AnalyticsNames, CleaningRemovesTheTemplateExtensionCopyMarkersAndSlashes) {
    // Markers are removed wherever they occur and as often as they occur, not just at the end:
    // "Cake.templates" loses ".template" from its middle and keeps the s. A space before a marker
    // stays, so "Cake (Clone)" ends in a blank.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Games/Cake.template(Clone)", "GamesCake"},
        {"Cake(Clone)(Clone)", "Cake"},
        {"Bakery/Cakes/Unicorn", "BakeryCakesUnicorn"},
        {"Plain", "Plain"},
        {".template", ""},
        {"Cake.templates", "Cakes"},
        {"Cake (Clone)", "Cake "},
    };
    for (const auto& [name, cleaned] : cases)
        EXPECT_EQ(AnalyticsHandler::RemoveTemplateAndCloneText(name), cleaned) << name;
}

TEST_F(AnalyticsTest, CatalogueEventsCarryTheirExactNamesAndValues) {
    InstallModule().IsInitialized = true;
    // The time group becomes the parameter's key and the game name its value: 120 seconds gives
    // min_1_5. The 2D name is cleaned to GamesCake, while the 3D name and the category below keep
    // their slashes.
    AnalyticsHandler::LogEvent(AnalyticsEvents::TimeSpentIn2DGame(120, "Games/Cake.template(Clone)"));
    AnalyticsHandler::LogEvent(AnalyticsEvents::TimeSpentIn3DGame(10, "Hole/Scene"));
    AnalyticsHandler::LogEvent(AnalyticsEvents::RateButtonTap());
    AnalyticsHandler::LogEvent(AnalyticsEvents::CustomRateUsPopup(4));
    AnalyticsHandler::LogEvent(AnalyticsEvents::NotificationClicked(7));
    AnalyticsHandler::LogEvent(AnalyticsEvents::CategorySelectedByJsonName("Cakes/All"));
    // Compared as parsed JSON, so spacing and the order of object keys do not matter. The params
    // are arrays, so their order does, with user_type first. The notification id has to stay a
    // number and not become a string.
    const char* expected[] = {
        R"({"name": "time_spent", "params": [["user_type", "Free User"], ["min_1_5", "GamesCake"]]})",
        R"({"name": "time_spent", "params": [["user_type", "Free User"], ["min_0_1", "Hole/Scene"]]})",
        R"({"name": "Rate_button_tap", "params": [["user_type", "Free User"], ["Rate_button_tap", "Rate_button_tap"]]})",
        R"({"name": "custom_rateus_popup", "params": [["user_type", "Free User"], ["user_action", "4_star_clicked"]]})",
        R"({"name": "notification_clicked", "params": [["user_type", "Free User"], ["notification_id", 7]]})",
        R"({"name": "category_selected", "params": [["user_type", "Free User"], ["category_name", "Cakes/All"]]})",
    };
    auto record = Record();
    ASSERT_EQ(record.size(), std::size(expected));
    for (size_t i = 0; i < record.size(); ++i) EXPECT_EQ(record[i], nlohmann::json::parse(expected[i])) << i;
}

TEST_F(AnalyticsTest, ALaterLaunchCountsTheOpenAndSendsAppOpen) {
    InstallModule().IsInitialized = true;
    // A stored count of 1 means the app was opened before, so this launch raises it to 2 and sends
    // app_open in place of first_app_open.
    engine::PlayerPrefs::SetInt("AppOpenCounter", 1);
    world.Create("Usage").AddComponent<AppUsageDataHandler>();
    world.Frame();
    EXPECT_EQ(AppUsageDataHandler::AppOpenCounter(), 2);
    auto record = Record();
    ASSERT_EQ(record.size(), 1u);
    EXPECT_EQ(record[0], nlohmann::json::parse(R"({"name": "app_open", "params": [["user_type", "Free User"],
        ["app_name", "Bakery"], ["app_version", "1.0"], ["app_open_counter", 2]]})"));
}

// Each pause, resume or quit first updates the figures and then sends. The average becomes (old
// average + t) / 2, a running blend and not a true mean, and the highest is raised only when t
// exceeds it.
TEST_F(AnalyticsTest, PauseResumeAndQuitApplyTheUsageFormulasAndSendTheSixParameters) {
    InstallModule().IsInitialized = true;
    engine::PlayerPrefs::SetInt("AppOpenCounter", 1);
    engine::PlayerPrefs::SetFloat("AveragePlayTimeInSeconds", 10.0f);
    engine::PlayerPrefs::SetFloat("HighestPlayTimeInSeconds", 100.0f);
    world.Create("Usage").AddComponent<AppUsageDataHandler>();
    // The extra half second keeps the whole-second run time away from a boundary, so small
    // rounding in the summed frame times cannot turn 30 into 29.
    world.Seconds(30.5f);  // the run time t is 30 s; the counter is 2 after the open
    engine::FrameLoop::QueuePause(true);
    world.Frame();
    EXPECT_FLOAT_EQ(AppUsageDataHandler::AveragePlayTimeInSeconds(), (10.0f + 30) / 2);
    EXPECT_FLOAT_EQ(AppUsageDataHandler::HighestPlayTimeInSeconds(), 100.0f);
    world.Seconds(100.0f);  // t is 130 s: the highest first, then the average
    engine::FrameLoop::QueuePause(false);
    world.Frame();
    EXPECT_FLOAT_EQ(AppUsageDataHandler::HighestPlayTimeInSeconds(), 130.0f);
    EXPECT_FLOAT_EQ(AppUsageDataHandler::AveragePlayTimeInSeconds(), (20.0f + 130) / 2);
    // Quit blends in the same 130 seconds again: the average goes from 75 to (75 + 130) / 2 =
    // 102.5.
    engine::FrameLoop::QueueQuit();
    world.Frame();

    auto record = Record();
    // Each of the three usage events is followed by its own game_length, so record[4] belongs to
    // the resume and record[5] is the quit.
    ASSERT_EQ(Names(), (std::vector<std::string>{"app_open", "app_paused", "game_length", "app_resumed",
                                                 "game_length", "app_quit", "game_length"}));
    EXPECT_EQ(record[1],
              nlohmann::json::parse(R"({"name": "app_paused", "params": [["user_type", "Free User"],
        ["app_name", "Bakery"], ["app_version", "1.0"], ["app_open_counter", 2], ["session_time_group", "0-60 seconds"],
        ["average_play_duration", 20.0], ["highest_play_duration", 100.0]]})"));
    // The resume came at 130 seconds, which lies between 60 and 299 and so gives "1-5 minutes".
    EXPECT_EQ(record[4],
              nlohmann::json::parse(R"({"name": "game_length", "params": [["user_type", "Free User"],
        ["length", "1-5 minutes"]]})"));
    // Quit applies the average once more before it sends.
    EXPECT_EQ(record[5]["params"][5], nlohmann::json::parse(R"(["average_play_duration", 102.5])"));
}
