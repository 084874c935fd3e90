/*
 * Checks tap timing and trigger contact, mostly through the fixture's simulated pointer and
 * physics frames. A tap depends on the time between press and release, so the tests control how
 * many frames lie between the two; one test calls the pointer handlers itself to get exact frame
 * counts. The contact test moves a trigger across overlapping containers and reads a shared log,
 * in which each side writes its enter, stay and exit events.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "TouchKitFixture.h"
#include "app/YolBase/GameUtils/Scripts/Basic/Container.h"
#include "app/YolBase/GameUtils/Scripts/Basic/Tappable.h"
#include "app/YolBase/GameUtils/Scripts/Basic/Trigger.h"
#include "engine/input/PointerEventData.h"

using YolBase::GameUtils::Scripts::Tappable;
using YolBase::GameUtils::Scripts::Basic::Container;
using YolBase::GameUtils::Scripts::Basic::Trigger;

namespace {
struct TappableTriggerTest : TouchKitFixture {};

// One row of the tap table: the seconds to hold, the value given to IsTappable, and the number of
// taps expected.
struct TapCase {
    float held;
    bool tappable;
    int taps;
};
}  // namespace

TEST_F(TappableTriggerTest, ATapIsAPressReleasedWithinAFifthOfASecond) {
    // A hold of 0.15 s counts and one of 0.2 s does not. The last row is short enough at 0.05 s
    // but has tapping switched off, so it gives none.
    const TapCase cases[] = {{0.15f, true, 1}, {0.2f, true, 0}, {0.5f, true, 0}, {0.05f, false, 0}};
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.held);
        auto& tappable = Box("Button", {0, 0}).AddComponent<Tappable>();
        tappable.IsTappable(c.tappable);
        int taps = 0;
        tappable.onTap.AddListener([&] { ++taps; });
        world.Frame();
        Press({0, 0});
        // Press has already run a frame, so the clock is read after it. The loop below stops 1e-4
        // s early so that rounding in the summed frame times does not add a frame.
        const float pressed = engine::Time::time;
        // Sliding off the object before the release still counts: the position is not looked at.
        engine::Input::PointerMove(Screen({3, 0}));
        while (engine::Time::time - pressed < c.held - 1e-4f) world.Frame();
        Release({3, 0});
        EXPECT_EQ(taps, c.taps);
        // Each case puts its button at the origin, so the old one has to be gone before the next
        // press there. The frame gives the removal time to take effect.
        engine::Object::Destroy(&tappable.gameObject());
        world.Frame();
    }
}

TEST(TappableTiming, TheFifthOfASecondHoldsAtSixtyFramesASecondFromEveryStartFrame) {
    // 1/60 s frames: 9 frames is 0.15 s (a tap), 12 frames exactly 0.2 s (none), for presses on
    // 60 different frames (one tappable each). The handlers are called between frames, where
    // the event system would call them.
    engine::testing::World world;
    for (const int held : {9, 12}) {
        std::vector<Tappable*> tappables;
        // One counter per tappable, sized up front because the listeners hold a reference to the
        // vector. The tappables are destroyed at the end of the same pass, before the vector goes.
        std::vector<int> taps(60, 0);
        for (int i = 0; i < 60; ++i) {
            tappables.push_back(&world.Create("Button").AddComponent<Tappable>());
            tappables.back()->onTap.AddListener([&taps, i] { ++taps[size_t(i)]; });
        }
        engine::PointerEventData data;
        // Tappable i is pressed on frame 3i and released on frame 3i + held. For held 12 the last
        // one, i = 59, goes down on 177 and up on 189, inside the 192 frames. Spreading the
        // presses makes the time subtraction start from 60 different clock values, where rounding
        // could tip the limit.
        for (int frame = 0; frame < 3 * 60 + held; ++frame) {
            if (frame % 3 == 0 && frame / 3 < 60) tappables[size_t(frame / 3)]->OnPointerDown(data);
            if (frame >= held && (frame - held) % 3 == 0 && (frame - held) / 3 < 60) {
                tappables[size_t((frame - held) / 3)]->OnPointerUp(data);
            }
            world.Frame();
        }
        const int expected = held == 9 ? 1 : 0;
        // Counting the tappables that match, rather than adding up taps, keeps a double tap on one
        // from hiding a miss on another.
        EXPECT_EQ(std::count(taps.begin(), taps.end(), expected), 60) << "presses held " << held << " frames";
        for (Tappable* t : tappables) engine::Object::DestroyImmediate(&t->gameObject());
    }
}

TEST_F(TappableTriggerTest, TwoQuickTapsAreTwoTaps) {
    auto& tappable = Box("Button", {0, 0}).AddComponent<Tappable>();
    int taps = 0;
    tappable.onTap.AddListener([&] { ++taps; });
    world.Frame();
    for (int i = 0; i < 2; ++i) {
        Press({0, 0});
        Release({0, 0});
        world.Frame(3);
    }
    EXPECT_EQ(taps, 2);
}

TEST_F(TappableTriggerTest, ATriggerFollowsEachMatchingContainerFromEnterToExit) {
    auto& trigger = Box("Sponge", {-5, 0}).AddComponent<Trigger>();
    trigger.tagToCompare = "Dish";
    std::string log;
    trigger.TriggerEnterEvent.AddListener([&] { log += "T+ "; });
    trigger.TriggerStayEvent.AddListener([&] { log += "T= "; });
    trigger.TriggerExitEvent.AddListener([&] { log += "T- "; });
    auto addContainer = [&](const char* name, engine::Vector2 at, const char* tag) -> Container& {
        auto& c = Box(name, at).AddComponent<Container>();
        c.tagToCompare = tag;
        c.OnHoverEnterEvent.AddListener([&log, name] { log += std::string(name) + "+ "; });
        c.OnHoverStayEvent.AddListener([&log, name] { log += std::string(name) + "= "; });
        c.OnHoverExitEvent.AddListener([&log, name] { log += std::string(name) + "- "; });
        return c;
    };
    addContainer("a", {0, 0}, "Dish");
    addContainer("b", {0.5f, 0}, "Dish");
    // This box overlaps the trigger's next position too, and its tag differs only in case. Its
    // absence from the log therefore comes from a case-sensitive tag comparison, not from
    // distance.
    addContainer("x", {0, 0.3f}, "dish");
    world.Frame();
    EXPECT_EQ(log, "");

    trigger.transform().SetPosition({0.3f, 0, 0});
    world.Frame();
    // Both matching containers enter independently; the one with another tag never shows up.
    EXPECT_NE(log.find("T+ a+ "), std::string::npos);
    // Each container is searched for separately because the order between a and b is left open.
    // Within a pair, the trigger's event comes before the container's.
    EXPECT_NE(log.find("T+ b+ "), std::string::npos);
    EXPECT_EQ(log.find("x"), std::string::npos);
    log.clear();
    world.Frame();
    EXPECT_NE(log.find("T= a= "), std::string::npos);
    EXPECT_NE(log.find("T= b= "), std::string::npos);
    log.clear();

    // The unit-wide trigger now spans 0.7 to 1.7 in x. Box a ends at 0.5 and b at 1.0, so only a
    // is left, and the exact log also fixes stay events before exit events.
    trigger.transform().SetPosition({1.2f, 0, 0});  // off a, still on b
    world.Frame();
    EXPECT_EQ(log, "T= b= T- a- ");
    log.clear();
    trigger.transform().SetPosition({5, 0, 0});
    world.Frame();
    EXPECT_EQ(log, "T- b- ");
    EXPECT_EQ(trigger.touchingCount(), 0);
}
