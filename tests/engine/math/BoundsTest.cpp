/*
 * Checks the box, ray and plane math against values worked out by hand. The cases favour the
 * borders: touching faces, a ray that starts inside a box, and rays parallel to a face or plane.
 * Distances along a ray are in world units because Ray normalizes its direction, and several
 * expected values rest on that.
 */
#include "engine/math/Bounds.h"

#include <gtest/gtest.h>

#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "tests/engine/math/MathExpect.h"

namespace engine {
namespace {

using testing_math::Near;

TEST(Bounds, EncapsulateGrowsToHoldPointsAndBoxes) {
    // The second argument is the full size, so this box runs from -1 to 1 on each axis.
    Bounds b(Vector3::zero, Vector3(2, 2, 2));
    b.Encapsulate(Vector3(3, 0, 0));
    EXPECT_EQ(b.min(), Vector3(-1, -1, -1));
    EXPECT_EQ(b.max(), Vector3(3, 1, 1));
    EXPECT_EQ(b.center, Vector3(1, 0, 0));
    b.Encapsulate(Vector3(0, 0, 0));  // already inside: unchanged
    EXPECT_EQ(b.size(), Vector3(4, 2, 2));
    // This box spans y -5.5 to -4.5 and lies inside the old range on x and z, so only the lower y
    // limit moves.
    b.Encapsulate(Bounds(Vector3(0, -5, 0), Vector3(1, 1, 1)));
    EXPECT_EQ(b.min(), Vector3(-1, -5.5f, -1));
    EXPECT_EQ(b.max(), Vector3(3, 1, 1));
    // Expand adds its amount to the whole size, not to each side: 4, 6.5 and 2 become 6, 8.5 and
    // 4.
    b.Expand(2.0f);
    EXPECT_EQ(b.size(), Vector3(6, 8.5f, 4));
}

TEST(Bounds, ContainsAndIntersectsIncludeTheFaces) {
    Bounds b(Vector3::zero, Vector3(2, 2, 2));
    EXPECT_TRUE(b.Contains(Vector3(1, 1, 1)));
    EXPECT_TRUE(b.Contains(Vector3(0, -1, 0.5f)));
    EXPECT_FALSE(b.Contains(Vector3(0, 1.01f, 0)));
    struct Case {
        Bounds other;
        bool intersects;
    };
    const Case cases[] = {
        {Bounds(Vector3(1.5f, 0, 0), Vector3(1, 1, 1)), true},
        {Bounds(Vector3(2, 0, 0), Vector3(2, 2, 2)), true},  // touching faces
        {Bounds(Vector3(2.1f, 0, 0), Vector3(2, 2, 2)), false},
        {Bounds(Vector3(0, 0, 0), Vector3(0.1f, 0.1f, 0.1f)), true},
        {Bounds(Vector3(1.5f, 1.5f, 1.5f), Vector3(0.9f, 0.9f, 0.9f)), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(b.Intersects(c.other), c.intersects) << c.other;
        // The test is repeated with the boxes swapped, since the answer may not depend on which
        // one asks.
        EXPECT_EQ(c.other.Intersects(b), c.intersects) << c.other;
    }
}

TEST(Bounds, IntersectRayReportsTheEntryDistance) {
    Bounds b(Vector3(0, 0, 10), Vector3(2, 2, 2));  // z 9..11
    struct Case {
        Ray ray;
        bool hit;
        float distance;
    };
    // In the diagonal case the ray gains x and z equally and meets the box at x -1, z 9, after 9
    // times the root of 2. The last ray has already climbed to y 9 when it reaches z 9, so it
    // misses.
    const Case cases[] = {
        {Ray(Vector3::zero, Vector3::forward), true, 9.0f},
        {Ray(Vector3(0, 0, 20), Vector3::back), true, 9.0f},
        {Ray(Vector3::zero, Vector3::back), false, 0.0f},
        {Ray(Vector3(0, 0, 10), Vector3::right), true, 0.0f},    // starts inside
        {Ray(Vector3(5, 0, 0), Vector3::forward), false, 0.0f},  // parallel, outside the slab
        {Ray(Vector3(-10, 0, 0), Vector3(10, 0, 10)), true, 9.0f * 1.41421356f},
        {Ray(Vector3(0, 0, 0), Vector3(0, 1, 1)), false, 0.0f},
    };
    for (const Case& c : cases) {
        // Starting at -1 shows that a miss also writes the distance, as 0.
        float distance = -1.0f;
        EXPECT_EQ(b.IntersectRay(c.ray, distance), c.hit) << c.ray;
        EXPECT_NEAR(distance, c.distance, 1e-4f) << c.ray;
    }
}

TEST(Bounds, ClosestPointAndSqrDistance) {
    Bounds b(Vector3::zero, Vector3(2, 2, 2));
    EXPECT_EQ(b.ClosestPoint(Vector3(0.5f, 0, 0)), Vector3(0.5f, 0, 0));
    EXPECT_EQ(b.ClosestPoint(Vector3(5, 0.5f, -3)), Vector3(1, 0.5f, -1));
    EXPECT_EQ(b.SqrDistance(Vector3(0.5f, 0, 0)), 0.0f);
    EXPECT_FLOAT_EQ(b.SqrDistance(Vector3(4, 5, 0)), 9.0f + 16.0f);
}

TEST(Ray, NormalizesItsDirection) {
    Ray ray(Vector3(1, 0, 0), Vector3(0, 0, 5));
    EXPECT_EQ(ray.direction, Vector3::forward);
    // With an unnormalized direction of length 5, the same call would give z 12.5.
    EXPECT_EQ(ray.GetPoint(2.5f), Vector3(1, 0, 2.5f));
}

TEST(Plane, RaycastAndDistances) {
    // The normal comes first and is normalized from length 3. The stored distance is minus the dot
    // product of normal and point, hence -2 for a plane at y 2.
    Plane ground(Vector3::up * 3.0f, Vector3(0, 2, 0));  // y = 2, facing up
    EXPECT_EQ(ground.normal, Vector3::up);
    EXPECT_FLOAT_EQ(ground.distance, -2.0f);
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint(Vector3(7, 5, 1)), 3.0f);
    EXPECT_TRUE(ground.GetSide(Vector3(0, 3, 0)));
    EXPECT_FALSE(ground.GetSide(Vector3(0, 1, 0)));
    EXPECT_EQ(ground.ClosestPointOnPlane(Vector3(4, -1, 4)), Vector3(4, 2, 4));

    float enter = 0.0f;
    // The ray drops 8 units in y while moving equally in z, so its length is 8 times the root of
    // 2.
    EXPECT_TRUE(ground.Raycast(Ray(Vector3(0, 10, 0), Vector3(0, -1, 1)), enter));
    EXPECT_NEAR(enter, 8.0f * 1.41421356f, 1e-4f);
    // Pointing away counts as a miss, but enter still receives the signed distance, -8; a parallel
    // ray gives 0.
    EXPECT_FALSE(ground.Raycast(Ray(Vector3(0, 10, 0), Vector3::up), enter));
    EXPECT_NEAR(enter, -8.0f, 1e-4f);
    EXPECT_FALSE(ground.Raycast(Ray(Vector3(0, 10, 0), Vector3::right), enter));
    EXPECT_EQ(enter, 0.0f);

    // The order of the points sets the facing: right cross up gives forward.
    Plane fromPoints(Vector3::zero, Vector3::right, Vector3::up);
    EXPECT_TRUE(Near(fromPoints.normal, Vector3::forward));
}

}  // namespace
}  // namespace engine
