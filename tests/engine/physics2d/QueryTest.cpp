/*
 * Places a few colliders of known size, asks Physics2D what lies at a point, in a shape or along a
 * ray, and compares the answer with results worked out by hand. Larger sets of cases sit in tables
 * walked by one loop, with names sorted first where order does not matter. No test here advances
 * the world: queries must see creation, movement and settings at once. Some switches that steer
 * queries are static members of Physics2D, so the order in which a test sets them decides what its
 * later queries return.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics2d/CapsuleCollider2D.h"
#include "engine/physics2d/EdgeCollider2D.h"
#include "tests/engine/physics2d/Physics2DFixture.h"

using engine::Collider2D;
using engine::ContactFilter2D;
using engine::Physics2D;
using engine::Vector2;
using engine::Vector3;
using physics2d_test::Body;
using physics2d_test::Physics2DTest;

namespace {

// Takes a copy, so the caller's list keeps its order. Repeats survive the sort, so a collider
// reported twice still fails a comparison with a list that names it once.
std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// One row of the table of overlap queries. What size means depends on kind: a point ignores it, a
// circle reads only x, and a box takes it as full width and height, so 3.2 wide around x 2.5 runs
// from 0.9 to 4.1. The angle is in degrees and is read for boxes only.
struct ShapeQuery {
    const char* what;
    enum Kind { Point, Circle, Box } kind;
    Vector2 center;
    Vector2 size;  // circle: x is the radius
    float angle;
    std::vector<std::string> expected;
};

}  // namespace

TEST_F(Physics2DTest, OverlapQueriesFindExactlyTheShapesTheyTouch) {
    Box("box", {0, 0}, {2, 2});
    Circle("circle", {5, 0}, 1);
    auto& ell = Object("ell", {10, 0}).AddComponent<engine::PolygonCollider2D>();
    // An L in local space, shifted by the object to x 10: the foot covers x 10 to 12 up to y 1,
    // the arm x 10 to 11 up to y 2. The square beyond x 11 and above y 1 is the notch, inside the
    // bounds but outside the shape.
    ell.SetPath(0, {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    auto& capsule = Object("capsule", {0, 5}).AddComponent<engine::CapsuleCollider2D>();
    // Width 1 gives a radius of 0.5, so the upper cap is centred on (0, 6) and ends at y 6.5. The
    // point (0.45, 6.45) lies about 0.64 from that centre: within the bounding box, yet outside
    // the capsule.
    capsule.SetSize({1, 3});
    auto& edge = Object("edge", {5, 5}).AddComponent<engine::EdgeCollider2D>();
    edge.SetPoints({{-1, 0}, {1, 0}});

    // Near misses are paired with near hits to catch tests against bounds only. The point (5.8,
    // 0.8) is about 1.13 from the circle's centre, beyond its radius of 1. The 0.5 box at x 1.3
    // reaches left to 1.05 unturned, short of the box's side at 1, but its half diagonal of about
    // 0.354 brings a corner to 0.946 once turned by 45 degrees.
    const std::vector<ShapeQuery> cases = {
        {"point inside the box", ShapeQuery::Point, {0.5f, 0.5f}, {}, 0, {"box"}},
        {"point just outside the box", ShapeQuery::Point, {1.05f, 0}, {}, 0, {}},
        {"point inside the circle", ShapeQuery::Point, {5.9f, 0}, {}, 0, {"circle"}},
        {"point in the circle's bounding square only", ShapeQuery::Point, {5.8f, 0.8f}, {}, 0, {}},
        {"point in the polygon's upright arm", ShapeQuery::Point, {10.5f, 1.5f}, {}, 0, {"ell"}},
        {"point in the polygon's notch", ShapeQuery::Point, {11.5f, 1.5f}, {}, 0, {}},
        {"point in the capsule's round end", ShapeQuery::Point, {0, 6.4f}, {}, 0, {"capsule"}},
        {"point beside the capsule's round end", ShapeQuery::Point, {0.45f, 6.45f}, {}, 0, {}},
        {"point on an edge (no inside)", ShapeQuery::Point, {5, 5}, {}, 0, {}},
        {"circle reaching over the box edge", ShapeQuery::Circle, {1.5f, 0}, {0.6f, 0}, 0, {"box"}},
        {"circle between box and circle", ShapeQuery::Circle, {3, 0}, {1.2f, 0}, 0, {"circle"}},
        {"small circle on the edge", ShapeQuery::Circle, {5, 5.05f}, {0.1f, 0}, 0, {"edge"}},
        {"long box spanning box and circle", ShapeQuery::Box, {2.5f, 0}, {3.2f, 0.2f}, 0, {"box", "circle"}},
        {"box inside the polygon's notch", ShapeQuery::Box, {11.6f, 1.6f}, {0.4f, 0.4f}, 45, {}},
        {"box reaching out of the notch", ShapeQuery::Box, {11.6f, 1.6f}, {1.4f, 0.4f}, 0, {"ell"}},
        {"unturned box short of the box", ShapeQuery::Box, {1.3f, 0}, {0.5f, 0.5f}, 0, {}},
        {"turned box whose corner reaches the box", ShapeQuery::Box, {1.3f, 0}, {0.5f, 0.5f}, 45, {"box"}},
    };
    for (const ShapeQuery& q : cases) {
        std::vector<Collider2D*> found;
        switch (q.kind) {
            case ShapeQuery::Point:
                found = Physics2D::OverlapPointAll(q.center);
                break;
            case ShapeQuery::Circle:
                found = Physics2D::OverlapCircleAll(q.center, q.size.x);
                break;
            case ShapeQuery::Box:
                found = Physics2D::OverlapBoxAll(q.center, q.size, q.angle);
                break;
        }
        EXPECT_EQ(Sorted(Names(found)), Sorted(q.expected)) << q.what;
    }
}

TEST_F(Physics2DTest, LayerMasksAndTriggerFiltersChooseWhatQueriesSee) {
    const int special = 8;
    const int ignoreRaycast = 2;
    // The four boxes share one place and size, so geometry cannot tell them apart and a difference
    // in the results comes from layer or trigger flag alone. The first two are on layer 0.
    Box("solid", {0, 0}, {1, 1});
    Box("sensor", {0, 0}, {1, 1}, Body::None, true);
    Box("special", {0, 0}, {1, 1}, Body::None, false, special);
    Box("hidden", {0, 0}, {1, 1}, Body::None, false, ignoreRaycast);

    struct MaskCase {
        const char* what;
        int mask;
        bool hitTriggers;
        std::vector<std::string> expected;
    };
    const std::vector<MaskCase> maskCases = {
        {"default mask skips Ignore Raycast",
         Physics2D::DefaultRaycastLayers,
         true,
         {"sensor", "solid", "special"}},
        {"all layers", Physics2D::AllLayers, true, {"hidden", "sensor", "solid", "special"}},
        {"triggers off for queries", Physics2D::AllLayers, false, {"hidden", "solid", "special"}},
        {"one layer", 1 << special, true, {"special"}},
        {"Default layer", 1 << 0, true, {"sensor", "solid"}},
        {"empty mask", 0, true, {}},
    };
    for (const MaskCase& c : maskCases) {
        Physics2D::queriesHitTriggers = c.hitTriggers;
        EXPECT_EQ(Sorted(Names(Physics2D::OverlapPointAll({0, 0}, c.mask))), Sorted(c.expected)) << c.what;
        // A small circle well inside the same boxes must give the same answer as the point, so
        // both query forms are held to one rule for masks and triggers.
        EXPECT_EQ(Sorted(Names(Physics2D::OverlapCircleAll({0.2f, 0}, 0.1f, c.mask))), Sorted(c.expected))
            << c.what;
    }
    Physics2D::queriesHitTriggers = true;

    // The contact-filter forms ignore queriesHitTriggers: the filter decides.
    Physics2D::queriesHitTriggers = false;
    // Covers x 0.15 to 0.65 and so overlaps all four boxes, which end at x 0.5. It is created
    // after the mask cases, whose expected lists do not name it.
    auto& probe = Box("probe", {0.4f, 0}, {0.5f, 0.5f});
    struct FilterCase {
        const char* what;
        ContactFilter2D filter;
        std::vector<std::string> expected;
    };
    const std::vector<FilterCase> filterCases = {
        {"default filter leaves triggers out", ContactFilter2D(), {"hidden", "solid", "special"}},
        {"no filter", ContactFilter2D::NoFilter(), {"hidden", "sensor", "solid", "special"}},
        {"layer mask", ContactFilter2D().SetLayerMask(1 << special), {"special"}},
        {"layer mask with triggers", ContactFilter2D::NoFilter().SetLayerMask(1 << 0), {"sensor", "solid"}},
        {"depth band misses z 0", ContactFilter2D::NoFilter().SetDepth(1, 5), {}},
    };
    for (const FilterCase& c : filterCases) {
        std::vector<Collider2D*> found;
        EXPECT_EQ(Physics2D::OverlapCollider(probe, c.filter, found), int(c.expected.size())) << c.what;
        EXPECT_EQ(Sorted(Names(found)), Sorted(c.expected)) << c.what;
        // IsFiltering returns true for a collider the filter rejects. OverlapCollider leaves its
        // own probe out, but the box query from x 0.1 to 0.3 also meets the probe. The default
        // filter therefore gives 3 names plus 1, while the mask for the special layer rejects the
        // probe and gives 1 plus 0.
        int probeSeen = c.filter.IsFiltering(probe) ? 0 : 1;  // the probe itself is under the box query
        EXPECT_EQ(Physics2D::OverlapBox({0.2f, 0}, {0.2f, 0.2f}, 0, c.filter, found),
                  int(c.expected.size()) + probeSeen)
            << c.what;
    }
}

TEST_F(Physics2DTest, QueriesSeeMovedRotatedAndScaledTransformsWithoutAStep) {
    auto& box = Box("box", {0, 0}, {1, 1});
    auto& dynamic = Box("dynamic", {20, 0}, {1, 1}, Body::Dynamic);
    auto& parent = Object("parent", {-10, 0});
    auto& child = Object("child", {0, 0});
    // Passing false keeps the child's local pose instead of its world pose. The local position set
    // next is thus relative to the parent at x -10 and puts the child at world (-8, 0).
    child.transform().SetParent(&parent.transform(), false);
    child.transform().SetLocalPosition({2, 0, 0});
    auto& childBox = child.AddComponent<engine::BoxCollider2D>();
    childBox.SetSize({0.5f, 0.5f});
    // The first queries run before anything moves, so the later ones must notice a change to
    // shapes that have already been queried.
    ASSERT_EQ(Physics2D::OverlapPoint({0, 0}), &box);
    ASSERT_EQ(Physics2D::OverlapPoint({-8, 0}), &childBox);

    box.transform().SetPosition({10, 0, 0});
    dynamic.transform().SetPosition({30, 0, 0});
    // A quarter turn about z carries the child's local offset (2, 0) to (0, 2), so its box goes
    // from (-8, 0) to (-10, 2) though only the parent was touched.
    parent.transform().SetEulerAngles({0, 0, 90});
    EXPECT_EQ(Physics2D::OverlapPoint({10, 0}), &box) << "moved";
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr) << "left its old place";
    EXPECT_EQ(Physics2D::OverlapPoint({30, 0}), &dynamic) << "a body teleports with its transform";
    EXPECT_EQ(Physics2D::OverlapPoint({-10, 2}), &childBox) << "a child follows its parent's turn";

    // Scale multiplies the collider's size: 1 by 3 reaches from x 8.5 to 11.5 and contains 11.4.
    // With size 0.2 the same scale gives a width of 0.6, ending at 10.3.
    box.transform().SetLocalScale({3, 3, 1});
    EXPECT_EQ(Physics2D::OverlapPoint({11.4f, 0}), &box) << "grown";
    box.SetSize({0.2f, 0.2f});
    EXPECT_EQ(Physics2D::OverlapPoint({11.4f, 0}), nullptr) << "a changed size is seen at once";
}

TEST_F(Physics2DTest, RaycastsReportHitsInDistanceOrderWithPointAndNormal) {
    auto& near = Box("near", {3, 0}, {1, 1});
    Box("middle", {6, 0}, {1, 1});
    Box("far", {9, 0}, {1, 1}, Body::None, false, 8);

    // The direction has length 2, yet the distances below are in world units, 2.5 to the first
    // face at x 2.5. Length must not scale the result.
    auto all = Physics2D::RaycastAll({0, 0}, {2, 0});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider.get(), &near);
    EXPECT_NEAR(all[0].distance, 2.5f, 1e-4f);
    EXPECT_NEAR(all[1].distance, 5.5f, 1e-4f);
    EXPECT_NEAR(all[2].distance, 8.5f, 1e-4f);
    EXPECT_NEAR(all[0].point.x, 2.5f, 1e-4f);
    EXPECT_NEAR(all[0].normal.x, -1.0f, 1e-4f);

    // The limit of 6 lies beyond the second box's face at 5.5 and short of the third's at 8.5.
    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 6.0f).size(), 2u) << "a cast ends at its distance";
    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, Physics2D::INF, 1 << 8).size(), 1u) << "layer mask";
    EXPECT_FALSE(Physics2D::Raycast({0, 1}, {1, 0})) << "a ray above everything";

    auto inside = Physics2D::Raycast({3, 0}, {1, 0});
    EXPECT_EQ(inside.collider.get(), &near);
    EXPECT_EQ(inside.distance, 0.0f) << "a ray starting inside hits at once";
    // With this off, a collider that contains the origin is skipped altogether, even though the
    // ray leaves through its far face, so the next box is the first hit. The switch is static and
    // is turned back on for the queries below.
    Physics2D::queriesStartInColliders = false;
    EXPECT_EQ(Physics2D::Raycast({3, 0}, {1, 0}).collider->gameObject().name, "middle");
    Physics2D::queriesStartInColliders = true;

    EXPECT_EQ(Physics2D::Raycast({6.2f, 0.3f}, Vector2::zero).collider->gameObject().name, "middle")
        << "a zero-length ray finds the collider under its point";

    // A 3D ray that looks along z at the plane of the 2D shapes. The box lies at z 0, so the
    // distance from z -10 is 10, measured along the ray.
    engine::Ray camera(Vector3(6, 0, -10), Vector3(0, 0, 1));
    auto hit = Physics2D::GetRayIntersection(camera);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name, "middle");
    EXPECT_NEAR(hit.distance, 10.0f, 1e-4f);
}

TEST_F(Physics2DTest, OverlapPointPrefersTheLowestDepth) {
    auto& back = Box("back", {0, 0}, {1, 1});
    // The helper places objects at z 0, so depth has to be set afterwards. Depth does not separate
    // the shapes: both still cover the same point.
    back.transform().SetPosition({0, 0, 5});
    auto& front = Box("front", {0, 0}, {1, 1});
    front.transform().SetPosition({0, 0, -2});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), &front);
    // Compared unsorted on purpose, since the order by rising z is what is being checked.
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0})), (std::vector<std::string>{"front", "back"}));
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, Physics2D::AllLayers, 0, 10), &back) << "depth band";
}

TEST_F(Physics2DTest, OverlapColliderFindsStaticNeighboursButNotItselfOrDisabledOnes) {
    // The touch kit's interaction colliders: plain static boxes with no bodies.
    auto& self = Box("self", {0, 0}, {1, 1});
    auto& a = Box("a", {0.8f, 0}, {1, 1});
    Box("b", {3, 0}, {1, 1});
    ContactFilter2D filter;
    std::vector<Collider2D*> found;
    // The neighbour starts at x 0.3, inside the right side at 0.5, while the other box starts at
    // 2.5. The return value is the number of colliders found.
    EXPECT_EQ(self.OverlapCollider(filter, found), 1);
    EXPECT_EQ(Names(found), std::vector<std::string>{"a"});

    a.SetEnabled(false);
    EXPECT_EQ(self.OverlapCollider(filter, found), 0) << "a disabled neighbour is not there";
    // Switched back on first, so that the next empty result can only come from the disabled
    // collider that asks.
    a.SetEnabled(true);
    self.SetEnabled(false);
    EXPECT_EQ(self.OverlapCollider(filter, found), 0) << "a disabled collider overlaps nothing";
}
