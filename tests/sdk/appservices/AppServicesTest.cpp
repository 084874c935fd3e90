/*
 * Checks a dependency check, an analytics recorder that writes JSON lines, and a remote config
 * that layers fetched values over defaults. The asynchronous calls return worker tasks, and the
 * tests run world frames until a task has completed, because main-thread continuations need frames
 * to run. JSON scripts loaded before a call choose the outcome it simulates. Remote config values
 * move in steps, from defaults to fetched to activated, while a separate info record describes the
 * last fetch.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "sdk/appservices/Analytics.h"
#include "sdk/appservices/AppServices.h"
#include "sdk/appservices/CrashReporter.h"
#include "sdk/appservices/RemoteConfig.h"
#include "sdk/common/SdkScript.h"
#include "tests/sdk/SdkTestSupport.h"

namespace {

using namespace sdk::appservices;
using sdk::common::SdkScript;
using sdk::testing::FrameUntil;
using sdk::testing::ThreadSeen;

// A file that cannot be read gives an empty list, the same as an empty file. The newline that ends
// the last record adds no extra entry, because getline stops at the end of the text.
std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    auto text = engine::Files::ReadAllText(path);
    if (!text) return lines;
    std::istringstream in(*text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// ASSERT_TRUE needs a function returning void and leaves just this helper. If the task has not
// completed, the failure is recorded but the calling test carries on with its next line.
template <class T>
void WaitFor(engine::testing::World& world, const engine::WorkerTask<T>& task) {
    ASSERT_TRUE(FrameUntil(world, [&] { return task.IsCompleted(); }));
}

TEST(AppServices, TheDependencyCheckEndsOnAWorkerAndContinuesOnTheMainThreadAfterAHop) {
    engine::testing::World world;
    auto check = AppServices::CheckAndFixDependenciesAsync();
    ThreadSeen worker, main;
    check.ContinueWith([&] { worker.Record(); });
    // The continuation returns a task of its own, whose result is what the lambda returns. Passing
    // the status through lets the end of the test check both the thread and the value.
    auto onMain = check.ContinueOnMainThread([&](const engine::WorkerTask<DependencyStatus>& done) {
        main.Record();
        return done.Result();
    });
    // No frame has run yet, so a call counted here would mean the continuation ran inside
    // ContinueOnMainThread.
    EXPECT_EQ(main.calls, 0);
    // Waiting on the continuation's task rather than on the check itself guarantees that the
    // main-thread lambda has recorded its thread.
    WaitFor(world, onMain);
    EXPECT_TRUE(worker.onWorker);
    EXPECT_TRUE(main.onMain);
    EXPECT_EQ(onMain.Result(), DependencyStatus::Available);
}

TEST(AppServices, TheDependencyCheckAnswersAsScripted) {
    struct Case {
        const char* script;
        bool faulted;
        // Read for rows that do not fault; in the faulted row it is just a filler.
        DependencyStatus status;
        std::string error;
    };
    const Case cases[] = {
        {R"({"appservices": {"dependencies": {"status": "UnavailableMissing"}}})", false,
         DependencyStatus::UnavailableMissing, ""},
        {R"({"appservices": {"dependencies": {"result": "failure", "error": "The services crashed."}}})",
         true, DependencyStatus::Available, "The services crashed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        engine::testing::World world;
        SdkScript::LoadFromText(c.script);
        auto check = AppServices::CheckAndFixDependenciesAsync();
        WaitFor(world, check);
        EXPECT_EQ(check.IsFaulted(), c.faulted);
        if (c.faulted) {
            EXPECT_EQ(check.ExceptionMessage(), c.error);
        } else {
            EXPECT_EQ(check.Result(), c.status);
            // The literal fits because the single row that does not fault is UnavailableMissing.
            // Another such row would need its expected name in the table.
            EXPECT_STREQ(DependencyStatusName(check.Result()), "UnavailableMissing");
        }
    }
}

TEST(Analytics, EachEventIsOneJsonLineWithItsParametersInOrder) {
    engine::testing::World world;
    Analytics::LogEvent("play_button_clicked");
    // Mixes a string literal, an integer, a fraction and a string with quotes in it. In the file,
    // text is quoted and escaped, numbers stay bare, and the parameters are an array of pairs,
    // which keeps their order.
    Analytics::LogEvent("app_quit", {{"user_type", "Free User"},
                                     {"app_open_counter", 2},
                                     {"average_play_duration", 12.5},
                                     {"app_name", std::string("Bakery \"Kids\"")}});
    // Events logged while collection is off are discarded, not held back: "dropped" is still
    // missing from the file after collection is turned on again.
    Analytics::SetAnalyticsCollectionEnabled(false);
    Analytics::LogEvent("dropped");
    Analytics::SetAnalyticsCollectionEnabled(true);
    Analytics::LogEvent("time_spent", {{"min_1_5", "bakery_cupcake"}});
    // No frame runs between the last event and this read, so LogEvent has to have written its line
    // by the time it returns.
    EXPECT_EQ(Analytics::RecordPath(), world.persistentPath() + "/analytics.jsonl");
    EXPECT_EQ(
        Lines(Analytics::RecordPath()),
        (std::vector<std::string>{
            R"({"name":"play_button_clicked","params":[]})",
            R"({"name":"app_quit","params":[["user_type","Free User"],["app_open_counter",2],["average_play_duration",12.5],["app_name","Bakery \"Kids\""]]})",
            R"({"name":"time_spent","params":[["min_1_5","bakery_cupcake"]]})",
        }));
    CrashReporter::SetReportUncaughtExceptionsAsFatal(true);
    EXPECT_TRUE(CrashReporter::ReportUncaughtExceptionsAsFatal());
}

class RemoteConfigTest : public ::testing::Test {
protected:
    // Setting the defaults is asynchronous too, so the fixture waits here. Otherwise a test could
    // read "Country" before "global" is in place.
    void SetUp() override {
        auto defaults =
            RemoteConfig::SetDefaultsAsync({{"config_test_string", "test_value"}, {"Country", "global"}});
        WaitFor(world, defaults);
    }
    // Fetches, waits, and returns the ended task.
    engine::WorkerTask<void> Fetch() {
        // Zero is passed each time, and the throttling test is still refused, so the interval it
        // meets comes from the script and not from this argument.
        auto fetch = RemoteConfig::FetchAsync(std::chrono::seconds(0));
        WaitFor(world, fetch);
        return fetch;
    }
    engine::testing::World world;
};

TEST_F(RemoteConfigTest, FetchedValuesApplyOnlyOnceActivated) {
    SdkScript::LoadFromText(R"({"appservices": {"remoteConfig": {"values": {"Country": "russia"}}}})");
    // Loading the script changes what a fetch will bring, not what is read now: the value and its
    // source are still the default.
    EXPECT_EQ(RemoteConfig::GetValue("Country").StringValue(), "global");
    EXPECT_EQ(RemoteConfig::GetValue("Country").Source(), ValueSource::DefaultValue);
    EXPECT_EQ(RemoteConfig::Info().lastFetchFailureReason, FetchFailureReason::Invalid)
        << "no fetch has failed yet";

    // The second of slack lets a fetch time recorded more coarsely than this clock still pass.
    auto before = std::chrono::system_clock::now() - std::chrono::seconds(1);
    auto fetch = Fetch();
    EXPECT_TRUE(fetch.IsCompletedSuccessfully());
    EXPECT_EQ(RemoteConfig::Info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_GE(RemoteConfig::Info().fetchTime, before);
    // The fetch has succeeded, yet the old value is still served until activation. An app can
    // therefore choose the moment at which its settings change.
    EXPECT_EQ(RemoteConfig::GetValue("Country").StringValue(), "global");

    auto activate = RemoteConfig::ActivateAsync();
    WaitFor(world, activate);
    EXPECT_TRUE(activate.Result());
    EXPECT_EQ(RemoteConfig::GetValue("Country").StringValue(), "russia");
    EXPECT_EQ(RemoteConfig::GetValue("Country").Source(), ValueSource::RemoteValue);
    // Activation overlays the defaults key by key. The fetched set holds just "Country", so this
    // key keeps its default, and a key found in neither set reports a static value.
    EXPECT_EQ(RemoteConfig::GetValue("config_test_string").StringValue(), "test_value");
    EXPECT_EQ(RemoteConfig::GetValue("missing").Source(), ValueSource::StaticValue);

    auto again = RemoteConfig::ActivateAsync();
    WaitFor(world, again);
    EXPECT_FALSE(again.Result()) << "nothing new to activate";
}

TEST_F(RemoteConfigTest, AFetchTooSoonAfterTheLastIsThrottledUntilTheIntervalEnds) {
    SdkScript::LoadFromText(R"({"appservices": {"remoteConfig": {"minimumFetchInterval": 600}}})");
    ASSERT_TRUE(Fetch().IsCompletedSuccessfully());
    auto last = RemoteConfig::Info().fetchTime;
    // Follows straight after the successful fetch, well inside the 600 second interval, so the
    // task faults.
    auto throttled = Fetch();
    EXPECT_TRUE(throttled.IsFaulted());
    EXPECT_NE(throttled.ExceptionMessage().find("Fetch throttled until "), std::string::npos);
    ConfigInfo info = RemoteConfig::Info();
    EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(info.lastFetchFailureReason, FetchFailureReason::Throttled);
    // The interval counts from the last successful fetch: with that at time T, the throttle ends
    // at T + 600 seconds, give or take one.
    EXPECT_NEAR(std::chrono::duration<double>(info.throttledEndTime - last).count(), 600.0, 1.0);
    EXPECT_EQ(info.fetchTime, last) << "the last successful fetch stays on record";
}

TEST_F(RemoteConfigTest, ScriptedFetchOutcomesEndTheTaskAndSetTheFetchInfo) {
    struct Case {
        const char* result;
        engine::TaskStatus status;
        FetchFailureReason reason;
    };
    // A cancelled fetch ends its task as Canceled, but the info record has no such outcome and
    // shows a failure with the general Error reason. The cases share one world, so the last row
    // also shows that an earlier Throttled reason does not stick.
    const Case cases[] = {
        {"failure", engine::TaskStatus::Faulted, FetchFailureReason::Error},
        {"throttled", engine::TaskStatus::Faulted, FetchFailureReason::Throttled},
        {"canceled", engine::TaskStatus::Canceled, FetchFailureReason::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // The quotes around the result are split between the two raw strings. For "failure" the
        // joined text ends in "fetch": {"result": "failure"}}}}.
        SdkScript::LoadFromText(std::string(R"({"appservices": {"remoteConfig": {"fetch": {"result": ")") +
                                c.result + R"("}}}})");
        auto fetch = Fetch();
        EXPECT_EQ(fetch.Status(), c.status);
        EXPECT_EQ(RemoteConfig::Info().lastFetchStatus, LastFetchStatus::Failure);
        EXPECT_EQ(RemoteConfig::Info().lastFetchFailureReason, c.reason);
    }
    // The loop left the status at Failure, so reading Pending below shows that starting a fetch
    // replaces it, even when no answer comes.
    SdkScript::LoadFromText(R"({"appservices": {"remoteConfig": {"fetch": {"result": "never"}}}})");
    auto pending = RemoteConfig::FetchAsync(std::chrono::seconds(0));
    sdk::testing::FrameFor(world, 0.05);
    EXPECT_FALSE(pending.IsCompleted());
    EXPECT_EQ(RemoteConfig::Info().lastFetchStatus, LastFetchStatus::Pending);
}

}  // namespace
