/*
 * Checks float and integer rectangles: containment, overlap, edge edits, normalised coordinates
 * and clipping. Minimum edges belong to a rectangle and maximum edges do not, so neighbours that
 * share an edge neither overlap nor both claim a point on it.
 */
#include "engine/math/Rect.h"

#include <gtest/gtest.h>

#include "engine/math/RectInt.h"
#include "engine/math/Vector3.h"

namespace engine {
namespace {

TEST(Rect, ContainsIncludesMinEdgesAndExcludesMaxEdges) {
    Rect r(10, 20, 30, 40);  // x 10..40, y 20..60
    struct Case {
        Vector2 point;
        bool inside;
    };
    const Case cases[] = {
        {{10, 20}, true},  {{25, 40}, true},     {{39.99f, 59.99f}, true}, {{40, 30}, false},
        {{20, 60}, false}, {{9.99f, 30}, false}, {{20, 19.99f}, false},    {{40, 60}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(r.Contains(c.point), c.inside) << c.point;

    // Covers the same area as r, since 40 - 30 = 10 and 60 - 40 = 20. Negative sizes are accepted
    // only when the second argument is true.
    Rect inverted(40, 60, -30, -40);
    EXPECT_FALSE(inverted.Contains(Vector2(25, 40)));
    EXPECT_TRUE(inverted.Contains(Vector2(25, 40), true));
    EXPECT_TRUE(r.Contains(Vector3(25, 40, 99)));  // z is ignored
}

TEST(Rect, OverlapsNeedsSharedInterior) {
    Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.Overlaps(Rect(5, 5, 10, 10)));
    EXPECT_TRUE(r.Overlaps(Rect(2, 2, 1, 1)));
    EXPECT_FALSE(r.Overlaps(Rect(10, 0, 5, 5)));  // touching edges
    EXPECT_FALSE(r.Overlaps(Rect(0, -6, 10, 5)));
    EXPECT_FALSE(r.Overlaps(Rect(15, 5, -10, 2)));
    EXPECT_TRUE(r.Overlaps(Rect(15, 5, -10, 2), true));
}

TEST(Rect, EdgeSettersKeepTheOppositeEdge) {
    Rect r = Rect::MinMaxRect(1, 2, 5, 8);
    EXPECT_EQ(r, Rect(1, 2, 4, 6));
    // Moving one edge changes the size, whereas SetCenter keeps the size and moves the corner to
    // minus half of it.
    r.SetXMin(0);
    EXPECT_EQ(r.xMax(), 5.0f);
    EXPECT_EQ(r.width, 5.0f);
    r.SetYMax(10);
    EXPECT_EQ(r.yMin(), 2.0f);
    EXPECT_EQ(r.height, 8.0f);
    r.SetCenter(Vector2(0, 0));
    EXPECT_EQ(r, Rect(-2.5f, -4, 5, 8));
    EXPECT_EQ(r.center(), Vector2(0, 0));
}

TEST(Rect, NormalizedCoordinatesMapBothWaysAndClamp) {
    Rect r(100, 200, 50, 20);
    // 100 + 0.5 * 50 = 125 and 200 + 0.25 * 20 = 205.
    EXPECT_EQ(Rect::NormalizedToPoint(r, Vector2(0.5f, 0.25f)), Vector2(125, 205));
    EXPECT_EQ(Rect::NormalizedToPoint(r, Vector2(2, -1)), Vector2(150, 200));
    EXPECT_EQ(Rect::PointToNormalized(r, Vector2(125, 205)), Vector2(0.5f, 0.25f));
    EXPECT_EQ(Rect::PointToNormalized(r, Vector2(0, 1000)), Vector2(0, 1));
    // A rectangle without size would divide by zero; the result is 0.
    EXPECT_EQ(Rect::PointToNormalized(Rect(5, 5, 0, 0), Vector2(5, 5)), Vector2(0, 0));
}

TEST(RectInt, ContainsCellsUpToButNotIncludingTheMaxEdge) {
    RectInt r(0, 0, 4, 4);
    EXPECT_TRUE(r.Contains(Vector2Int(0, 0)));
    EXPECT_TRUE(r.Contains(Vector2Int(3, 3)));
    EXPECT_FALSE(r.Contains(Vector2Int(4, 0)));
    EXPECT_FALSE(r.Overlaps(RectInt(4, 0, 2, 2)));
    // Spans x -2 to 8, which clips to 0 to 4; y 1 to 3 already fits.
    RectInt clipped(-2, 1, 10, 2);
    clipped.ClampToBounds(r);
    EXPECT_EQ(clipped, RectInt(0, 1, 4, 2));
    Rect asFloat = RectInt(1, 2, 3, 4);
    EXPECT_EQ(asFloat, Rect(1, 2, 3, 4));
}

}  // namespace
}  // namespace engine
