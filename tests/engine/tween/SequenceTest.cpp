/*
 * Builds tween sequences, advances a test world by whole frames and checks what has happened by
 * then. With 60 frames to the second, timeline time multiplied by 60 gives the frame: 0.5 s is
 * frame 30. Timing is observed either through callbacks that note the current frame or through the
 * position of the tweened object. Frame counts add up within a test, so each world.Frame call
 * continues from the previous one.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenControl.h"

using engine::Time;
using engine::Transform;
using namespace engine::tween;

namespace {
// The world must stay declared before t, whose initializer creates its object in that world.
struct SequenceTest : ::testing::Test {
    engine::testing::World world;  // 1/60 s per frame
    Transform& t = world.Create("Object").transform();
    std::map<std::string, std::vector<int>> frames;  // event -> frames it happened on
    // The callback holds the fixture pointer and its own copy of the label. Each firing appends a
    // frame number, so a repeated or missing call shows up as a different list.
    TweenCallback Mark(const std::string& what) {
        return [this, what] { frames[what].push_back(Time::frameCount); };
    }
};
}  // namespace

TEST_F(SequenceTest, CallbacksIntervalsAndNestedTweensLandOnTheirFrames) {
    // One pass lasts 0.75 s: A at 0, B at 0.5, the move from 0.5 to 0.75, then D. C is placed at
    // an absolute 0.1 s and does not shift what is appended later. Two passes end on frame 90, and
    // C repeats at 0.75 + 0.1 = 0.85 s, frame 51.
    NewSequence()
        .AppendCallback(Mark("A"))
        .AppendInterval(0.5f)
        .AppendCallback(Mark("B"))
        .Append(MoveX(t, 1.0f, 0.25f)
                    .SetEase(Ease::Linear)
                    .OnStart(Mark("move start"))
                    .OnComplete(Mark("move end")))
        .InsertCallback(0.1f, Mark("C"))
        .AppendCallback(Mark("D"))
        .SetLoops(2)
        .OnStepComplete(Mark("loop"))
        .OnComplete(Mark("done"));
    // Ten frames more than the sequence needs, so an extra firing after the end would be recorded.
    world.Frame(100);
    // A sequence built before frame 1 has run 1/60 s when frame 1's tween phase sees it; the
    // second pass starts at 0.75 s, on the frame the first one ends.
    EXPECT_EQ(frames["A"], (std::vector<int>{1, 45}));
    EXPECT_EQ(frames["C"], (std::vector<int>{6, 51}));
    EXPECT_EQ(frames["B"], (std::vector<int>{30, 75}));
    EXPECT_EQ(frames["move start"], (std::vector<int>{30})) << "OnStart once per tween";
    EXPECT_EQ(frames["move end"], (std::vector<int>{45, 90})) << "nested callbacks fire on every pass";
    EXPECT_EQ(frames["D"], (std::vector<int>{45, 90}));
    EXPECT_EQ(frames["loop"], (std::vector<int>{45, 90}));
    EXPECT_EQ(frames["done"], (std::vector<int>{90}));
    EXPECT_EQ(t.position().x, 1.0f);
}

TEST_F(SequenceTest, JoinInsertAndPrependPlaceTweensOnTheTimeline) {
    Transform& other = world.Create("Other").transform();
    Sequence s = NewSequence();
    s.Append(MoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear))
        .Join(MoveY(t, 1.0f, 0.5f).SetEase(Ease::Linear))
        .PrependInterval(0.25f)
        .Insert(0.0f, MoveX(other, 1.0f, 0.25f).SetEase(Ease::Linear))
        .Append(MoveZ(t, 1.0f, 0.5f).SetDelay(0.25f).SetEase(Ease::Linear));
    // Join starts MoveY together with MoveX, and PrependInterval moves both to 0.25. Insert then
    // uses the shifted timeline, so the other object moves from 0 to 0.25. MoveZ is appended at
    // 0.75 and, after its delay, runs from 1.0 to 1.5.
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f) << "0.25 interval + 0.5 + 0.25 nested delay + 0.5";
    world.Frame(30);
    // Frame 30 is 0.5 s, which is 0.25 s into moves of 0.5 s, hence halfway.
    EXPECT_NEAR(t.position().x, 0.5f, 1e-3f);
    EXPECT_NEAR(t.position().y, 0.5f, 1e-3f);
    EXPECT_EQ(other.position().x, 1.0f);
    world.Frame(15);
    EXPECT_EQ(t.position().z, 0.0f) << "still in the nested delay";
    world.Frame(30);
    // Frame 75 is 1.25 s, halfway through MoveZ's active part.
    EXPECT_NEAR(t.position().z, 0.5f, 1e-3f);
}

TEST_F(SequenceTest, AnEndlessHopReturnsToItsStartEveryLoop) {
    // Up one unit, down one unit, forever: relative moves read their start when first reached,
    // and each loop starts them afresh.
    int hops = 0;
    Sequence hop = NewSequence()
                       .AppendCallback([&] { ++hops; })
                       .Append(LocalMoveY(t, 1.0f, 0.5f).SetRelative().SetEase(Ease::OutQuart))
                       .Append(LocalMoveY(t, -1.0f, 0.5f).SetRelative().SetEase(Ease::InQuart))
                       .SetLoops(-1);
    world.Frame(30);
    EXPECT_EQ(t.localPosition().y, 1.0f);
    world.Frame(60 * 2);
    // Frame 150 is 2.5 s. With loops of one second that is the middle of the third, so the
    // callback has run at 0, 1 and 2 s.
    EXPECT_EQ(hops, 3);
    EXPECT_EQ(t.localPosition().y, 1.0f) << "the top of the third hop";
    world.Frame(30);
    EXPECT_NEAR(t.localPosition().y, 0.0f, 1e-4f) << "back down as the fourth hop begins";
    EXPECT_EQ(hops, 4);
    EXPECT_TRUE(hop.IsPlaying());
    // Kill neither rewinds nor completes the motion; the object stays where it was.
    hop.Kill();
    const float y = t.localPosition().y;
    world.Frame(10);
    EXPECT_EQ(t.localPosition().y, y);
}

TEST_F(SequenceTest, AYoyoSequenceRunsBackOnOddPasses) {
    NewSequence().Append(MoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear)).SetLoops(2, LoopType::Yoyo);
    // Frame 45 is 0.75 s: the forward pass ended at 0.5 s and the backward one is half done.
    world.Frame(45);
    EXPECT_NEAR(t.position().x, 0.5f, 1e-3f);
    // One frame past the end at 1 s, where x must be exactly back at its start.
    world.Frame(16);
    EXPECT_EQ(t.position().x, 0.0f);
}

TEST_F(SequenceTest, APausedSequenceWaitsAndKillingItKillsWhatItHolds) {
    // This handle still refers to the tween after it is nested, which lets the test watch it
    // through the sequence's life.
    Tween inner = MoveX(t, 1.0f, 0.5f);
    Sequence s = NewSequence().Append(inner).Pause();
    world.Frame(10);
    EXPECT_EQ(t.position().x, 0.0f);
    EXPECT_TRUE(inner.IsActive());
    EXPECT_EQ(Kill(t), 0) << "a nested tween is not a top-level tween of its target";
    s.Play();
    world.Frame(10);
    EXPECT_GT(t.position().x, 0.0f);
    s.Kill();
    EXPECT_FALSE(inner.IsActive());
    EXPECT_EQ(ActiveTweenCount(), 0);
}

TEST_F(SequenceTest, AddingToAStartedSequenceOrAStartedTweenIsRefused) {
    Tween started = MoveX(t, 1.0f, 1.0f);
    Sequence s = NewSequence().AppendInterval(1.0f);
    // This single frame starts both the sequence and the standalone tween, setting up the two
    // refusals below. They are reported in the log, not by an exception.
    world.Frame();
    s.Append(MoveY(t, 1.0f, 1.0f));
    EXPECT_TRUE(world.LogContains("a sequence cannot change once it has started"));
    Sequence fresh = NewSequence().Append(started);
    EXPECT_TRUE(world.LogContains("the tween has already started"));
    // The refused tween must add no time to the timeline.
    EXPECT_FLOAT_EQ(fresh.Duration(), 0.0f);
    EXPECT_TRUE(started.IsActive()) << "a refused tween keeps running on its own";
}
