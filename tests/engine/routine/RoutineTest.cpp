/*
 * Checks routines, tasks and timed calls by stepping a test world frame by frame and noting on
 * which frame each one resumes. A routine belongs to the Probe that starts it, runs at once up to
 * its first wait, and is then moved on by world.Frame(). The fixture uses frames of 0.1 s, while
 * the ClockTest cases use 1/60 s to look for rounding errors. The later tests cover what happens
 * when a routine's or task's object dies in the middle of a wait.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/routine/CancellationToken.h"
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
    // Declared first because host is created from it.
    engine::testing::World world{0.1f};
    Probe& host = world.Create("Host").AddComponent<Probe>();
    std::vector<std::string> events;
};

// A separate routine for the nested case in the table of wait kinds below.
Routine WaitSeconds(float s) {
    co_await engine::WaitForSeconds(s);
}
}  // namespace

TEST_F(RoutineTest, ARoutineRunsSynchronouslyToItsFirstWaitAndNeverResumesInsideStart) {
    // The event list comes in as a parameter because a coroutine keeps its parameters in its own
    // frame. Captures stay in the lambda object, which would then have to outlive each wait.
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
    // A timed wait ends on the first frame at or past its time: 0.25 s falls between frames 2 and
    // 3, so it resumes on 3. The nested wait of 0.15 s ends on frame 2 and its parent follows one
    // frame later, on 3. The two flag waits depend on the loop below, which sets the flag just
    // before frame 4.
    const Case cases[] = {
        {"seconds0",
         [](auto& e) -> Routine {
             co_await engine::WaitForSeconds(0.0f);
             e.push_back("seconds0");
         },
         1},
        {"seconds0.25",
         [](auto& e) -> Routine {
             co_await engine::WaitForSeconds(0.25f);
             e.push_back("seconds0.25");
         },
         3},
        {"realtime",
         [](auto& e) -> Routine {
             co_await engine::WaitForSecondsRealtime(0.15f);
             e.push_back("realtime");
         },
         2},
        {"next",
         [](auto& e) -> Routine {
             co_await engine::NextFrame;
             e.push_back("next");
         },
         1},
        {"null",
         [](auto& e) -> Routine {
             co_await nullptr;
             e.push_back("null");
         },
         1},
        {"until",
         [&flag](auto& e) -> Routine {
             co_await engine::WaitUntil([&flag] { return flag; });
             e.push_back("until");
         },
         4},
        {"while",
         [&flag](auto& e) -> Routine {
             co_await engine::WaitWhile([&flag] { return !flag; });
             e.push_back("while");
         },
         4},
        {"nested",
         [](auto& e) -> Routine {
             co_await WaitSeconds(0.15f);
             e.push_back("nested");
         },
         3},
        {"endOfFrame",
         [](auto& e) -> Routine {
             co_await engine::WaitForEndOfFrame();
             e.push_back("endOfFrame");
         },
         1},
        {"fixed",
         [](auto& e) -> Routine {
             co_await engine::WaitForFixedUpdate();
             e.push_back("fixed");
         },
         1},
    };
    std::map<std::string, int> resumed;
    // The table has to outlive the frames below, since the closures stored in it hold the captures
    // their coroutines use.
    for (auto& c : cases) host.StartRoutine(c.make(events));
    for (int frame = 1; frame <= 5; ++frame) {
        if (frame == 4) flag = true;  // set before frame 4 runs
        world.Frame();
        // The list keeps growing and is scanned in full after each frame. emplace does not replace
        // an existing entry, so the first frame an event was seen on is the one kept.
        for (auto& e : events) resumed.emplace(e, frame);
    }
    // A wait that did not resume reads as 0 here, which matches no row.
    for (auto& c : cases) EXPECT_EQ(resumed[c.name], c.resumeFrame) << c.name;
}

// No frame is run at all: the inner routine finishes as soon as it is called, so the outer one
// passes straight through the co_await inside StartRoutine.
TEST_F(RoutineTest, ANestedRoutineThatAlreadyEndedDoesNotSuspend) {
    auto empty = []() -> Routine { co_return; };
    auto outer = [&](std::vector<std::string>& e) -> Routine {
        co_await empty();
        e.push_back("after");
    };
    host.StartRoutine(outer(events));
    EXPECT_EQ(events, (std::vector<std::string>{"after"}));
}

// The wait object holds a duration and not a deadline, so each co_await counts its own 0.2 s, or
// two frames. Routine a starts at frame 0 and resumes at 2 and 4; b starts at frame 1 and resumes
// at 3 and 5.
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
    // Count raises value once when started and once per frame, so two frames give 3 and two more
    // give 5.
    host.StartRoutine(host.Count());
    world.Frame(2);
    EXPECT_EQ(host.value, 3);
    host.SetEnabled(false);
    world.Frame(2);
    EXPECT_EQ(host.value, 5) << "disabling only the host keeps its routines";
    host.gameObject().SetActive(false);
    // Switching the object back on must not revive the routines that were stopped.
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
        // This lambda is gone before its routine resumes. That works because it captures nothing,
        // and the name is passed by value into the coroutine's frame.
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
    // The routine runs on host but its body uses rider's members, so it must end with rider even
    // though host lives on.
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
        // Stopping takes effect at the next wait, as the code is still running at this point. The
        // second event is therefore recorded and the third is not.
        host.StopAllRoutines();
        e.push_back("still runs to its wait");
        co_await engine::NextFrame;
        e.push_back("never");
    };
    host.StartRoutine(self(events));
    world.Frame(2);
    EXPECT_EQ(events, (std::vector<std::string>{"before", "still runs to its wait"}));
}

// The exception leaves the routine during a frame step. It is logged, and the other routine still
// reaches 4: one from its start and three from the frames.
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
    // Even with a delay of 0 the call waits for the next frame, so it is still pending on the next
    // line.
    host.Invoke("Poke", 0.0f);
    EXPECT_TRUE(host.IsInvoking("Poke"));
    // The journal may hold older entries, so only its last one is compared. The test for empty
    // must come first, because back() needs at least one entry.
    EXPECT_TRUE(probe::Journal().empty() || probe::Journal().back() != "Host.Poke")
        << "never inside the call";
    world.Frame();
    EXPECT_EQ(probe::Journal().back(), "Host.Poke");
    EXPECT_FALSE(host.IsInvoking("Poke"));
}

namespace {
// The delay is in milliseconds, so at 0.1 s per frame it ends on the second frame.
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

// The awaiting task resumes in the same frame in which the inner one finishes, so the sum is there
// after frame 2. A routine awaiting a nested routine takes one frame more.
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

namespace {
// Frames of 1/60 s: each case must resume exactly seconds * 60 frames after it began, from
// whichever frame it began on.
struct FrameCase {
    float seconds;
    int frames;
};
// The float 0.2f is slightly above 0.2, so comparing it directly with a clock reading of 12/60
// would resume on frame 13. The other three values are exact in binary.
constexpr FrameCase SIXTIETH_CASES[] = {{0.2f, 12}, {0.5f, 30}, {1.0f, 60}, {2.0f, 120}};
constexpr int START_FRAMES = 120;
}  // namespace

TEST(ClockTest, TimedWaitsResumeOnTheExactFrameFromEveryStartFrame) {
    engine::testing::World world;  // 1/60 s frames
    Probe& host = world.Create("Host").AddComponent<Probe>();
    struct Started {
        int startFrame;
        int expected;
        // Stays -1 if the wait does not end. The difference from startFrame is then negative and
        // counts as wrong.
        int resumed = -1;
    };
    // Each routine keeps a raw pointer to its record, so the records are allocated one by one;
    // growing a vector of plain structs would move them.
    std::vector<std::unique_ptr<Started>> started;
    auto wait = [](float seconds, Started* record) -> Routine {
        co_await engine::WaitForSeconds(seconds);
        record->resumed = Time::frameCount;
    };
    // The last waits begin at frame 119 and the longest takes 120 frames, ending at 239. The 130
    // extra frames leave room for that.
    for (int frame = 0; frame < START_FRAMES + 130; ++frame) {
        if (frame < START_FRAMES) {
            for (const FrameCase& c : SIXTIETH_CASES) {
                started.push_back(std::make_unique<Started>(Started{Time::frameCount, c.frames}));
                host.StartRoutine(wait(c.seconds, started.back().get()));
            }
        }
        world.Frame();
    }
    int wrong = 0;
    for (auto& s : started) {
        if (s->resumed - s->startFrame != s->expected) ++wrong;
    }
    // Index 2 is the third case started at frame 0, the wait of 60 frames.
    EXPECT_EQ(wrong, 0) << "of " << started.size() << " waits, e.g. a " << started[2]->expected
                        << "-frame wait from frame 0 took " << started[2]->resumed - started[2]->startFrame;
}

// The same table applied to Destroy with a delay. The frame is found by checking the references
// after each step.
TEST(ClockTest, DelayedDestroysRunOnTheExactFrameFromEveryStartFrame) {
    engine::testing::World world;
    struct Pending {
        // Reads as empty once the object is destroyed, which is how the loop below notices.
        engine::Ref<GameObject> object;
        int startFrame;
        int expected;
        int destroyed = -1;
    };
    std::vector<Pending> pending;
    for (int frame = 0; frame < START_FRAMES + 130; ++frame) {
        if (frame < START_FRAMES) {
            for (const FrameCase& c : SIXTIETH_CASES) {
                GameObject& object = world.Create("Doomed");
                engine::Object::Destroy(&object, c.seconds);
                pending.push_back({engine::Ref<GameObject>(&object), Time::frameCount, c.frames});
            }
        }
        world.Frame();
        for (auto& p : pending) {
            // Records only the first frame on which the object is gone.
            if (p.destroyed < 0 && !p.object) p.destroyed = Time::frameCount;
        }
    }
    int wrong = 0;
    for (auto& p : pending) {
        if (p.destroyed - p.startFrame != p.expected) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "of " << pending.size() << " delayed destroys";
}

// Runs 3600 frames of 1/60 s, one minute. Adding up float steps would drift by then, so the double
// clocks must agree within 1e-9 and the float reading must be exactly 60.
TEST(ClockTest, GameAndRealTimeStayExactOverLongRuns) {
    engine::testing::World world;
    world.Frame(60 * 60);
    EXPECT_NEAR(Time::timeAsDouble, 60.0, 1e-9);
    EXPECT_NEAR(Time::unscaledTimeAsDouble, 60.0, 1e-9);
    EXPECT_NEAR(Time::realtimeSinceStartupAsDouble, 60.0, 1e-9);
    EXPECT_EQ(Time::time, 60.0f) << "the float reading is the double clock rounded, not a float sum";
}

TEST_F(RoutineTest, ANestedRoutineResumesItsParentOneFrameAfterItEndsPerLevel) {
    // Frames are 0.1 s. The innermost ends at frame 2; each level above resumes a frame later.
    std::map<std::string, int> at;
    // These lambdas capture by reference and are used again after each wait, so they must stay
    // alive until the last frame has run.
    auto inner = [&at]() -> Routine {
        co_await engine::WaitForSeconds(0.2f);
        at["inner"] = Time::frameCount;
    };
    auto middle = [&]() -> Routine {
        co_await inner();
        at["middle"] = Time::frameCount;
    };
    auto outer = [&]() -> Routine {
        co_await middle();
        at["outer"] = Time::frameCount;
    };
    host.StartRoutine(outer());
    world.Frame(6);
    EXPECT_EQ(at["inner"], 2);
    EXPECT_EQ(at["middle"], 3);
    EXPECT_EQ(at["outer"], 4);
}

namespace {
struct Owner : engine::Behaviour {
    engine::Task<int> Slow() {
        // Five frames long, which leaves time to destroy the owner while the task is still
        // waiting.
        co_await engine::Delay(500);
        co_return 42;
    }
};
// Takes the task by value; the copy refers to the same running work, so several awaiters can share
// one task.
engine::Task<> AwaitOwned(engine::Task<int> inner, std::string& outcome) {
    try {
        int value = co_await inner;
        outcome = "value " + std::to_string(value);
    } catch (const engine::OperationCanceledError&) {
        outcome = "canceled";
    }
}
// Has no handler, so a cancellation passes through it into its own result.
engine::Task<int> PassOn(engine::Task<int> inner) {
    co_return co_await inner;
}
}  // namespace

// One task has two awaiters, one that catches the cancellation and one that does not. The first
// completes normally and the second is canceled itself, but not faulted.
TEST_F(RoutineTest, ATaskEndedByItsOwnersDeathReportsCancellationToItsAwaiter) {
    Owner& owner = world.Create("Owner").AddComponent<Owner>();
    engine::Task<int> slow = owner.Slow();
    std::string outcome;
    engine::Task<> caught = AwaitOwned(slow, outcome);
    engine::Task<int> passed = PassOn(slow);
    world.Frame();
    engine::Object::DestroyImmediate(&owner.gameObject());
    // Only four frames, 0.4 s, have passed in all, so the 0.5 s delay cannot be what completed the
    // task.
    world.Frame(3);
    EXPECT_TRUE(slow.IsCompleted());
    EXPECT_TRUE(slow.IsCanceled());
    EXPECT_THROW(slow.GetResult(), engine::OperationCanceledError) << "never a default-made success";
    EXPECT_EQ(outcome, "canceled");
    EXPECT_TRUE(caught.IsCompleted());
    EXPECT_FALSE(caught.IsCanceled());
    EXPECT_TRUE(passed.IsCompleted());
    EXPECT_TRUE(passed.IsCanceled()) << "an uncaught cancellation cancels the awaiting task too";
    EXPECT_FALSE(passed.IsFaulted());
}

// A wait whose predicate holds shared state is named before it is awaited (a closure made inside
// the co_await expression is miscompiled by GCC 12; tests/lint checks the sources for it): awaiting
// it keeps the captures alive until the wait ends and releases them once.
TEST_F(RoutineTest, ANamedWaitKeepsItsCapturesUntilItEndsAndReleasesThemOnce) {
    auto flag = std::make_shared<bool>(false);
    auto routine = [](std::shared_ptr<bool> f) -> Routine {
        {
            // The block ends the first wait object before the second is made, so its captured copy
            // of the pointer is released there.
            const engine::WaitUntil set([f] { return *f; });
            co_await set;
        }
        const engine::WaitWhile unset([f] { return !*f; });
        co_await unset;
    };
    host.StartRoutine(routine(flag));
    world.Frame(2);
    // One count is the test's own pointer, one is the routine's parameter, and at least one is
    // held by the predicate.
    EXPECT_GE(flag.use_count(), 3) << "the routine's copy and the waiting predicate";
    *flag = true;
    world.Frame(3);
    // A capture that leaked would leave the count above 1, and one released twice would take it
    // below.
    EXPECT_EQ(flag.use_count(), 1);
}
