/*
 * Checks the volume queries: which colliders a sphere or box overlaps, and how far and which way
 * one collider must move to leave another. The overlap test lays out five objects around the
 * origin and compares sorted object names for each query shape, layer mask and trigger setting.
 * The penetration test passes poses explicitly, so the places where its two boxes stand in the
 * scene do not matter. No frame is stepped in either test, so the queries have to see colliders as
 * soon as they are created.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "PhysicsTestKit.h"
#include "engine/physics3d/CapsuleCollider.h"
#include "engine/physics3d/Physics.h"
#include "engine/physics3d/SphereCollider.h"
#include "engine/testing/World.h"

using engine::Collider;
using engine::GameObject;
using engine::Physics;
using engine::Quaternion;
using engine::QueryTriggerInteraction;
using engine::Vector3;
using physics3d_test::Body;
using physics3d_test::MakeBox;

namespace {

struct QueryTest : ::testing::Test {
    engine::testing::World world{0.02f};
};

// Sorting makes the comparison independent of the order in which a query returns its colliders.
// Duplicates are kept, so a collider reported twice would fail the test.
std::vector<std::string> Names(std::vector<Collider*> colliders) {
    std::vector<std::string> names;
    for (Collider* c : colliders) names.push_back(c->gameObject().name);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST_F(QueryTest, OverlapQueriesFindCollidersByShapeLayerAndTriggerFlag) {
    MakeBox("Box", {0, 0, 0}, {1, 1, 1}, Body::None);
    MakeBox("Zone", {3, 0, 0}, {1, 1, 1}, Body::None, true);
    // Gravity is off and the box hangs at y = 3, so its underside is at 2.5. Layer 9 lets a mask
    // single it out.
    MakeBox("Moving", {0, 3, 0}, {1, 1, 1}, Body::Dynamic, false, false).layer = 9;
    GameObject& ball = GameObject::Create("Ball");
    ball.transform().SetPosition({0, 0, 3});
    ball.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
    GameObject& pill = GameObject::Create("Pill");
    pill.transform().SetPosition({-3, 0, 0});
    pill.AddComponent<engine::CapsuleCollider>().SetDirection(0);  // along x: reaches x = -2

    using Names_ = std::vector<std::string>;
    struct Case {
        const char* name;
        Vector3 center;
        float radius;
        int mask;
        QueryTriggerInteraction triggers;
        Names_ expected;
    };
    // The distances are chosen close to the limit. From x = 1.5 the faces of Box (0.5) and Zone
    // (2.5) are both 1.0 away, so radius 1.05 just reaches them. The ball's surface starts at z =
    // 2.5: a sphere at 1.4 with radius 0.5 ends at 1.9, one at 1.6 with radius 0.95 ends at 2.55.
    const std::array<Case, 7> cases{{
        {"inside a box", {0, 0, 0}, 0.1f, Physics::ALL_LAYERS, QueryTriggerInteraction::UseGlobal, {"Box"}},
        {"between box and zone",
         {1.5f, 0, 0},
         1.05f,
         Physics::ALL_LAYERS,
         QueryTriggerInteraction::UseGlobal,
         {"Box", "Zone"}},
        {"triggers ignored",
         {1.5f, 0, 0},
         1.05f,
         Physics::ALL_LAYERS,
         QueryTriggerInteraction::Ignore,
         {"Box"}},
        {"just short of the ball",
         {0, 0, 1.4f},
         0.5f,
         Physics::ALL_LAYERS,
         QueryTriggerInteraction::UseGlobal,
         {}},
        {"touching the ball",
         {0, 0, 1.6f},
         0.95f,
         Physics::ALL_LAYERS,
         QueryTriggerInteraction::UseGlobal,
         {"Ball"}},
        {"a body on layer 9",
         {0, 2, 0},
         0.6f,
         Physics::ALL_LAYERS,
         QueryTriggerInteraction::UseGlobal,
         {"Moving"}},
        {"layer 9 masked out", {0, 2, 0}, 0.6f, ~(1 << 9), QueryTriggerInteraction::UseGlobal, {}},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Names(Physics::OverlapSphere(c.center, c.radius, c.mask, c.triggers)), c.expected);
    }
    EXPECT_EQ(Names(Physics::OverlapSphere({-1.9f, 0, 0}, 0.2f)), (Names_{"Pill"}));
    // The second argument holds half extents: 1.2 around x = 1.5 covers 0.3 to 2.7 and reaches
    // both boxes, while 0.9 covers 0.6 to 2.4 and fits in the gap between them.
    EXPECT_EQ(Names(Physics::OverlapBox({1.5f, 0, 0}, {1.2f, 0.1f, 0.1f})), (Names_{"Box", "Zone"}));
    EXPECT_EQ(Names(Physics::OverlapBox({1.5f, 0, 0}, {0.9f, 0.1f, 0.1f})), Names_{});
    // The turn about z stands the long side up along y, leaving only 1.4 to 1.6 covered along x.
    EXPECT_EQ(Names(Physics::OverlapBox({1.5f, 0, 0}, {0.9f, 0.1f, 0.1f}, Quaternion::Euler(0, 0, 90))),
              Names_{});
    EXPECT_FALSE(Physics::CheckSphere({0, -5, 0}, 1.0f));
}

TEST_F(QueryTest, ComputePenetrationGivesTheShortestWayOutAtTheGivenPoses) {
    GameObject& a = MakeBox("A", {0, 0, 0}, {1, 1, 1}, Body::None);
    // B stands 10 units away in the scene, so an overlap can be found only if the poses passed in
    // replace the transforms.
    GameObject& b = MakeBox("B", {10, 0, 0}, {1, 1, 1}, Body::None);
    auto& boxA = *a.GetComponent<engine::BoxCollider>();
    auto& boxB = *b.GetComponent<engine::BoxCollider>();
    Vector3 direction;
    float distance = 0.0f;
    // Placed 0.7 apart along x, the boxes overlap by 0.3; A leaves towards -x.
    ASSERT_TRUE(Physics::ComputePenetration(boxA, {0, 0, 0}, Quaternion::identity, boxB, {0.7f, 0.05f, 0},
                                            Quaternion::identity, direction, distance));
    EXPECT_NEAR(distance, 0.3f, 1e-3f);
    EXPECT_NEAR(direction.x, -1.0f, 1e-3f);
    EXPECT_FALSE(Physics::ComputePenetration(boxA, {0, 0, 0}, Quaternion::identity, boxB, {1.2f, 0, 0},
                                             Quaternion::identity, direction, distance));
    // A disabled collider and a centre offset are taken into account.
    boxB.SetEnabled(false);
    // With the offset, the pose (0.7, 0, 0) puts B's box at y = 2, from 1.5 to 2.5, clear of A's
    // top at 0.5.
    boxB.SetCenter({0, 2, 0});
    EXPECT_FALSE(Physics::ComputePenetration(boxA, {0, 0, 0}, Quaternion::identity, boxB, {0.7f, 0, 0},
                                             Quaternion::identity, direction, distance));
    // Pose -1.6 plus offset 2 puts B's centre at y = 0.4, which leaves an overlap of 1 - 0.4 =
    // 0.6, and A gets out downwards. B is still disabled here, so being disabled does not stop the
    // computation.
    ASSERT_TRUE(Physics::ComputePenetration(boxA, {0, 0, 0}, Quaternion::identity, boxB, {0, -1.6f, 0},
                                            Quaternion::identity, direction, distance));
    EXPECT_NEAR(distance, 0.6f, 1e-3f);
    EXPECT_NEAR(direction.y, -1.0f, 1e-3f);
}
