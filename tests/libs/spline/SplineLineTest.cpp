/*
 * Tests the component that samples a spline and hands the points to a sink function. The sinks
 * here copy the points into a local vector, so the tests can check what a renderer would receive
 * after a frame or a direct Refresh. One test sets the sink on the line itself, the other gets it
 * from the static default factory.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SplineExpect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/World.h"
#include "libs/spline/SplineLine.h"

using engine::GameObject;
using engine::Vector3;
using libs::spline::Spline;
using libs::spline::SplineControlPoint;
using libs::spline::SplineLine;
using spline_test::Near;

namespace {
// The world comes first because the references below it are initialised from it. The middle
// control point follows a separate object, so a test can bend the spline by moving that object.
struct SplineLineTest : ::testing::Test {
    engine::testing::World world;
    GameObject& lineObject = world.Create("Line");
    GameObject& middle = world.Create("Middle");
    Spline& spline = lineObject.AddComponent<Spline>();

    SplineLineTest() {
        middle.transform().SetPosition({2, 2, 0});
        SplineControlPoint tracked;
        tracked.transform = &middle.transform();
        spline.AddControlPoint({0, 0, 0});
        spline.AddControlPoint(tracked);
        spline.AddControlPoint({4, 0, 0});
    }
    // The default factory is static and one test's factory captures a local vector, so it is
    // cleared before the next test.
    ~SplineLineTest() override { SplineLine::SetDefaultSinkFactory({}); }
};
}  // namespace

TEST_F(SplineLineTest, WritesTheSplinesPointsToTheSinkEveryFrame) {
    SplineLine& line = lineObject.AddComponent<SplineLine>();
    line.pointsPerSegment = 4;
    std::vector<Vector3> written;
    int writes = 0;
    line.sink = [&](const std::vector<Vector3>& points) {
        written = points;
        ++writes;
    };
    world.Frame();
    ASSERT_EQ(written.size(), 9u) << "two pieces of four, and the end point";
    EXPECT_TRUE(Near(written[0], {0, 0, 0}));
    EXPECT_TRUE(Near(written[4], {2, 2, 0}));
    EXPECT_TRUE(Near(written[8], {4, 0, 0}));
    // Nine points split the curve into eight steps, so index 2 is t = 2/8.
    EXPECT_TRUE(Near(written[2], spline.GetPoint(0.25f)));

    middle.transform().SetPosition({2, 5, 0});
    world.Frame();
    EXPECT_TRUE(Near(written[4], {2, 5, 0})) << "the moved control point shows in the next frame";
    int before = writes;
    world.Frame(3);
    EXPECT_EQ(writes, before + 3) << "rewritten each frame, so a trimmed line grows back";
    line.Refresh();
    EXPECT_EQ(writes, before + 4);
}

TEST_F(SplineLineTest, LocalPointsAndTheDefaultSinkOfTheRenderModule) {
    std::vector<Vector3> written;
    SplineLine::SetDefaultSinkFactory(
        [&](SplineLine&) { return [&](const std::vector<Vector3>& points) { written = points; }; });
    GameObject& other = world.Create("Other");
    // With worldSpace off, points are relative to the line's own object, so a height of 10 turns y
    // = 0 into -10.
    other.transform().SetPosition({0, 10, 0});
    SplineLine& line = other.AddComponent<SplineLine>();
    line.spline = &spline;
    line.worldSpace = false;
    line.Refresh();
    ASSERT_FALSE(written.empty());
    EXPECT_TRUE(Near(written.front(), {0, -10, 0}));
    EXPECT_TRUE(Near(written.back(), {4, -10, 0}));

    engine::Object::DestroyImmediate(&spline);
    // The sink is still called, with an empty list, so old points don't stay on screen.
    line.Refresh();
    EXPECT_TRUE(written.empty()) << "a dead spline empties the line";
}
