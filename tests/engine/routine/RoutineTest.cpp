#include <gtest/gtest.h>

#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Task.h"
#include "engine/testing/World.h"
#include "tests/engine/core/Probe.h"

using engine::GameObject;
using engine::Routine;
using engine::Time;
using probe::Probe;

namespace {
struct RoutineTest : ::testing::Test {
    engine::testing::World world{0.1f};
    Probe& host = world.Create("Host").AddComponent<Probe>();
    std::vector<std::string> events;
};

Routine WaitSeconds(float s) { co_await engine::WaitForSeconds(s); }
}  // namespace

TEST_F(RoutineTest, ARoutineRunsSynchronouslyToItsFirstWaitAndNeverResumesInsideStart) {
    auto routine = [](std::vector<std::string>& e) -> Routine {
        e.push_back("first");
        co_await engine::WaitForSeconds(0.0f);
        e.push_back("second");
    };
    host.StartRoutine(routine(events));
    EXPECT_EQ(events, (std::vector<std::string>{"first"}));
    world.Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"first", "second"}));
}

TEST_F(RoutineTest, EachWaitKindResumesOnItsFrame) {
    // Frames are 0.1 s. Started before frame 1; the table gives the frame of the resume.
    struct Case {
        const char* name;
        std::function<Routine(std::vector<std::string>&)> make;
        int resumeFrame;
    };
    bool flag = false;
    const Case cases[] = {
        {"seconds0", [](auto& e) -> Routine { co_await engine::WaitForSeconds(0.0f); e.push_back("seconds0"); }, 1},
        {"seconds0.25", [](auto& e) -> Routine { co_await engine::WaitForSeconds(0.25f); e.push_back("seconds0.25"); }, 3},
        {"realtime", [](auto& e) -> Routine { co_await engine::WaitForSecondsRealtime(0.15f); e.push_back("realtime"); }, 2},
        {"next", [](auto& e) -> Routine { co_await engine::NextFrame; e.push_back("next"); }, 1},
        {"null", [](auto& e) -> Routine { co_await nullptr; e.push_back("null"); }, 1},
        {"until", [&flag](auto& e) -> Routine { co_await engine::WaitUntil([&flag] { return flag; }); e.push_back("until"); }, 4},
        {"while", [&flag](auto& e) -> Routine { co_await engine::WaitWhile([&flag] { return !flag; }); e.push_back("while"); }, 4},
        {"nested", [](auto& e) -> Routine { co_await WaitSeconds(0.15f); e.push_back("nested"); }, 3},
        {"endOfFrame", [](auto& e) -> Routine { co_await engine::WaitForEndOfFrame(); e.push_back("endOfFrame"); }, 1},
        {"fixed", [](auto& e) -> Routine { co_await engine::WaitForFixedUpdate(); e.push_back("fixed"); }, 1},
    };
    std::map<std::string, int> resumed;
    for (auto& c : cases) host.StartRoutine(c.make(events));
    for (int frame = 1; frame <= 5; ++frame) {
        if (frame == 4) flag = true;  // set before frame 4 runs
        world.Frame();
        for (auto& e : events) resumed.emplace(e, frame);
    }
    for (auto& c : cases) EXPECT_EQ(resumed[c.name], c.resumeFrame) << c.name;
}

TEST_F(RoutineTest, ANestedRoutineThatAlreadyEndedDoesNotSuspend) {
    auto empty = []() -> Routine { co_return; };
    auto outer = [&](std::vector<std::string>& e) -> Routine {
        co_await empty();
        e.push_back("after");
    };
    host.StartRoutine(outer(events));
    EXPECT_EQ(events, (std::vector<std::string>{"after"}));
}

TEST_F(RoutineTest, OneWaitObjectIsSharedByManyRoutinesAndAwaitedAgain) {
    engine::WaitForSeconds shared(0.2f);
    auto twice = [&shared](std::vector<std::string>& e, std::string name) -> Routine {
        co_await shared;
        e.push_back(name + std::to_string(Time::frameCount));
        co_await shared;
        e.push_back(name + std::to_string(Time::frameCount));
    };
    host.StartRoutine(twice(events, "a"));
    world.Frame();
    host.StartRoutine(twice(events, "b"));
    world.Frame(5);
    EXPECT_EQ(events, (std::vector<std::string>{"a2", "b3", "a4", "b5"}));
}

