/*
 * Tests the order in which the runner works through its modules: one at a time, failures to the
 * back of the queue, and internet modules parked while offline. Scripted modules report within the
 * Initialize call and write their names to a journal shared through RunnerWorld, so a whole run
 * can be compared as one string. The connection is a plain flag that a test can flip between
 * frames, and time moves only as the world is stepped.
 */
#include "app/Zavrin/Initializer/TheInitializer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Zavrin/AppConnections.h"
#include "engine/core/GameObject.h"
#include "engine/testing/World.h"

namespace {

using Zavrin::Initializer::ModuleInitializer;
using Zavrin::Initializer::TheInitializer;

// A module that reports at once, following its script: 's' success, 'f' failure, 'n' never
// (the last entry repeats). Every call is written to the shared journal by name.
struct ScriptedModule : ModuleInitializer {
    std::string name;
    std::string script = "s";
    std::vector<std::string>* journal = nullptr;
    int calls = 0;
    void Initialize(Callback onSuccess, Callback onFailure) override {
        // The index stops at the last character: "fs" gives f on the first call and s on the
        // second and later ones. The script must not be empty, because size() - 1 would wrap
        // round.
        char outcome = script[std::min<std::size_t>(std::size_t(calls), script.size() - 1)];
        ++calls;
        // Written before reporting, so the journal stays in call order even if a report leads
        // straight to the next module's call.
        journal->push_back(name);
        if (outcome == 's') OnSuccess(onSuccess);
        if (outcome == 'f') OnFailure(name + " failed", onFailure);
    }
};

// An aggregate, so cases can be written as short lists: {"A", "f", false} turns retry off, and a
// fourth value of true marks a module that needs the internet.
struct ModuleSetup {
    std::string name;
    std::string script;
    bool retry = true;
    bool requiresInternet = false;
};

struct RunnerWorld {
    engine::testing::World world;
    bool online = false;
    std::vector<std::string> journal;
    TheInitializer* runner = nullptr;

    explicit RunnerWorld(const std::vector<ModuleSetup>& setups) {
        ModuleInitializer::UseEngineClock(true);
        // The lambda reads online at the time of each call, so a later change takes effect at the
        // next check. It holds this, so the object must stay where it is while the connection is
        // in use.
        Zavrin::AppConnections::Set(&Zavrin::AppConnections::hasInternet, [this] { return online; });
        auto& object = world.Create("Initializer");
        runner = &object.AddComponent<TheInitializer>();
        for (const auto& setup : setups) {
            auto& module = world.Create(setup.name).AddComponent<ScriptedModule>();
            module.name = setup.name;
            module.script = setup.script;
            module.RetryOnFailure = setup.retry;
            module.RequiresInternet = setup.requiresInternet;
            module.journal = &journal;
            // The push order is the run order. No frame is stepped in this constructor, so a test
            // sees the run from its beginning.
            runner->_moduleInitializers.push_back(&module);
        }
    }
    std::string Journal() const {
        std::string text;
        for (const auto& name : journal) text += (text.empty() ? "" : " ") + name;
        return text;
    }
};

TEST(TheInitializer, RunsModulesOneAtATimeRetryingFailuresAtTheBack) {
    struct Case {
        const char* what;
        std::vector<ModuleSetup> modules;
        const char* journal;
    };
    // For "ffs" and "fs": A fails and goes behind B, B fails and goes behind A, A fails again,
    // then B and A succeed, which gives A B A B A.
    const std::vector<Case> cases = {
        {"in array order", {{"A", "s"}, {"B", "s"}, {"C", "s"}}, "A B C"},
        {"a failure runs again after every module behind it",
         {{"A", "fs"}, {"B", "s"}, {"C", "s"}},
         "A B C A"},
        {"retry off drops the module", {{"A", "f", false}, {"B", "s"}}, "A B"},
        {"a module failing twice goes back twice", {{"A", "ffs"}, {"B", "fs"}}, "A B A B A"},
        {"a module that never reports holds the ones behind it", {{"A", "n"}, {"B", "s"}}, "A"},
        {"an empty list", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunnerWorld run(c.modules);
        run.world.Frame(30);
        EXPECT_EQ(run.Journal(), c.journal);
        // The world is offline throughout, but no module here requires the internet, so nothing
        // may be parked.
        EXPECT_TRUE(run.runner->_noInternetModuleQueue.empty());
    }
}

TEST(TheInitializer, ParksInternetModulesWhileOfflineAndReleasesThemAtTheNextCheckOnline) {
    RunnerWorld run({{"Probe", "s"}, {"Ads", "s", true, true}, {"Games", "s"}});
    run.world.Frame(5);
    EXPECT_EQ(run.Journal(), "Probe Games") << "the parked module lets the next one run at once";
    EXPECT_TRUE(run.world.LogContains("No internet connection"));
    ASSERT_EQ(run.runner->_noInternetModuleQueue.size(), 1u);

    // The first check at 30 s finds no connection: the module stays parked for another 30 s.
    run.world.Seconds(29.0f);
    // Five frames and 29 s have passed, just short of the first check.
    EXPECT_FALSE(run.world.LogContains("No internet found"));
    run.world.Seconds(1.5f);
    EXPECT_TRUE(run.world.LogContains("No internet found, delaying module initialization to next check."));
    EXPECT_EQ(run.Journal(), "Probe Games");

    // Set shortly after the check at 30 s. The next 28 s end before the check at 60 s, and the 2.5
    // s after them step past it.
    run.online = true;
    run.world.Seconds(28.0f);
    EXPECT_EQ(run.Journal(), "Probe Games") << "released only at a check";
    run.world.Seconds(2.5f);
    EXPECT_EQ(run.Journal(), "Probe Games Ads");
    EXPECT_TRUE(run.runner->_noInternetModuleQueue.empty());
}

}  // namespace
