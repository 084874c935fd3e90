#include <gtest/gtest.h>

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
    EXPECT_THROW(
        MathExtensions::Geometry::TriangulateNonConvexPolygonAsync({{0, 0}, {0, 1}, {1, 1}}, source.Token()),
        engine::OperationCanceledError);
}

}  // namespace
