/*
 * Tests the spline's geometry: points, tangents, up vectors and lengths, asked for by curve
 * parameter or by distance along the curve. Most tests build a spline in a test world, change its
 * points, type or placement, and query it straight away, so they also check that cached lengths
 * follow such changes. Expected values come from shapes that can be worked out by hand, and for
 * the circle also from a dense sampling of the curve itself. The rest covers control points that
 * follow other objects, and splines with too few points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SplineExpect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/testing/World.h"
#include "libs/spline/Spline.h"

using engine::GameObject;
using engine::Vector3;
using libs::spline::Spline;
using libs::spline::SplineControlPoint;
using libs::spline::SplineSpace;
using libs::spline::SplineType;
using spline_test::Near;

namespace {
struct SplineTest : ::testing::Test {
    engine::testing::World world;

    // The returned reference belongs to a component of the test's world and is valid as long as
    // that object lives. The spline keeps its default type unless the test sets another.
    Spline& MakeSpline(const std::vector<Vector3>& points, bool closed = false) {
        Spline& spline = world.Create("Spline").AddComponent<Spline>();
        for (const Vector3& p : points) spline.AddControlPoint(p);
        spline.SetClosed(closed);
        return spline;
    }

    GameObject& Marker(const std::string& name, const Vector3& position) {
        GameObject& object = world.Create(name);
        object.transform().SetPosition(position);
        return object;
    }
};

// Arc length by brute force over the curve's parameter, as the reference for the table.
struct DenseReference {
    std::vector<Vector3> points;
    std::vector<double> distances;

    // Adds up the chords between 65,537 samples. A chord is never longer than its arc, so the sum
    // comes close to the true length from below.
    explicit DenseReference(const Spline& spline, int steps = 1 << 16) {
        points.push_back(spline.GetPoint(0.0f));
        distances.push_back(0.0);
        for (int i = 1; i <= steps; ++i) {
            Vector3 p = spline.GetPoint(float(double(i) / steps));
            distances.push_back(distances.back() + Vector3::Distance(points.back(), p));
            points.push_back(p);
        }
    }
    double length() const { return distances.back(); }
    Vector3 PointAt(double d) const {
        // Starts at 1 so that a sample lies before the one found, and stops at the last sample.
        // The remaining distance is then interpolated between the two: for distances 2 and 4, d =
        // 3 gives f = 0.5. Neighbouring samples must lie apart, because their distance is the
        // divisor.
        size_t i = 1;
        while (i + 1 < distances.size() && distances[i] < d) ++i;
        double f = (d - distances[i - 1]) / (distances[i] - distances[i - 1]);
        return Vector3::LerpUnclamped(points[i - 1], points[i], float(f));
    }
};
}  // namespace

TEST_F(SplineTest, PointAtDistanceOnACircleMatchesTheArcLengthReference) {
    // A closed spline through 16 points of a circle of radius 5, on a moved, turned, scaled object.
    constexpr float RADIUS = 5.0f;
    std::vector<Vector3> circle;
    // The points are 22.5 degrees apart, starting at {5, 0, 0} and turning towards +y. That fixes
    // the local point and tangent expected at t = 0 below.
    for (int i = 0; i < 16; ++i) {
        float angle = engine::Mathf::PI * 2.0f * float(i) / 16.0f;
        circle.push_back({RADIUS * std::cos(angle), RADIUS * std::sin(angle), 0});
    }
    Spline& spline = MakeSpline(circle, true);
    spline.transform().SetPosition({3, -2, 1});
    spline.transform().SetEulerAngles({20, 0, 30});
    // The scale is the same on each axis, so the circle stays a circle and its radius becomes 10.
    spline.transform().SetLocalScale({2, 2, 2});
    Vector3 centre{3, -2, 1};

    DenseReference reference(spline);
    float worldRadius = RADIUS * 2.0f;
    EXPECT_NEAR(spline.length(), reference.length(), 1e-4 * reference.length());
    // The spline meets the true circle just at its 16 points, so this check is looser than the one
    // against the reference: 0.1 on a circumference of about 62.8.
    EXPECT_NEAR(spline.length(), 2.0 * engine::Mathf::PI * worldRadius, 0.01 * worldRadius);
    // The fractions include the start and a place just before the seam, where a closed curve could
    // go wrong.
    for (double fraction : {0.0, 0.05, 0.2, 0.37, 0.5, 0.74, 0.93, 0.999}) {
        double d = fraction * reference.length();
        Vector3 point = spline.GetPointAtDistance(float(d));
        EXPECT_TRUE(Near(point, reference.PointAt(d), 2e-3f * worldRadius)) << "at " << fraction;
        EXPECT_NEAR(Vector3::Distance(point, centre), worldRadius, 0.01f * worldRadius);
        // Going from distance to t and back must return the same distance, within 0.01 units.
        EXPECT_NEAR(spline.GetDistanceAt(spline.GetTAtDistance(float(d))), d, 1e-3 * worldRadius);
    }
    // Local queries undo the object's placement.
    EXPECT_TRUE(Near(spline.GetLocalPoint(0.0f), circle[0], 1e-4f));
    EXPECT_TRUE(Near(spline.GetLocalTangent(0.0f), {0, 1, 0}, 1e-3f));
}

TEST_F(SplineTest, OpenSplinesStopAtTheirEndsAndClosedOnesJoinUp) {
    std::vector<Vector3> points = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    Spline& spline = MakeSpline(points);
    spline.SetSpace(SplineSpace::World);
    float open = spline.length();
    // A distance past the end of an open spline is held at the last point.
    EXPECT_TRUE(Near(spline.GetPointAtDistance(open + 1), points.back()));
    EXPECT_TRUE(Near(spline.GetPoint(1.0f), points.back()));
    EXPECT_EQ(spline.GetControlPointDistance(3), open);

    spline.SetClosed(true);
    float closed = spline.length();
    // The gap from the last point to the first is 4 units in a straight line. The check asks for a
    // little less, since closing can also reshape the neighbouring pieces.
    EXPECT_GT(closed, open + 3.0f) << "the closing piece is added";
    EXPECT_TRUE(Near(spline.GetPointAtDistance(closed), points.front()));
    EXPECT_TRUE(Near(spline.GetPoint(1.0f), points.front()));
    // On a closed spline the distance wraps round, so going 2 past the full length is the same
    // place as 2 from the start.
    EXPECT_TRUE(Near(spline.GetPointAtDistance(closed + 2), spline.GetPointAtDistance(2), 1e-3f));

    spline.SetType(SplineType::Linear);
    // Straight pieces round a 4 by 4 square, with the closing one included.
    EXPECT_NEAR(spline.length(), 16.0f, 1e-3f);
    for (auto type : {SplineType::Linear, SplineType::Bezier}) {
        spline.SetType(type);
        for (int i = 0; i < 4; ++i) {
            // Each control point must lie on the curve at its own distance, whatever the type.
            EXPECT_TRUE(Near(spline.GetPointAtDistance(spline.GetControlPointDistance(i)), points[i], 1e-4f));
        }
    }
}

TEST_F(SplineTest, TransformControlPointsAreReadAgainWheneverTheyMove) {
    GameObject& a = Marker("A", {0, 0, 0});
    GameObject& b = Marker("B", {5, 0, 0});
    GameObject& c = Marker("C", {10, 0, 0});
    Spline& spline = world.Create("Spline").AddComponent<Spline>();
    spline.transform().SetPosition({0, 3, 0});  // a followed transform's world position wins
    for (GameObject* object : {&a, &b, &c}) {
        SplineControlPoint point;
        point.transform = &object->transform();
        spline.AddControlPoint(point);
    }
    spline.SetType(SplineType::Linear);
    EXPECT_NEAR(spline.length(), 10.0f, 1e-4f);
    // The version goes up when the spline is rebuilt, so an unchanged number shows that the frame
    // did no rebuild.
    int version = spline.version();
    world.Frame();
    EXPECT_EQ(spline.version(), version) << "nothing moved, nothing rebuilt";

    b.transform().SetPosition({5, 5, 0});
    // No frame runs between the move and this query, so the query itself has to notice that the
    // transform moved.
    EXPECT_TRUE(Near(spline.GetPointAtDistance(spline.GetControlPointDistance(1)), {5, 5, 0}))
        << "seen within the same frame";
    world.Frame();
    c.transform().SetPosition({5, 10, 0});
    world.Frame();
    // From {0, 0} to {5, 5} is the square root of 50, and from there to {5, 10} is 5 more.
    EXPECT_NEAR(spline.length(), std::sqrt(50.0f) + 5.0f, 1e-3f);
    EXPECT_TRUE(Near(spline.GetPoint(1.0f), {5, 10, 0}));
    EXPECT_GT(spline.version(), version);

    // A followed transform that dies leaves its point where it was last seen.
    engine::Object::DestroyImmediate(&c);
    EXPECT_TRUE(Near(spline.GetControlPointWorldPosition(2), {5, 10, 0}));
    // The point was last seen at y = 10 with the spline at y = 3, so it is kept as local y = 7.
    // With the spline at y = 4 it comes out at 11.
    spline.transform().SetPosition({0, 4, 0});
    EXPECT_TRUE(Near(spline.GetControlPointWorldPosition(2), {5, 11, 0})) << "it now moves with the spline";
}

TEST_F(SplineTest, OrientationAnchorsSetTheUpAndTransformsLendTheirs) {
    Spline& spline = MakeSpline({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    spline.SetSpace(SplineSpace::World);
    spline.SetType(SplineType::Linear);
    spline.SetOrientationAnchor(0, true);
    spline.SetControlPointUp(0, {0, 1, 0});
    GameObject& tilted = Marker("Tilted", {20, 0, 0});
    tilted.transform().SetEulerAngles({-90, 0, 0});  // its up lies along the z axis
    SplineControlPoint end;
    end.transform = &tilted.transform();
    end.orientationAnchor = true;
    // Replaces the whole control point. The marker stands where the old point was, so the spline
    // stays 20 units long.
    spline.SetControlPoint(2, end);

    Vector3 endUp = tilted.transform().up();
    EXPECT_TRUE(Near(spline.GetUpAtDistance(0), {0, 1, 0}));
    EXPECT_TRUE(Near(spline.GetUpAtDistance(20), endUp, 1e-4f));
    // Distance 10 is halfway between the anchors, so the up is the normalised sum of both. The
    // middle point is no anchor and has no say.
    EXPECT_TRUE(Near(spline.GetUpAtDistance(10), (Vector3(0, 1, 0) + endUp).normalized(), 1e-3f));
    EXPECT_TRUE(Near(spline.GetRotationAtDistance(10) * Vector3::forward, {1, 0, 0}, 1e-4f));
    // Three points have the indexes 0 to 2, so 3 is the first one out of range.
    EXPECT_THROW(spline.SetOrientationAnchor(3, true), engine::ArgumentOutOfRangeError);
}

TEST_F(SplineTest, FewControlPointsGiveAPointOfLengthZero) {
    Spline& spline = world.Create("Spline").AddComponent<Spline>();
    spline.transform().SetPosition({1, 2, 3});
    EXPECT_EQ(spline.length(), 0.0f);
    // Without points, each distance gives the object's own position.
    EXPECT_TRUE(Near(spline.GetPointAtDistance(5), {1, 2, 3}));
    spline.AddControlPoint({1, 0, 0});
    // One local point {1, 0, 0} on an object at {1, 2, 3} gives {2, 2, 3} for whatever t is asked.
    // A single point has no direction, so the tangent is zero and not a unit vector.
    EXPECT_TRUE(Near(spline.GetPoint(0.5f), {2, 2, 3}));
    EXPECT_EQ(spline.GetTangentAtDistance(1), Vector3::zero);
    spline.ClearControlPoints();
    EXPECT_EQ(spline.controlPointCount(), 0);
}

TEST_F(SplineTest, BezierPointsWithTheirOwnHandlesShapeTheCurveThere) {
    Spline& spline = MakeSpline({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}});
    spline.SetType(SplineType::Bezier);
    EXPECT_TRUE(Near(spline.GetTangentAtDistance(spline.GetControlPointDistance(1)), {1, 0, 0}, 1e-4f));
    // This is a copy, so the edits take effect when SetControlPoint writes it back. Handles are
    // offsets from the point, and they count once autoHandles is off.
    SplineControlPoint middle = spline.GetControlPoint(1);
    middle.autoHandles = false;
    middle.handleIn = {-1, -1, 0};
    middle.handleOut = {1, 1, 0};
    spline.SetControlPoint(1, middle);
    float at = spline.GetControlPointDistance(1);
    EXPECT_TRUE(Near(spline.GetPointAtDistance(at), {5, 0, 0}, 1e-4f));
    // Sampled just past the point, so that the result comes from the outgoing piece and its
    // handleOut.
    EXPECT_TRUE(Near(spline.GetTangentAtDistance(at + 1e-3f), Vector3(1, 1, 0).normalized(), 1e-2f));
    spline.transform().SetLocalScale({1, 2, 1});
    // The distance is asked for again because the scale can change the lengths before the point.
    EXPECT_TRUE(Near(spline.GetTangentAtDistance(spline.GetControlPointDistance(1) + 1e-3f),
                     Vector3(1, 2, 0).normalized(), 1e-2f))
        << "handles scale with the object";
}
