/*
 * Checks ear clipping of simple, concave and self-crossing outlines, and the geometry helpers
 * beside it. Small polygons are compared index by index, so the table also fixes the order in
 * which ears are clipped. Large ones are checked by count and area, since their exact triangles
 * don't matter. The output is clockwise throughout, and clockwise outlines have a positive signed
 * area.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/scene3d/cutting/MathExtensions.h"

namespace {

using CuttingGame::Extensions::MathExtensions;
using engine::Vector2;

TEST(Triangulation, ear_clipping_table) {
    struct Case {
        std::string name;
        std::vector<Vector2> polygon;
        std::vector<int> triangles;
    };
    // Indices refer to the polygon as given, even when it is walked backwards: the
    // counter-clockwise square is visited as 3, 2, 1, 0, so its first ear is 3, 2, 1. In the
    // concave case corner 1 is passed over and 1, 2, 3 goes first; then 0, 1, 3 lie on one line
    // and make a zero-area ear. The self-crossing outline would need 9 indices but yields 6.
    const std::vector<Case> cases = {
        {"a clockwise triangle is its own indices", {{0, 0}, {0, 1}, {1, 1}}, {0, 1, 2}},
        {"a counter-clockwise triangle is walked backwards", {{0, 0}, {1, 1}, {0, 1}}, {2, 1, 0}},
        {"a convex square clips the first ear", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {0, 1, 2, 0, 2, 3}},
        {"a counter-clockwise square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {3, 2, 1, 3, 1, 0}},
        {"a collinear point gives a zero-area ear",
         {{0, 0}, {0, 1}, {0, 2}, {2, 2}, {2, 0}},
         {0, 1, 2, 0, 2, 3, 0, 3, 4}},
        {"a concave corner is skipped",
         {{0, 2}, {1, 1}, {2, 2}, {2, 0}, {0, 0}},
         {1, 2, 3, 0, 1, 3, 0, 3, 4}},
        {"a pass without an ear clips nothing and the rest stays open",
         {{0, 2}, {0, 0}, {2, 1}, {2, 0}, {0, 1}},
         {2, 1, 0, 4, 3, 2}},
        {"no points", {}, {}},
        {"two points", {{0, 0}, {1, 1}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MathExtensions::Geometry::TriangulateNonConvexPolygonAsync(c.polygon).Result(),
                  c.triangles);
    }
}

// Large outlines, where ears look only at the points near them: a missed point would give an ear
// over it, so the triangles would overlap and their areas sum past the polygon's.
TEST(Triangulation, large_concave_polygons_are_covered_exactly) {
    struct Case {
        std::string name;
        std::vector<Vector2> polygon;
    };
    std::vector<Case> cases = {{"a star", {}}, {"a comb", {}}, {"a star far from the origin", {}}};
    for (int i = 0; i < 120; ++i) {
        // The angle runs downwards, which makes the outline clockwise. Alternating radii make
        // every second corner concave.
        float angle = -float(i) * 6.2831853f / 120.0f, radius = i % 2 ? 0.35f : 1.0f;
        cases[0].polygon.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
        // The same star at twice the size and shifted, so that code which assumes points around
        // the origin would show up.
        cases[2].polygon.emplace_back(50.0f + 2.0f * radius * std::cos(angle),
                                      -20.0f + 2.0f * radius * std::sin(angle));
    }
    // Teeth along the top, their gaps reaching near the base, then back along the bottom.
    for (int t = 0; t < 30; ++t) {
        cases[1].polygon.emplace_back(float(2 * t), 10.0f);
        cases[1].polygon.emplace_back(float(2 * t) + 1.0f, 10.0f);
        cases[1].polygon.emplace_back(float(2 * t) + 1.0f, 1.0f);
        cases[1].polygon.emplace_back(float(2 * t) + 2.0f, 1.0f);
    }
    cases[1].polygon.emplace_back(60.0f, 0.0f);
    cases[1].polygon.emplace_back(0.0f, 0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& polygon = c.polygon;
        auto triangles = MathExtensions::Geometry::TriangulateNonConvexPolygonAsync(polygon).Result();
        // A full triangulation of n points has n - 2 triangles: 118 for the stars and 120 for the
        // comb. Fewer would mean clipping stopped early.
        ASSERT_EQ(triangles.size(), 3 * (polygon.size() - 2));
        double sum = 0;
        for (size_t i = 0; i < triangles.size(); i += 3) {
            std::vector<Vector2> ear = {polygon[size_t(triangles[i])], polygon[size_t(triangles[i + 1])],
                                        polygon[size_t(triangles[i + 2])]};
            float area = MathExtensions::Geometry::GetPolygonSignedArea(ear);
            // Zero is allowed because collinear points give flat ears.
            EXPECT_GE(area, 0.0f) << "clockwise";
            sum += area;
        }
        double whole = std::fabs(MathExtensions::Geometry::GetPolygonSignedArea(polygon));
        // The tolerance is relative, 0.33 for the comb, because the coordinates and areas are
        // floats.
        EXPECT_NEAR(sum, whole, 1e-3 * whole);
    }
}

TEST(Triangulation, helpers_follow_the_clockwise_convention) {
    const std::vector<Vector2> clockwise = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    EXPECT_FLOAT_EQ(MathExtensions::Geometry::GetPolygonSignedArea(clockwise), 1.0f);
    EXPECT_TRUE(MathExtensions::Geometry::IsPolygonClockwiseOrientated(clockwise));
    const std::vector<Vector2> triangle = {{0, 0}, {0, 2}, {2, 2}};
    EXPECT_TRUE(MathExtensions::Geometry::IsPointInPolygon(triangle, {0.5f, 1.5f}));
    EXPECT_FALSE(MathExtensions::Geometry::IsPointInPolygon(triangle, {0, 1}))
        << "a point on an edge is outside";
    EXPECT_FALSE(MathExtensions::Geometry::IsPointInPolygon(triangle, {2, 0}));
    EXPECT_TRUE(MathExtensions::Geometry::IsPointInPolygon(triangle, {0, 0})) << "a corner's twin is inside";
}

TEST(Triangulation, a_canceled_token_fails_the_call_before_any_work) {
    engine::CancellationTokenSource source;
    source.Cancel();
    // Result isn't called: the exception comes from the call itself, so the caller gets no task.
    EXPECT_THROW(
        MathExtensions::Geometry::TriangulateNonConvexPolygonAsync({{0, 0}, {0, 1}, {1, 1}}, source.Token()),
        engine::OperationCanceledError);
}

}  // namespace
