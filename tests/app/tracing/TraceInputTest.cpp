/*
 * Drives the input component with simulated pointer presses, moves and releases, and checks the
 * events, brush position and progress that result. A typical test adds strokes, builds the painter
 * and input, runs one frame so that the brush reaches the first stroke, and then drags. Events are
 * recorded as a kind and a stroke index, so both their order and their stroke are checked. Other
 * tests cover backward tracing and the mover that carries the brush between strokes.
 */
#include "tests/app/tracing/TracingFixture.h"

namespace tracing_test {
namespace {

// The second stroke continues the first, so one drag covers both and just one start is raised. The
// last move goes to y = 2.5, past the end at 2, and the brush must stop at the end.
TEST_F(TracingWorld, AFullTraceRaisesStartFinishesAndCompletionOnce) {
    AddStroke({-2, 0, 0}, {0, 0, 0});
    AddStroke({0, 0, 0}, {0, 2, 0}, true);
    MakePainterAndInput();
    world.Frame();
    EXPECT_EQ(BrushAt(), Vector3(-2, 0, 0));

    float lastProgress = -1;
    input->OnProgress.AddListener([&](float p) { lastProgress = p; });
    Drag({{-2, 0}, {-1, 0}, {0, 0.05f}, {0, 1}, {0, 2.5f}});
    EXPECT_EQ(events, (std::vector<std::string>{"start:0", "finish:0", "finish:1", "all:1"}))
        << "one press yields touch and mouse together, yet one start; no cancel once finished";
    EXPECT_TRUE(input->Finished());
    EXPECT_EQ(BrushAt(), Vector3(0, 2, 0));
    EXPECT_FLOAT_EQ(lastProgress, 1.0f);
}

TEST_F(TracingWorld, ABrokenTraceEndsTheDragAtAStrokeThatDoesNotContinue) {
    AddStroke({-2, 0, 0}, {0, 0, 0});
    AddStroke({1, 1, 0}, {1, 3, 0});
    MakePainterAndInput();
    world.Frame();

    // A press outside the brush starts nothing, but its release still cancels.
    Drag({{3, 3}, {3, 4}});
    EXPECT_EQ(events, (std::vector<std::string>{"cancel:0"}));
    events.clear();

    // Passing the end at x = 0 finishes stroke 0 and makes stroke 1 current. As that one starts
    // afresh the drag ends there, so the cancel carries index 1. The later move and the release
    // add nothing.
    Drag({{-2, 0}, {-1, 0}, {0.2f, 0}, {0.5f, 0.5f}});
    EXPECT_EQ(events, (std::vector<std::string>{"start:0", "finish:0", "cancel:1"}));
    EXPECT_EQ(BrushAt(), Vector3(1, 1, 0)) << "without a mover the brush jumps to the next stroke";
    EXPECT_FALSE(input->DragStarted());
    events.clear();

    // A new press at the brush's new place is what allows stroke 1 to start.
    Drag({{1, 1}, {1, 2}, {1, 3.5f}});
    EXPECT_EQ(events, (std::vector<std::string>{"start:1", "finish:1", "all:1"}));
}

TEST_F(TracingWorld, ForwardTracingNeverMovesBackAndABreakRangeEndsTheDrag) {
    AddStroke({-2, 0, 0}, {2, 0, 0});
    MakePainterAndInput();
    world.Frame();
    Press({-2, 0});
    // The pointer is 0.3 units off the line; its projection is (0, 0), halfway along the 4-unit
    // stroke, hence the progress of 0.5.
    MoveTo({0, 0.3f});
    EXPECT_NEAR(BrushAt().x, 0.0f, 1e-4f) << "the brush slides to the projection on the segment";
    EXPECT_NEAR(BrushAt().y, 0.0f, 1e-4f);
    MoveTo({-1, 0});
    EXPECT_NEAR(BrushAt().x, 0.0f, 1e-4f) << "a target behind is refused";
    EXPECT_NEAR(input->GetProgress(), 0.5f, 1e-4f);

    // With a range of 0, the 0.1 units between pointer and stroke are enough to break the drag.
    // The break itself raises no cancel after it; that comes with the release.
    input->BreakRange = 0.0f;
    MoveTo({0.5f, 0.1f});
    EXPECT_EQ(events.back(), "break");
    EXPECT_FALSE(input->DragStarted());
    Release({0.5f, 0.1f});
    EXPECT_EQ(events.back(), "cancel:0");
}

TEST_F(TracingWorld, OneDragStepWalksAtMost256Points) {
    // 300 continuing strokes of 0.02 units each; a target far ahead walks 256 of them per step.
    for (int i = 0; i < 300; ++i)
        AddStroke({-3.0f + 0.02f * float(i), 0, 0}, {-3.0f + 0.02f * float(i + 1), 0, 0}, i > 0);
    MakePainterAndInput();
    world.Frame();
    Press({-3, 0});
    MoveTo({4, 0});
    // The walk stops after 256 strokes although the target lies beyond the end: -3 + 0.02 * 256 =
    // 2.12. The next move handles the remaining 44.
    EXPECT_EQ(input->GeometryIndex(), TraceCurve::TraceInput::MaxIterationsCount);
    EXPECT_NEAR(BrushAt().x, -3.0f + 0.02f * 256, 1e-3f);
    MoveTo({4.01f, 0});
    EXPECT_TRUE(input->Finished());
    EXPECT_EQ(events.back(), "all:299");
}

TEST_F(TracingWorld, BackwardTracingLeavesStrokesFromTheEnd) {
    AddStroke({-2, 0, 0}, {0, 0, 0});
    AddStroke({0, 0, 0}, {0, 2, 0}, true);
    MakePainterAndInput();
    world.Frame();
    // Jumps to the last point of the last stroke, which counts as finished while tracing forward.
    input->SetProgress(1, 1);
    EXPECT_TRUE(input->Finished());
    // Puts the brush at (0, 2), where the backward drag has to press it.
    input->SetBrushPosition();
    input->MoveDirection = TraceCurve::TraceInput::Move::Backward;
    // The new direction is noticed during a frame, so one must run before the flag is checked.
    world.Frame();
    EXPECT_FALSE(input->Finished()) << "a change of direction clears the finished flag";
    // Overshoots are needed in this direction too: y = -0.05 passes the start of stroke 1 and x =
    // -2.5 that of stroke 0.
    Drag({{0, 2}, {0, 1}, {0, -0.05f}, {-1, 0}, {-2.5f, 0}});
    // Leaving the continuing stroke 1 keeps the drag; leaving stroke 0 (which starts afresh)
    // cancels it before the shape counts as done backward.
    EXPECT_EQ(events, (std::vector<std::string>{"start:1", "finish:1", "cancel:0", "finish:0", "all:0"}));
    EXPECT_EQ(BrushAt(), Vector3(-2, 0, 0));
    EXPECT_EQ(input->GeometryIndex(), 0);
    EXPECT_EQ(input->PointIndex(), 0);
}

TEST_F(TracingWorld, ADotCompletesOnItsPressAndZeroLengthLinesCannotBeDragged) {
    AddStroke<TraceCurve::Dot>({0, 0, 0}, {0, 0, 0});
    AddStroke({1, 0, 0}, {1, 0, 0});
    MakePainterAndInput();
    world.Frame();
    // A dot has no length to drag over, so the press alone starts and finishes it. The drag then
    // ends at once, with stroke 1 already current.
    Press({0, 0});
    EXPECT_EQ(events, (std::vector<std::string>{"start:0", "finish:0", "cancel:1"}))
        << "the release that ends a dot press cancels with the next stroke";
    // The pointer must go up before the next press, and clearing afterwards keeps this release out
    // of the next comparison.
    Release({0, 0});
    events.clear();
    // Equal ends give no direction to advance in, so the point index stays 0 and no finish is
    // raised.
    Drag({{1, 0}, {1.5f, 0}, {3, 0}});
    EXPECT_EQ(events, (std::vector<std::string>{"start:1", "cancel:1"}));
    EXPECT_EQ(input->PointIndex(), 0);
}

TEST_F(TracingWorld, TheMoverCarriesTheBrushBetweenStrokesWhileInputWaits) {
    AddStroke({-3, 0, 0}, {-1, 0, 0});
    AddStroke({2, 0, 0}, {2, 2, 0});
    MakePainterAndInput();
    GameObject& moverHost = world.Create("Mover");
    auto& mover = moverHost.AddComponent<TraceCurve::TraceBrushMover>();
    // Speed is not units per second: 3 units at 2 per second would take 1.5 s, yet the carry is
    // over within the 0.55 s simulated below.
    mover.Speed = 2.0f;
    input->BrushMover = &mover;
    world.Frame();
    Press({-3, 0});
    MoveTo({-0.5f, 0});
    EXPECT_TRUE(mover.IsBusy());
    EXPECT_EQ(input->FingerId(), -1) << "the pressed finger is no longer tracked";
    // The painter's state is checked after a further frame, once the carry is under way.
    world.Frame();
    EXPECT_FALSE(painter->CanDraw()) << "nothing is drawn while the brush is carried";
    world.Seconds(0.45f);
    EXPECT_TRUE(mover.IsBusy()) << "a carry of 3 units at speed 2 lasts 0.5 s";
    world.Seconds(0.1f);
    EXPECT_FALSE(mover.IsBusy());
    EXPECT_EQ(BrushAt(), Vector3(2, 0, 0));
    EXPECT_TRUE(painter->CanDraw());
    // The finger was dropped when the carry began, so its release raises no cancel.
    Release({-0.5f, 0});
    EXPECT_EQ(events, (std::vector<std::string>{"start:0", "finish:0"}));
}

TEST_F(TracingWorld, AMoverRefusesANonPositiveSpeedAndEqualEndsWithoutNaN) {
    GameObject& brushObject = world.Create("Brush");
    GameObject& moverHost = world.Create("Mover");
    auto& mover = moverHost.AddComponent<TraceCurve::TraceBrushMover>();
    mover.Init(brushObject.transform());
    // Following the path turns the brush along its movement. This is the case where a move without
    // a direction could give a NaN angle.
    mover.EnableFollowingPath(90.0f);
    int finished = 0;
    mover.OnMoveFinished = [&] { ++finished; };
    TraceCurve::GeometryData none;
    for (float speed : {0.0f, -1.0f, 1.0f}) {
        mover.Speed = speed;
        // The first two passes have separate ends but a refused speed; the third has a valid speed
        // and both ends at (1, 1, 0).
        const Vector3 to = speed > 0 ? Vector3(1, 1, 0) : Vector3(4, 0, 0);
        mover.StartMove(none, speed > 0 ? to : Vector3(0, 0, 0), none, to);
        // A single step must complete the move in all three cases, leaving the brush at the
        // target.
        mover.Move();
        EXPECT_FALSE(mover.IsBusy()) << "speed " << speed;
        EXPECT_EQ(brushObject.transform().position(), to);
        EXPECT_FALSE(std::isnan(brushObject.transform().localEulerAngles().z));
    }
    // The callback also runs for a refused speed, so a caller waiting for the carry is not left
    // hanging. Just the two refusals are logged.
    EXPECT_EQ(finished, 3);
    EXPECT_EQ(world.CountLog("speed must be above 0"), 2);
}

}  // namespace
}  // namespace tracing_test
