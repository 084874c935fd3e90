/*
 * Feeds Gestures made-up frames, each with a finger state, a position and the seconds passed, and
 * checks what its listeners receive. The fixture records swipes and updates in two vectors.
 * Gestures is used through static members, so its state is shared by the whole process and is
 * reset before and after each test.
 */
#include <vector>

#include <gtest/gtest.h>

#include "libs/gestures/Gestures.h"

namespace {

using libs::gestures::Finger;
using libs::gestures::Gestures;

struct GesturesTest : ::testing::Test {
    std::vector<Finger> swipes;
    std::vector<Finger> updates;
    GesturesTest() {
        Gestures::Reset();
        Gestures::AddFingerSwipe([this](const Finger& f) { swipes.push_back(f); });
        Gestures::AddFingerUpdate([this](const Finger& f) { updates.push_back(f); });
    }
    // The listeners capture this fixture, so they must not outlive its vectors.
    ~GesturesTest() override { Gestures::Reset(); }
};

TEST_F(GesturesTest, AFastLongStrokeIsOneSwipeWithItsStartAndLiftPoints) {
    Gestures::Process(true, {100, 100}, 0.02f);
    Gestures::Process(true, {130, 160}, 0.02f);
    Gestures::Process(true, {150, 200}, 0.02f);
    Gestures::Process(false, {160, 220}, 0.02f);
    // The frame before ended the stroke; a second frame with the finger up must not report the
    // swipe again.
    Gestures::Process(false, {160, 220}, 0.02f);
    ASSERT_EQ(swipes.size(), 1u);
    EXPECT_EQ(swipes[0].startScreenPosition, engine::Vector2(100, 100));
    EXPECT_EQ(swipes[0].lastScreenPosition, engine::Vector2(160, 220));
    // One update per frame down, each with the movement since the frame before.
    ASSERT_EQ(updates.size(), 3u);
    EXPECT_EQ(updates[0].ScreenDelta(), engine::Vector2(0, 0));
    EXPECT_EQ(updates[1].ScreenDelta(), engine::Vector2(30, 60));
    EXPECT_EQ(updates[2].ScreenDelta(), engine::Vector2(20, 40));
}

TEST_F(GesturesTest, ShortOrSlowStrokesAreNoSwipeAndTheSettingsDecide) {
    struct Case {
        float distance, seconds, threshold, maxTime;
        bool swipe;
    };
    // The same 60 px in 0.8 s is no swipe with a limit of 0.5 s but is one with 1.0 s, and 40 px
    // counts once the threshold drops from 50 to 30.
    const Case cases[] = {{40, 0.1f, 50, 0.5f, false},
                          {60, 0.1f, 50, 0.5f, true},
                          {60, 0.8f, 50, 0.5f, false},
                          {60, 0.8f, 50, 1.0f, true},
                          {40, 0.1f, 30, 0.5f, true}};
    for (const Case& c : cases) {
        swipes.clear();
        Gestures::swipeThreshold = c.threshold;
        Gestures::swipeMaxTime = c.maxTime;
        // The down and lift frames take no time, so the stroke lasts exactly c.seconds.
        Gestures::Process(true, {0, 0}, 0.0f);
        Gestures::Process(true, {c.distance, 0}, c.seconds);
        Gestures::Process(false, {c.distance, 0}, 0.0f);
        EXPECT_EQ(swipes.size(), c.swipe ? 1u : 0u) << c.distance << " px in " << c.seconds << " s";
    }
    // These settings are static as well, so they are put back for the tests that follow.
    Gestures::swipeThreshold = 50.0f;
    Gestures::swipeMaxTime = 0.5f;
}

TEST_F(GesturesTest, ARemovedListenerIsNotCalled) {
    int calls = 0;
    const int id = Gestures::AddFingerUpdate([&](const Finger&) { ++calls; });
    Gestures::Process(true, {0, 0}, 0.02f);
    Gestures::RemoveFingerUpdate(id);
    Gestures::Process(true, {5, 0}, 0.02f);
    EXPECT_EQ(calls, 1);
    // The fixture's own listener saw both frames, so removing one id leaves the others in place.
    EXPECT_EQ(updates.size(), 2u);
}

}  // namespace
