/*
 * Checks the curve mathematics from the bottom up: Catmull-Rom pieces, point smoothing, folding of
 * distances, curves joined from pieces, and Bezier paths through anchors. Expected values are
 * mostly properties that can be worked out by hand, such as passing through the given points,
 * matching directions at joints and agreeing with a second way of computing the same point. Pieces
 * made by the Catmull-Rom code feed the joined curve, which in turn answers queries by parameter
 * or by distance. Open and closed shapes are compared throughout, because they differ in piece
 * count and in what happens past the ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SplineExpect.h"
#include "libs/spline/BezierPath.h"
#include "libs/spline/CatmullRom.h"
#include "libs/spline/EndMode.h"
#include "libs/spline/SegmentedCurve.h"

using engine::Vector3;
using libs::spline::BezierPath;
using libs::spline::CatmullRom;
using libs::spline::EndMode;
using libs::spline::PathSpace;
using libs::spline::ResolveDistance;
using libs::spline::SegmentedCurve;
using spline_test::Near;

namespace {
// The spacing is uneven and both y and z vary, so knot spacing makes a difference and flattening
// either axis has something to remove.
const std::vector<Vector3> ZIGZAG = {{0, 0, 0}, {2, 1, 0.5f}, {3, -1, 1}, {6, 0, -1}, {7, 2, 0}};
}

TEST(CatmullRomTest, PiecesRunThroughTheirPointsForEveryKnotSpacing) {
    for (float alpha : {CatmullRom::UNIFORM, CatmullRom::CENTRIPETAL, CatmullRom::CHORDAL}) {
        SCOPED_TRACE(alpha);
        for (bool closed : {false, true}) {
            auto segments = CatmullRom::Segments(ZIGZAG, closed, alpha);
            // Five points give four pieces when open. Closing adds a fifth that runs from the last
            // point back to the first, which is why the end point below is looked up modulo the
            // count.
            ASSERT_EQ(segments.size(), closed ? ZIGZAG.size() : ZIGZAG.size() - 1);
            for (size_t i = 0; i < segments.size(); ++i) {
                EXPECT_TRUE(Near(segments[i].Point(0), ZIGZAG[i]));
                EXPECT_TRUE(Near(segments[i].Point(1), ZIGZAG[(i + 1) % ZIGZAG.size()]));
                // Neighbouring pieces share the tangent at their common point.
                if (i + 1 < segments.size()) {
                    // Directions are compared, not derivatives, since the speed may jump between
                    // pieces when knots are unevenly spaced. The seam of a closed curve is outside
                    // this loop and is checked in the SegmentedCurve tests.
                    EXPECT_TRUE(Near(segments[i].Direction(1), segments[i + 1].Direction(0), 1e-3f));
                }
            }
        }
    }
}

TEST(CatmullRomTest, UniformTangentIsHalfTheChordBetweenTheNeighbours) {
    Vector3 p0{0, 0, 0}, p1{1, 2, 0}, p2{4, 2, 1}, p3{5, 0, 0};
    auto segment = CatmullRom::ToSegment(p0, p1, p2, p3, CatmullRom::UNIFORM);
    // Here the tangents are (2, 1, 0.5) at the start and (2, -1, 0) at the end. The loop below
    // then compares the converted piece with direct evaluation of the same four points.
    EXPECT_TRUE(Near(segment.Derivative(0), (p2 - p0) * 0.5f));
    EXPECT_TRUE(Near(segment.Derivative(1), (p3 - p1) * 0.5f));
    for (float u : {0.25f, 0.5f, 0.8f})
        EXPECT_TRUE(Near(segment.Point(u), CatmullRom::Point(p0, p1, p2, p3, u)));
}

TEST(CatmullRomTest, CoincidentPointsGiveFiniteCurves) {
    Vector3 p{1, 1, 1};
    for (float alpha : {CatmullRom::UNIFORM, CatmullRom::CENTRIPETAL}) {
        // Repeated points make a chord of length zero. With spacing based on distance that is a
        // zero knot interval, and dividing by it would turn the coordinates into NaN or infinity.
        // Duplicates stand both at the start and in the middle, and only finite results are
        // required.
        auto segments = CatmullRom::Segments({p, p, {3, 1, 1}, {3, 1, 1}, {5, 2, 1}}, false, alpha);
        for (const auto& segment : segments) {
            for (float u : {0.0f, 0.5f, 1.0f}) {
                Vector3 point = segment.Point(u);
                EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z));
            }
        }
    }
}

TEST(SmoothPointsTest, SubdividesEachPieceAndKeepsTheOriginalPoints) {
    std::vector<Vector3> points = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {4, 1, 0}};
    auto smooth = libs::spline::SmoothPoints(points, 8);
    // Three pieces of eight steps plus the final point make 25, so original point i sits at index
    // 8 i and the last one at 24.
    ASSERT_EQ(smooth.size(), 3u * 8u + 1u);
    for (size_t i = 0; i < points.size(); ++i) EXPECT_TRUE(Near(smooth[i * 8], points[i]));
    // Between the originals the points lie on the uniform curve, the ends continuing their chords.
    Vector3 before = points[0] * 2.0f - points[1];
    // The point added before the start is (-1, -1, 0). Indices 4 and 12 are the halfway steps of
    // the first and second pieces, hence u = 0.5 in both comparisons.
    EXPECT_TRUE(Near(smooth[4], CatmullRom::Point(before, points[0], points[1], points[2], 0.5f)));
    EXPECT_TRUE(Near(smooth[12], CatmullRom::Point(points[0], points[1], points[2], points[3], 0.5f)));
}

TEST(SmoothPointsTest, TooFewPointsOrSubdivisionsReturnTheInput) {
    std::vector<Vector3> one = {{1, 2, 3}};
    std::vector<Vector3> two = {{0, 0, 0}, {1, 0, 0}};
    // An empty list stays empty, a single point has no piece to divide, and one or zero
    // subdivisions add nothing between two points.
    EXPECT_TRUE(libs::spline::SmoothPoints({}, 8).empty());
    EXPECT_EQ(libs::spline::SmoothPoints(one, 8).size(), 1u);
    EXPECT_EQ(libs::spline::SmoothPoints(two, 1).size(), 2u);
    EXPECT_EQ(libs::spline::SmoothPoints(two, 0).size(), 2u);
}

TEST(ResolveDistanceTest, EachEndModeFoldsDistancesIntoThePath) {
    struct Case {
        EndMode mode;
        float distance;
        float expected;
        bool reversed;
    };
    // The path is 10 long. Loop takes 12 to 2 and -2 to 8, and the end itself counts as the start,
    // so 10 becomes 0. PingPong takes 12 to 8 on the way back and 22 to 2 on the next way out;
    // exactly 10 is still the way out.
    const Case cases[] = {
        {EndMode::Stop, -1, 0, false},      {EndMode::Stop, 5, 5, false},
        {EndMode::Stop, 11, 10, false},     {EndMode::Loop, 12, 2, false},
        {EndMode::Loop, -2, 8, false},      {EndMode::Loop, 10, 0, false},
        {EndMode::PingPong, 12, 8, true},   {EndMode::PingPong, 22, 2, false},
        {EndMode::PingPong, 10, 10, false}, {EndMode::PingPong, -3, 3, true},
    };
    for (const Case& c : cases) {
        // The flag starts as the opposite of the expected value, so a function that wrote it only
        // when true would fail.
        bool reversed = !c.reversed;
        EXPECT_NEAR(ResolveDistance(c.distance, 10.0f, c.mode, &reversed), c.expected, 1e-5f)
            << int(c.mode) << " at " << c.distance;
        EXPECT_EQ(reversed, c.reversed) << int(c.mode) << " at " << c.distance;
    }
    // Folding into a length of zero would divide by zero, so the answer has to be a plain 0. The
    // flag is left out here, which shows that it is optional.
    EXPECT_EQ(ResolveDistance(5.0f, 0.0f, EndMode::Loop), 0.0f) << "a path of length 0";
}

TEST(SegmentedCurveTest, DistanceAndParameterMapBackAndForth) {
    SegmentedCurve curve(CatmullRom::Segments(ZIGZAG, false, CatmullRom::CENTRIPETAL), false);
    for (float t : {0.0f, 0.1f, 0.33f, 0.5f, 0.9f, 1.0f}) {
        // Going from parameter to distance and back must return the same parameter, ends included.
        EXPECT_NEAR(curve.TAtDistance(curve.DistanceAt(t)), t, 1e-4f);
        EXPECT_TRUE(Near(curve.PointAtDistance(curve.DistanceAt(t)), curve.Point(t), 1e-3f));
    }
    for (int i = 0; i < curve.controlPointCount(); ++i) {
        EXPECT_TRUE(Near(curve.PointAtDistance(curve.ControlPointDistance(i)), ZIGZAG[i], 1e-4f));
    }
}

TEST(SegmentedCurveTest, OpenCurvesClampAndClosedCurvesWrap) {
    std::vector<Vector3> square = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    SegmentedCurve open(CatmullRom::Segments(square, false), false);
    SegmentedCurve closed(CatmullRom::Segments(square, true), true);
    EXPECT_EQ(open.segmentCount(), 3);
    EXPECT_EQ(closed.segmentCount(), 4);
    EXPECT_GT(closed.length(), open.length());

    EXPECT_TRUE(Near(open.PointAtDistance(-2.0f), square.front()));
    EXPECT_TRUE(Near(open.PointAtDistance(open.length() + 2.0f), square.back()));
    // A parameter above 1 stops at the end of an open curve; on the closed one below, 1.25 becomes
    // 0.25.
    EXPECT_TRUE(Near(open.Point(1.5f), square.back()));

    float length = closed.length();
    // On a closed curve the full length is the first point again, and negative distances count
    // back from there.
    EXPECT_TRUE(Near(closed.PointAtDistance(length), square.front()));
    EXPECT_TRUE(Near(closed.PointAtDistance(length + 1.5f), closed.PointAtDistance(1.5f), 1e-3f));
    EXPECT_TRUE(Near(closed.PointAtDistance(-1.5f), closed.PointAtDistance(length - 1.5f), 1e-3f));
    EXPECT_TRUE(Near(closed.Point(1.25f), closed.Point(0.25f)));
    // The seam is smooth: the tangent just before the end matches the one at the start.
    EXPECT_TRUE(Near(closed.TangentAtDistance(length - 1e-3f), closed.TangentAtDistance(0.0f), 1e-2f));
    // The ends of the open curve point in different directions, which shows that the seam check
    // above does not pass merely because the tolerance is wide.
    EXPECT_FALSE(Near(open.TangentAtDistance(open.length()), open.TangentAtDistance(0.0f), 1e-2f));
}

TEST(SegmentedCurveTest, UpTurnsEvenlyBetweenAnchorsAndStaysPerpendicular) {
    // Two straight pieces of length 10 keep the tangent at (1, 0, 0), so changes in up come from
    // the anchors alone.
    SegmentedCurve curve({libs::spline::CubicSegment::Line({0, 0, 0}, {10, 0, 0}),
                          libs::spline::CubicSegment::Line({10, 0, 0}, {20, 0, 0})},
                         false);
    // Anchors are keyed by control point: 0 and 2 are the two ends. Control point 1 has no anchor
    // and lies halfway, so its up is the even mix of y and z.
    curve.SetUpAnchors({{0, {0, 1, 0}}, {2, {0, 0, 1}}}, Vector3::up);
    EXPECT_TRUE(Near(curve.UpAtDistance(0), {0, 1, 0}));
    EXPECT_TRUE(Near(curve.UpAtDistance(10), Vector3(0, 1, 1).normalized(), 1e-3f));
    EXPECT_TRUE(Near(curve.UpAtDistance(20), {0, 0, 1}));
    // A tilted default up loses its part along the tangent.
    curve.SetUpAnchors({}, {1, 1, 0});
    // With no anchors the default applies. Taking the tangent's share (1, 0, 0) out of (1, 1, 0)
    // leaves (0, 1, 0).
    EXPECT_TRUE(Near(curve.UpAtDistance(5), {0, 1, 0}));
    auto sample = curve.SampleAtDistance(5);
    // Right is up cross tangent: (0, 1, 0) x (1, 0, 0) = (0, 0, -1). Swapping the operands would
    // flip the sign.
    EXPECT_TRUE(Near(sample.right(), {0, 0, -1}));
    EXPECT_TRUE(Near(sample.rotation() * Vector3::forward, {1, 0, 0}));
}

TEST(BezierPathTest, AutoControlPointsPassThroughTheAnchorsSmoothly) {
    for (bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "open");
        BezierPath path(ZIGZAG, closed);
        const auto& curve = path.curve();
        ASSERT_EQ(path.segmentCount(), closed ? 5 : 4);
        auto controls = path.ControlPoints();
        // Each piece adds three control points to the first anchor: 13 for the open path and 16
        // for the closed one. Anchor i is therefore found at index 3 i.
        ASSERT_EQ(controls.size(), size_t(path.segmentCount()) * 3 + 1);
        for (int i = 0; i < curve.controlPointCount(); ++i) {
            EXPECT_TRUE(Near(controls[size_t(i) * 3], ZIGZAG[i]));
            EXPECT_TRUE(Near(path.GetPointAtDistance(curve.ControlPointDistance(i)), ZIGZAG[i], 1e-4f));
        }
        // Each anchor's two handles are in line with it, so the direction carries across.
        for (int i = 1; i < curve.controlPointCount() - (closed ? 0 : 1); ++i) {
            // The first anchor is skipped, and so is the last of an open path, because one of the
            // two distances sampled around it would fall off the path.
            float at = curve.ControlPointDistance(i);
            EXPECT_TRUE(
                Near(path.GetDirectionAtDistance(at - 1e-3f), path.GetDirectionAtDistance(at + 1e-3f), 1e-2f))
                << "at anchor " << i;
        }
    }
}

TEST(BezierPathTest, DistancesPastTheEndAreClampedUnlessAskedOtherwise) {
    BezierPath path(ZIGZAG);
    float length = path.length();
    EXPECT_TRUE(Near(path.GetPointAtDistance(length + 3.0f), ZIGZAG.back()));
    EXPECT_TRUE(Near(path.GetPointAtDistance(-3.0f), ZIGZAG.front()));
    EXPECT_TRUE(Near(path.GetPointAtTime(1.0f), ZIGZAG.back()));
    EXPECT_TRUE(
        Near(path.GetPointAtDistance(length + 1.0f, EndMode::Loop), path.GetPointAtDistance(1.0f), 1e-3f));
    // One unit past the end is one unit before it on the way back, so the position matches length
    // - 1 and the direction is negated.
    EXPECT_TRUE(Near(path.GetPointAtDistance(length + 1.0f, EndMode::PingPong),
                     path.GetPointAtDistance(length - 1.0f), 1e-3f));
    EXPECT_TRUE(Near(path.GetDirectionAtDistance(length + 1.0f, EndMode::PingPong),
                     -path.GetDirectionAtDistance(length - 1.0f), 1e-3f))
        << "the way back points back";
}

TEST(BezierPathTest, TwoAnchorsMakeAStraightPathAndFlatSpacesDropAnAxis) {
    BezierPath line({{0, 0, 0}, {6, 8, 0}});
    // The offsets 6 and 8 give a length of 10, so distance 5 is the midpoint (3, 4, 0) and the
    // direction is (0.6, 0.8, 0).
    EXPECT_NEAR(line.length(), 10.0f, 1e-3f);
    EXPECT_TRUE(Near(line.GetPointAtDistance(5.0f), {3, 4, 0}, 1e-3f));
    EXPECT_TRUE(Near(line.GetDirectionAtDistance(1.0f), {0.6f, 0.8f, 0}, 1e-4f));

    BezierPath flat(ZIGZAG, false, PathSpace::XY);
    // The comparison is exact on purpose: the dropped axis must be zero along the whole path, not
    // merely small.
    for (float d = 0; d < flat.length(); d += 0.5f) EXPECT_EQ(flat.GetPointAtDistance(d).z, 0.0f);
    BezierPath ground(ZIGZAG, false, PathSpace::XZ);
    for (float d = 0; d < ground.length(); d += 0.5f) EXPECT_EQ(ground.GetPointAtDistance(d).y, 0.0f);

    // Paths without a piece still answer: none at all has length 0, and a single point is returned
    // whatever the distance.
    EXPECT_EQ(BezierPath().length(), 0.0f);
    EXPECT_TRUE(Near(BezierPath({{1, 2, 3}}).GetPointAtDistance(4.0f), {1, 2, 3}));
}
