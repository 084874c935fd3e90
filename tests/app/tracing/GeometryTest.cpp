/*
 * Covers the path from stroke definitions to sampled points and length ranges, together with the
 * vector helpers used along the way. The first two tests add strokes to the fixture's container,
 * have it sample them and inspect SegmentsData. The last calls the math helpers directly, with
 * inputs that sit on an edge or would divide by zero.
 */
#include <cmath>

#include "app/tracing/GeometryRange.h"
#include "app/tracing/MathHelper.h"
#include "tests/app/tracing/TracingFixture.h"

namespace tracing_test {
namespace {

using TraceCurve::MathHelper;

// The four control points in order, from start through both tangents to end, with the segment
// count expected for them.
struct CurveCase {
    Vector3 s, st, et, e;
    int segments;
};

TEST_F(TracingWorld, CurveSegmentCountsFollowTheHalvedSumOfSquaredDistancesWithin16To64) {
    // Chosen so that the value is 40.9: the expected 40 shows that the fraction is dropped and not
    // rounded. The second case is raised to the minimum of 16 and the last is cut to the maximum
    // of 64.
    const float x = std::sqrt(40.9f);  // 2 x^2 / 2 = 40.9
    const CurveCase cases[] = {
        {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}, 19},
        {{0, 0, 0}, {0.3f, 0.2f, 0}, {0.1f, 0.4f, 0}, {0.4f, 0, 0}, 16},
        {{0, 0, 0}, {x, 0, 0}, {x, 0, 0}, {0, 0, 0}, 40},
        {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}, 64},
    };
    for (const CurveCase& c : cases) {
        auto& curve = AddStroke<TraceCurve::Curve>(c.s, c.e);
        curve.StartTangent = c.st;
        curve.EndTangent = c.et;
        EXPECT_EQ(MathHelper::GetCurveSegmentsCount(curve), c.segments);
    }
    // Samples at once without a frame. A curve of n segments has n + 1 points, since both ends are
    // included: 19 segments give 20 points.
    container->UpdateSegments();
    ASSERT_EQ(container->SegmentsData.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(int(container->SegmentsData[i].Points.size()), cases[i].segments + 1);
    const auto& points = container->SegmentsData[0].Points;
    EXPECT_EQ(points.front(), Vector3(0, 0, 0));
    EXPECT_EQ(points.back(), Vector3(4, 0, 0));
    // Point i lies at parameter i / segments, here 10 / 19. The container is still at the origin
    // with scale 1, so local and world points agree.
    EXPECT_EQ(points[10], MathHelper::CalculateCubicBezierPoint(10.0f / 19.0f, {0, 0, 0}, {1, 2, 0},
                                                                {3, 2, 0}, {4, 0, 0}));
}

TEST_F(TracingWorld, SamplingSkipsMissingAndBareStrokesAndPlacesPointsUnderTheContainer) {
    AddStroke({0, 0, 0}, {1, 0, 0});
    // Segment indices therefore differ from positions in Objects: the second line is entry 3 there
    // but segment 1.
    container->Objects.push_back({});  // a missing entry
    auto& bare = AddStroke<TraceCurve::Geometry>({0, 0, 0}, {5, 5, 0});
    EXPECT_EQ(bare.CurveType(), TraceCurve::Geometry::Type::None);
    auto& second = AddStroke({0, 1, 0}, {2, 1, 0});
    auto& dot = AddStroke<TraceCurve::Dot>({3, 3, 0}, {3, 3, 0});

    EXPECT_TRUE(container->SegmentsData.empty()) << "nothing is sampled before the first frame";
    world.Frame();
    ASSERT_EQ(container->SegmentsData.size(), 3u);
    EXPECT_EQ(container->SegmentsData[1].Object.get(), &second)
        << "indices skip the missing and bare entries";
    EXPECT_EQ(container->SegmentsData[2].Object.get(), &dot);
    // A dot is sampled as two equal points, so code that reads a segment as a pair of points needs
    // no special case.
    EXPECT_EQ(container->SegmentsData[2].Points, (std::vector<Vector3>{{3, 3, 0}, {3, 3, 0}}));

    // Moving the container alone leaves the points; a rebuild places them under its transform,
    // a zero x scale shrinking x to 0.000001 instead of collapsing it.
    shape->transform().SetPosition({1, 2, 0});
    shape->transform().SetLocalScale({0, 2, 1});
    world.Frame();
    EXPECT_EQ(container->SegmentsData[1].Points[1], Vector3(2, 1, 0));
    // Setting the flag asks for a rebuild on the next frame. The local end (2, 1) then becomes y =
    // 2 + 1 * 2 = 4.
    container->UpdateSegmentsData = true;
    world.Frame();
    const Vector3 p = container->SegmentsData[1].Points[1];
    EXPECT_FLOAT_EQ(p.x, 1.0f + 2.0f * 0.000001f);
    EXPECT_FLOAT_EQ(p.y, 2.0f + 2.0f);

    // The ranges lie end to end from 0, so a stroke's start must equal the end of the one before
    // it.
    const auto ranges = TraceCurve::GeometryRange::Build(container->SegmentsData);
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_FLOAT_EQ(ranges[0].Start, 0.0f);
    EXPECT_FLOAT_EQ(ranges[1].Start, ranges[0].End);
    EXPECT_FLOAT_EQ(ranges[2].End, ranges[2].Start) << "a dot has no length";
}

TEST(TracingMath, HelpersKeepTheirEdgesAndNeverDivideByZero) {
    // The projection is clamped to the segment: x = 5 lies past the end and gives (2, 0, 0), while
    // x = -5 gives the start. Equal ends give that one point.
    EXPECT_EQ(MathHelper::NearestPointOnFiniteLine({0, 0, 0}, {2, 0, 0}, {5, 1, 0}), Vector3(2, 0, 0));
    EXPECT_EQ(MathHelper::NearestPointOnFiniteLine({0, 0, 0}, {2, 0, 0}, {-5, 1, 0}), Vector3(0, 0, 0));
    EXPECT_EQ(MathHelper::NearestPointOnFiniteLine({1, 1, 0}, {1, 1, 0}, {5, 5, 0}), Vector3(1, 1, 0));
    // This helper returns a signed distance along the direction and does not clamp. A zero
    // direction gives 0; for (-2, 0, 0) the direction is normalised first, so (3, 3) gives -3 and
    // not -6.
    EXPECT_FLOAT_EQ(MathHelper::NearestPointOnLine({0, 0, 0}, {0, 0, 0}, {3, 3, 0}), 0.0f);
    EXPECT_FLOAT_EQ(MathHelper::NearestPointOnLine({0, 0, 0}, {-2, 0, 0}, {3, 3, 0}), -3.0f);

    // The perpendicular through c = (1, 0) toward n = (2, 0): strictly ahead counts, level does not.
    const auto perpendicular = MathHelper::GetPerpendiculars({1, 0}, {2, 0});
    EXPECT_TRUE(MathHelper::HalfSpace(perpendicular[0], perpendicular[1], {1.5f, 3}));
    EXPECT_FALSE(MathHelper::HalfSpace(perpendicular[0], perpendicular[1], {1, 3}));
    EXPECT_FALSE(MathHelper::HalfSpace(perpendicular[0], perpendicular[1], {0.5f, 0}));
    // Equal points define no direction, so both results fall back to the point itself.
    const auto same = MathHelper::GetPerpendiculars({1, 1}, {1, 1});
    EXPECT_EQ(same[0], Vector2(1, 1));
    EXPECT_EQ(same[1], Vector2(1, 1));

    // Values nearer to zero than 0.000001 are pushed out to that size with their sign kept, and
    // zero counts as positive.
    EXPECT_FLOAT_EQ(MathHelper::GetNonZeroValue(0.0f), 0.000001f);
    EXPECT_FLOAT_EQ(MathHelper::GetNonZeroValue(-0.0000005f), -0.000001f);
    EXPECT_FLOAT_EQ(MathHelper::GetNonZeroValue(0.5f), 0.5f);
}

}  // namespace
}  // namespace tracing_test
