/*
 * Exercises the app-service and gaming start-up modules against scripted services, along with the
 * remote-config lookup and the analytics queue that depend on them. A typical test loads a JSON
 * script into a fresh StartupWorld, adds one module, calls Initialize with two counting callbacks
 * and steps frames until a report or a flag appears. Being initialized and having reported are
 * separate moments: a module can be ready seconds before it reports, or become ready after it has
 * reported failure. The tests therefore choose which of the two to wait for.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/Zavrin/Initializer/Modules/FirebaseModuleInitializer.h"
#include "app/Zavrin/Initializer/Modules/GamingServicesInitializer.h"
#include "app/Zavrin/Modules/Analytics/AnalyticsHandler.h"
#include "app/Zavrin/Modules/Firebase/RemoteConfigHandler/RemoteConfigValues.h"
#include "app/Zavrin/PluginManager.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlayerPrefs.h"
#include "sdk/appservices/Analytics.h"
#include "sdk/gaming/GamingServices.h"
#include "tests/app/Zavrin/Initializer/StartupFixture.h"

namespace {

using Zavrin::Initializer::ModuleInitializer;
using Zavrin::Initializer::Modules::FirebaseModuleInitializer;
using Zavrin::Initializer::Modules::GamingServicesInitializer;
using Zavrin::Modules::Firebase::Analytics::AnalyticsHandler;
using Zavrin::Modules::Firebase::RemoteConfigHandler::RemoteConfigValues;

// Counts reports instead of flagging them, so a module that reports twice, or both ways, shows up
// in the checks.
struct Report {
    int succeeded = 0;
    int failed = 0;
    bool any() const { return succeeded + failed > 0; }
};

// Reads the whole record afresh on each call. A file that does not exist yet gives empty text, so
// a check that an event is absent also holds before anything has been written.
std::string Recorded() {
    std::ifstream in(sdk::appservices::Analytics::RecordPath());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(RemoteConfigValues, GetStringTakesTheFetchedValueThenTheCachedOneThenTheDefault) {
    struct Case {
        const char* what;
        const char* fetched;  // nullptr: no fetch recorded this run
        const char* cached;   // nullptr: no preference
        const char* key;
        const char* expected;
    };
    // The lookup order is fetched, cached, default. In the fourth row "uk" was fetched and
    // "russia" cached, so "uk" is returned; without the fetch, as in the third row, "russia" would
    // be.
    const Case cases[] = {
        {"nothing yet", nullptr, nullptr, "Country", "global"},
        {"the other default", nullptr, nullptr, "config_test_string", "test_value"},
        {"an earlier launch's value", nullptr, "russia", "Country", "russia"},
        {"this launch's fetch wins", "uk", "russia", "Country", "uk"},
        {"a key with no default", nullptr, nullptr, "Unknown", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own world, because preferences and fetched values are reached
        // through static calls and a leftover value would answer for the next case.
        startuptest::StartupWorld run;
        // The cached value has to go in first: recording a fetched value writes the same
        // preference, and the reverse order would overwrite it with the older text.
        if (c.cached) engine::PlayerPrefs::SetString(c.key, c.cached);
        if (c.fetched) {
            RemoteConfigValues::AddActualValue(c.key,
                                               {c.fetched, sdk::appservices::ValueSource::RemoteValue});
            // Set by hand because no module runs in this test to mark the fetch as finished.
            RemoteConfigValues::FetchComplete = true;
            EXPECT_EQ(engine::PlayerPrefs::GetString(c.key), c.fetched) << "the fetched text is cached";
        }
        EXPECT_EQ(RemoteConfigValues::GetString(c.key), c.expected);
    }
}

TEST(FirebaseModuleInitializer, ReportsOnceTheFetchIsRecordedAndTheRegionRuleReadsIt) {
    startuptest::StartupWorld run(R"({"appservices": {"remoteConfig": {"values": {"Country": "russia"}}}})");
    // With region US and no country known yet, the rule gives false before the fetch. The true
    // result at the end can then come only from the fetched country.
    engine::Device::SetRegion("US");
    auto& module = run.world.Create("AppServices").AddComponent<FirebaseModuleInitializer>();
    EXPECT_FALSE(PluginManager::CountryIsRussia());
    Report report;
    module.Initialize([&] { ++report.succeeded; }, [&] { ++report.failed; });
    ASSERT_TRUE(startuptest::RunUntil(run.world, [&] { return report.any(); }));
    EXPECT_EQ(report.succeeded, 1);
    EXPECT_TRUE(module.IsInitialized);
    EXPECT_TRUE(RemoteConfigValues::FetchComplete);
    EXPECT_TRUE(run.world.LogContains("Fetch completed successfully!"));
    // The text stops at the opening words because the fetch time that follows differs from run to
    // run.
    EXPECT_TRUE(run.world.LogContains("Remote data loaded and ready (last fetch time "));
    EXPECT_EQ(engine::PlayerPrefs::GetString("Country"), "russia") << "cached for the next launch";
    EXPECT_TRUE(PluginManager::CountryIsRussia());
}

TEST(FirebaseModuleInitializer, WaitsThreeSecondsForAFetchThatDoesNotComplete) {
    struct Case {
        const char* fetch;
        const char* logged;
    };
    const Case cases[] = {{"never", "Fetching data..."}, {"throttled", "Fetch throttled until "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fetch);
        // For the first case the pieces join to {"appservices": {"remoteConfig": {"fetch":
        // {"result": "never"}}}}.
        startuptest::StartupWorld run(
            std::string(R"({"appservices": {"remoteConfig": {"fetch": {"result": ")") + c.fetch + R"("}}}})");
        auto& module = run.world.Create("AppServices").AddComponent<FirebaseModuleInitializer>();
        Report report;
        module.Initialize([&] { ++report.succeeded; }, [&] { ++report.failed; });
        ASSERT_TRUE(startuptest::RunUntil(run.world, [&] { return module.IsInitialized; }));
        // The module is ready before it reports, and the gap between the two is the wait for the
        // fetch. It is measured from the frame in which readiness is first seen; the tolerance of
        // 0.25 s equals 15 frames of 1/60 s.
        const float ready = ModuleInitializer::Now();
        ASSERT_TRUE(startuptest::RunUntil(run.world, [&] { return report.any(); }));
        // An unfinished fetch is not a failure: the module still reports success, and lookups fall
        // back to the cached value or the default.
        EXPECT_EQ(report.succeeded, 1);
        EXPECT_NEAR(ModuleInitializer::Now() - ready, 3.0f, 0.25f);
        EXPECT_FALSE(RemoteConfigValues::FetchComplete);
        EXPECT_EQ(RemoteConfigValues::GetString("Country"), "global");
        EXPECT_TRUE(run.world.LogContains(c.logged));
    }
}

TEST(FirebaseModuleInitializer, QueuedAnalyticsEventsAreRecordedOnceTheModuleIsReady) {
    startuptest::StartupWorld run(
        R"({"appservices": {"dependencies": {"result": "success", "delay": 0.3}}})");
    auto& module = run.world.Create("AppServices").AddComponent<FirebaseModuleInitializer>();
    // Logged before Initialize is called, so the event can only be queued.
    AnalyticsHandler::LogEvent("app_open");
    EXPECT_EQ(Recorded().find("app_open"), std::string::npos) << "queued while the module is not ready";
    Report report;
    module.Initialize([&] { ++report.succeeded; }, [&] { ++report.failed; });
    // Waits for readiness and not for the report, because readiness is what releases the queue.
    ASSERT_TRUE(startuptest::RunUntil(run.world, [&] { return module.IsInitialized; }));
    // The quotes make this match the complete event name as a string in the record, not a longer
    // name that contains it.
    EXPECT_NE(Recorded().find("\"app_open\""), std::string::npos);
    AnalyticsHandler::LogEvent("home_screen");
    EXPECT_NE(Recorded().find("\"home_screen\""), std::string::npos) << "sent at once from now on";
    EXPECT_TRUE(AnalyticsHandler::EventQueue.empty());
}

TEST(FirebaseModuleInitializer,
     ADependencyCheckWithoutAnAnswerReportsTimeoutAndALateAnswerStillStartsTheServices) {
    // Ten game seconds pass per real second; the check answers after two real seconds.
    startuptest::StartupWorld run(R"({"appservices": {"dependencies": {"result": "success", "delay": 2.0}}})",
                                  0.1);
    auto& module = run.world.Create("AppServices").AddComponent<FirebaseModuleInitializer>();
    // One game second is ten frames of 0.1 s, which take about a sixth of a real second in pauses.
    // The time-out therefore comes well before the dependency check answers.
    module.TimeoutInSeconds = 1.0f;
    AnalyticsHandler::LogEvent("app_open");
    Report report;
    module.Initialize([&] { ++report.succeeded; }, [&] { ++report.failed; });
    ASSERT_TRUE(startuptest::RunUntil(run.world, [&] { return report.any(); }));
    EXPECT_EQ(report.failed, 1);
    EXPECT_FALSE(module.IsInitialized);
    EXPECT_TRUE(run.world.LogContains("Timeout"));

    // The report is already in, but the world has to keep stepping for the late answer to be taken
    // up and the fetch to follow.
    ASSERT_TRUE(startuptest::RunUntil(run.world, [&] { return RemoteConfigValues::FetchComplete; }));
    // Sixty frames are 6 game seconds here, longer than the three-second fetch wait, so a second
    // report would have time to arrive and be counted.
    run.world.Frame(60);
    EXPECT_TRUE(module.IsInitialized);
    EXPECT_NE(Recorded().find("\"app_open\""), std::string::npos);
    EXPECT_EQ(report.succeeded, 0) << "the call has already reported";
    EXPECT_EQ(report.failed, 1);
}

TEST(FirebaseModuleInitializer, UnavailableDependenciesFailWithTheStatusName) {
    // Here the check does answer, with a status other than available, so the failure comes from
    // the answer and its name has to reach the log.
    startuptest::StartupWorld run(
        R"({"appservices": {"dependencies": {"status": "UnavailableUpdateRequired"}}})");
    auto& module = run.world.Create("AppServices").AddComponent<FirebaseModuleInitializer>();
    Report report;
    module.Initialize([&] { ++report.succeeded; }, [&] { ++report.failed; });
    ASSERT_TRUE(startuptest::RunUntil(run.world, [&] { return report.any(); }));
    EXPECT_EQ(report.failed, 1);
    EXPECT_FALSE(module.IsInitialized);
    EXPECT_TRUE(run.world.LogContains("UnavailableUpdateRequired"));
}

TEST(GamingServicesInitializer, StartsInProductionAndAFailedStartReportsTimeout) {
    struct Case {
        const char* result;
        bool succeeds;
        // Null for the case that succeeds; it is read only when succeeds is false.
        const char* errorLine;
    };
    const Case cases[] = {
        {"success", true, nullptr},
        {"failure", false, "error: Gaming services failed to initialize"},
        {"throw", false, "error: Gaming services failed to initialize"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        startuptest::StartupWorld run(std::string(R"({"gaming": {"initialize": {"result": ")") + c.result +
                                      R"("}}})");
        auto& module = run.world.Create("Gaming").AddComponent<GamingServicesInitializer>();
        // Neither a failed nor a throwing start is reported directly: the module logs the error
        // and the failure report comes with this time-out, 120 frames of 1/60 s. Lowering it keeps
        // the two failing cases short.
        module.TimeoutInSeconds = 2.0f;
        Report report;
        module.Initialize([&] { ++report.succeeded; }, [&] { ++report.failed; });
        ASSERT_TRUE(startuptest::RunUntil(run.world, [&] { return report.any(); }));
        EXPECT_EQ(report.succeeded, c.succeeds ? 1 : 0);
        EXPECT_EQ(module.IsInitialized, c.succeeds);
        // A start that merely fails has still been given the environment, while one that throws
        // has not. The std::string makes the comparison go by text; two plain char pointers would
        // be compared by address.
        EXPECT_EQ(sdk::gaming::GamingServices::environmentName(),
                  c.result == std::string("throw") ? "" : "production");
        if (!c.succeeds) {
            EXPECT_TRUE(run.world.LogContains(c.errorLine));
            EXPECT_TRUE(run.world.LogContains("Gaming services: Timeout"));
        }
    }
}

}  // namespace