TEST_F(RoutineTest, DeactivatingTheHostStopsItsRoutinesButDisablingDoesNot) {
    host.StartRoutine(host.Count());
    world.Frame(2);
    EXPECT_EQ(host.value, 3);
    host.SetEnabled(false);
    world.Frame(2);
    EXPECT_EQ(host.value, 5) << "disabling only the host keeps its routines";
    host.gameObject().SetActive(false);
    host.gameObject().SetActive(true);
    world.Frame(2);
    EXPECT_EQ(host.value, 5) << "deactivation stopped them";
    EXPECT_EQ(engine::RoutineScheduler::Get().RunningCount(), 0u);
}

TEST_F(RoutineTest, StartRoutineOnAnInactiveObjectLogsAndReturnsANullHandle) {
    host.gameObject().SetActive(false);
    auto handle = host.StartRoutine(host.Count());
    EXPECT_TRUE(handle.IsNull());
    EXPECT_TRUE(world.LogContains("inactive"));
}

TEST_F(RoutineTest, RoutinesResumeInTheOrderTheyWereStarted) {
    for (const char* name : {"x", "y", "z"}) {
        auto r = [](std::vector<std::string>& e, std::string n) -> Routine {
            for (int i = 0; i < 2; ++i) {
                co_await engine::NextFrame;
                e.push_back(n);
            }
        };
        host.StartRoutine(r(events, name));
    }
    world.Frame(2);
    EXPECT_EQ(events, (std::vector<std::string>{"x", "y", "z", "x", "y", "z"}));
}

TEST_F(RoutineTest, AMemberRoutineEndsWhenItsObjectDiesEvenWithAnotherHost) {
    Probe& rider = world.Create("Rider").AddComponent<Probe>();
    host.StartRoutine(rider.Count());
    world.Frame();
    EXPECT_EQ(rider.value, 2);
    engine::Object::DestroyImmediate(&rider.gameObject());
    world.Frame(3);  // under the sanitizer a resume here would be a use after free
    EXPECT_EQ(engine::RoutineScheduler::Get().RunningCount(), 0u);
}

TEST_F(RoutineTest, StopRoutineAndARoutineStoppingItself) {
    auto handle = host.StartRoutine(host.Count());
    world.Frame();
    host.StopRoutine(handle);
    int value = host.value;
    world.Frame(2);
    EXPECT_EQ(host.value, value);
    auto self = [this](std::vector<std::string>& e) -> Routine {
        e.push_back("before");
        host.StopAllRoutines();
        e.push_back("still runs to its wait");
        co_await engine::NextFrame;
        e.push_back("never");
    };
    host.StartRoutine(self(events));
    world.Frame(2);
    EXPECT_EQ(events, (std::vector<std::string>{"before", "still runs to its wait"}));
}

TEST_F(RoutineTest, AThrowingStepEndsOnlyThatRoutine) {
    auto bad = []() -> Routine {
        co_await engine::NextFrame;
        throw engine::Error("step failed");
    };
    host.StartRoutine(bad());
    host.StartRoutine(host.Count());
    world.Frame(3);
    EXPECT_TRUE(world.LogContains("step failed"));
    EXPECT_EQ(host.value, 4);
}

TEST_F(RoutineTest, StartRoutineByNameAndInvokeByName) {
    host.StartRoutine("Count");
    world.Frame();
    EXPECT_EQ(host.value, 2);
    host.StopRoutine("Count");
    host.Invoke("Poke", 0.0f);
    EXPECT_TRUE(host.IsInvoking("Poke"));
    EXPECT_TRUE(probe::Journal().empty() || probe::Journal().back() != "Host.Poke") << "never inside the call";
    world.Frame();
    EXPECT_EQ(probe::Journal().back(), "Host.Poke");
    EXPECT_FALSE(host.IsInvoking("Poke"));
}

namespace {
engine::Task<int> AddLater(int a, int b) {
    co_await engine::Delay(150);
    co_return a + b;
}
engine::Task<> Chain(std::vector<std::string>& e) {
    e.push_back("start");
    int sum = co_await AddLater(2, 3);
    e.push_back("sum " + std::to_string(sum));
    co_await engine::NextFrame;
    e.push_back("done");
}
}  // namespace

TEST_F(RoutineTest, TasksRunEagerlyAndResumeFromTheDispatcherStep) {
    engine::Task<> task = Chain(events);
    EXPECT_EQ(events, (std::vector<std::string>{"start"}));
    world.Frame();
    EXPECT_EQ(events.size(), 1u) << "0.1 s of real time is short of the delay";
    world.Frame();
    EXPECT_EQ(events.back(), "sum 5");
    world.Frame();
    EXPECT_EQ(events.back(), "done");
    EXPECT_TRUE(task.IsCompleted());
}
