/*
 * Tests redrawing a shape up to a given progress, and the demo that drives this. Strokes go into
 * the container first; MakeFiller then samples them and links the filler to the painter and
 * container. A progress update moves the brush and queues runs of positions on the painter, which
 * the next frame draws and removes. The queue therefore has to be inspected before that frame.
 */
#include <cmath>

#include "app/tracing/Demo/TraceDemo.h"
#include "engine/platform/PlayerPrefs.h"
#include "tests/app/tracing/TracingFixture.h"

namespace tracing_test {
namespace {

struct FillerWorld : TracingWorld {
    TraceCurve::TraceFiller* filler = nullptr;
    // Call it after the strokes are added, because sampling happens inside. The closing frame lets
    // the filler start with its references set.
    void MakeFiller() {
        MakePainterAndInput();
        filler = &shape->AddComponent<TraceCurve::TraceFiller>();
        filler->TracePainter = painter;
        filler->GeometryContainer = container;
        world.Frame();
    }
};

// The point is the index where the current segment begins, so on a single line it stays 0 even at
// full progress.
struct ProgressCase {
    float progress;
    int geometry, point;
    Vector3 brush;
    std::vector<size_t> runs;  // positions per queued run
};

TEST_F(FillerWorld, UpdateProgressRedrawsUpToAFractionOfTheLength) {
    AddStroke({-5, 0, 0}, {5, 0, 0});
    MakeFiller();
    // The line is 10 units long, so 0.5 ends at x = 0. Progress above 1 stops at the end and NaN
    // acts like 0; at 0 nothing is passed and no run is queued.
    const ProgressCase cases[] = {
        {0.0f, 0, 0, {-5, 0, 0}, {}}, {0.5f, 0, 0, {0, 0, 0}, {2}}, {1.0f, 0, 0, {5, 0, 0}, {2}},
        {7.0f, 0, 0, {5, 0, 0}, {2}}, {NAN, 0, 0, {-5, 0, 0}, {}},
    };
    for (const ProgressCase& c : cases) {
        // Starting from -1 shows that the call really writes both outputs.
        int geometry = -1, point = -1;
        filler->UpdateProgress(c.progress, geometry, point);
        EXPECT_EQ(geometry, c.geometry) << c.progress;
        EXPECT_EQ(point, c.point) << c.progress;
        EXPECT_EQ(BrushAt(), c.brush) << c.progress;
        std::vector<size_t> runs;
        for (const auto& run : painter->RenderPositionsQueue()) runs.push_back(run.size());
        EXPECT_EQ(runs, c.runs) << c.progress;
        world.Frame();  // draws and empties the queue
    }
    // The partial point closes the run, so it is stamped too.
    filler->UpdateProgress(0.5f);
    const auto& run = painter->RenderPositionsQueue().at(0);
    EXPECT_EQ(run[1], painter->GetDrawPosition({0, 0}));
}

TEST_F(FillerWorld, StrokesThatStartAfreshAreRedrawnAsSeparateRuns) {
    AddStroke({-4, 0, 0}, {-2, 0, 0});
    // This stroke continues the first, so their points share one run: 2 + 2 = 4.
    AddStroke({-2, 0, 0}, {-2, 2, 0}, true);
    AddStroke({1, 0, 0}, {1, 0, 0});  // zero length: passes nothing, never NaN
    AddStroke({2, 0, 0}, {4, 0, 0});
    MakeFiller();
    int geometry = -1, point = -1;
    filler->UpdateProgress(1.0f, geometry, point);
    EXPECT_EQ(geometry, 3);
    EXPECT_EQ(point, 0) << "the last segment's start point";
    std::vector<size_t> runs;
    for (const auto& r : painter->RenderPositionsQueue()) {
        runs.push_back(r.size());
        for (Vector2 p : r) EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y));
    }
    EXPECT_EQ(runs, (std::vector<size_t>{4, 2, 2}))
        << "two continuing strokes, the zero-length line, the last stroke up to its end";
    world.Frame();

    // Selecting a stroke puts the brush at its start, with nothing of that stroke passed.
    filler->UpdateGeometryProgress(3);
    EXPECT_EQ(BrushAt(), Vector3(2, 0, 0));
    // Being on the last stroke is not enough to be finished; its last point, index 1, must be
    // reached.
    input->SetProgress(3, 0);
    EXPECT_FALSE(input->Finished());
    input->SetProgress(3, 1);
    EXPECT_TRUE(input->Finished());
}

TEST_F(FillerWorld, TheDemoSpaceKeyWalksTheStrokeStartsThenFillsAndStartsAgain) {
    // Builds 34 strokes, since the demo's steps go up to 32 and the filled shape must end at 33.
    // They are 0.1 long and 0.2 apart.
    for (int i = 0; i < 34; ++i)
        AddStroke({-4.0f + 0.2f * float(i), 0, 0}, {-4.0f + 0.2f * float(i) + 0.1f, 0, 0});
    MakeFiller();
    GameObject& host = world.Create("Demo");
    auto& demo = host.AddComponent<TraceCurve::Demo::TraceDemo>();
    demo.TraceFiller = filler;
    world.Frame();  // no template: the demo drives the scene's shape
    std::vector<int> visited;
    // Fourteen steps cover ten stroke starts, the full shape and three steps of the next round,
    // which proves the wrap to 0.
    for (int i = 0; i < 14; ++i) {
        demo.StepGeometry();
        visited.push_back(filler->GeometryIndex());
    }
    // Stroke starts 2 .. 32, the whole shape (the last stroke), then 0 and 2 again.
    EXPECT_EQ(visited, (std::vector<int>{2, 5, 9, 11, 14, 17, 20, 23, 29, 32, 33, 0, 2, 5}));

    // A shape shorter than the steps stops at its last stroke.
    demo.geometrySteps = {0, 50, 60};
    for (int i = 0; i < 2; ++i) demo.StepGeometry();
    EXPECT_EQ(filler->GeometryIndex(), 33);
}

TEST_F(FillerWorld, TheDemoHintShowsOnTheFirstThreeRunsOnly) {
    AddStroke({-2, 0, 0}, {2, 0, 0});
    MakeFiller();
    for (int run = 0; run < 4; ++run) {
        GameObject& host = world.Create("Demo");
        auto& demo = host.AddComponent<TraceCurve::Demo::TraceDemo>();
        demo.TraceFiller = filler;
        world.Frame();
        EXPECT_EQ(demo.TutorialRunning(), run < 3) << "run " << run;
        // The stored count goes up on each demo start, also on the fourth, where the hint stays
        // hidden. It has to begin at 0 for these numbers to hold.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(TraceCurve::Demo::TraceDemo::RunningCount), run + 1);
        // Removes this demo at once, so the next pass starts a new one on its own.
        engine::Object::DestroyImmediate(&host);
    }
}

}  // namespace
}  // namespace tracing_test
