/*
 * Checks a mesh-shaped collider whose triangles are replaced while the simulation runs, whose
 * triangle list is bad, or which is convex on a dynamic body. The first two tests build a new
 * world per case, let 0.5-sized boxes fall towards a square floor, then swap the mesh or move its
 * object and step on. Their outcome is read from box heights: a box resting on y = 0 has its
 * centre at 0.25, and one without a floor drops past zero. The other two tests run in the
 * fixture's world and also look at the log, raycasts and bounds.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "PhysicsTestKit.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Physics.h"
#include "engine/testing/World.h"

using engine::GameObject;
using engine::MeshCollider;
using engine::Vector3;
using physics3d_test::Body;
using physics3d_test::MakeBox;

namespace {

// A floor square of half-size 1.5 around (x, 0, 0), as the hole game's ground pieces are:
// the object stays at the origin and the vertices carry the placement.
void SetFloorAt(MeshCollider& collider, float x) {
    // Both triangles are wound so that (v1 - v0) x (v2 - v0) points to +y, the side the boxes land
    // on. For x = 5 the square spans 3.5 to 6.5 along x.
    collider.SetMesh({{x - 1.5f, 0, -1.5f}, {x - 1.5f, 0, 1.5f}, {x + 1.5f, 0, 1.5f}, {x + 1.5f, 0, -1.5f}},
                     {0, 1, 2, 0, 2, 3});
}

struct MeshColliderTest : ::testing::Test {
    engine::testing::World world{0.02f};
};

}  // namespace

TEST_F(MeshColliderTest, AMeshRebuiltBetweenFramesStopsAFallingBoxOnlyWhereTheNewMeshIs) {
    struct Case {
        const char* name;
        float floorAfter;   // x of the floor after the rebuild
        bool leftStopped;   // the box falling at x = 0
        bool rightStopped;  // the box falling at x = 5
    };
    // The floor reaches 1.5 to either side of its x and the boxes are 5 apart, so it can hold at
    // most one of them. At 20 it spans 18.5 to 21.5 and is under neither.
    const std::array<Case, 3> cases{{
        {"floor stays", 0.0f, true, false},
        {"floor moves under the other box", 5.0f, false, true},
        {"floor moves away from both", 20.0f, false, false},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::World fresh{0.02f};
        GameObject& floor = GameObject::Create("Floor");
        auto& mesh = floor.AddComponent<MeshCollider>();
        SetFloorAt(mesh, 0.0f);
        GameObject& left = MakeBox("Left", {0, 2, 0}, {0.5f, 0.5f, 0.5f}, Body::Dynamic);
        GameObject& right = MakeBox("Right", {5, 2, 0}, {0.5f, 0.5f, 0.5f}, Body::Dynamic);
        fresh.Frame(10);  // both still falling, about 0.2 units down
        // The swap must come while both boxes are still in the air, before either has touched the
        // old floor. The 100 frames after it are two seconds, ample for the remaining fall.
        SetFloorAt(mesh, c.floorAfter);
        fresh.Frame(100);
        // 0.2 lies just under the resting height of 0.25, so a box that sank into the floor or
        // fell through it does not count as stopped.
        auto stopped = [](GameObject& box) { return box.transform().position().y > 0.2f; };
        EXPECT_EQ(stopped(left), c.leftStopped) << left.transform().position();
        EXPECT_EQ(stopped(right), c.rightStopped) << right.transform().position();
        if (c.leftStopped) {
            EXPECT_NEAR(left.transform().position().y, 0.25f, 0.03f);
        }
        if (c.rightStopped) {
            EXPECT_NEAR(right.transform().position().y, 0.25f, 0.03f);
        }
    }
}

TEST_F(MeshColliderTest, ABoxAsleepOnAMeshWakesAndFallsWhenTheMeshIsRebuiltOrMovedAway) {
    for (bool moveTheObject : {false, true}) {
        SCOPED_TRACE(moveTheObject ? "moved" : "rebuilt");
        engine::testing::World fresh{0.02f};
        GameObject& floor = GameObject::Create("Floor");
        auto& mesh = floor.AddComponent<MeshCollider>();
        SetFloorAt(mesh, 0.0f);
        GameObject& box = MakeBox("Box", {0, 0.3f, 0}, {0.5f, 0.5f, 0.5f}, Body::Dynamic);
        auto& body = *box.GetComponent<engine::Rigidbody>();
        fresh.Seconds(4.0f);
        // Without this precondition the wake-up check below would also pass for a box that had
        // never gone to sleep.
        ASSERT_TRUE(body.IsSleeping());
        // Both branches take the floor away from x = 0, one through the transform and one through
        // the vertices, and each has to wake the sleeping box.
        if (moveTheObject)
            floor.transform().SetPosition({10, 0, 0});
        else
            SetFloorAt(mesh, 10.0f);
        fresh.Frame(2);
        EXPECT_FALSE(body.IsSleeping());
        fresh.Frame(30);
        EXPECT_LT(box.transform().position().y, 0.0f);
    }
}

TEST_F(MeshColliderTest, AMalformedMeshIsLoggedAndLeavesTheColliderWithoutAShape) {
    GameObject& floor = GameObject::Create("Floor");
    auto& mesh = floor.AddComponent<MeshCollider>();
    // Three vertices allow indices 0 to 2, so 7 is out of range and the whole mesh is refused, not
    // just the one triangle.
    mesh.SetMesh({{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}}, {0, 1, 7});
    EXPECT_TRUE(world.LogContains("error: MeshCollider on Floor: triangle index 7"));
    EXPECT_FALSE(engine::Physics::Raycast({0, 1, 0}, Vector3::down));
    EXPECT_EQ(mesh.bounds().size(), Vector3::zero);
    // A good mesh set after a refused one has to work again. This triangle covers the half where z
    // is at least x, so the ray at (-0.5, 0.5) goes through its inside.
    mesh.SetMesh({{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}}, {0, 1, 2});
    EXPECT_TRUE(engine::Physics::Raycast({-0.5f, 1, 0.5f}, Vector3::down));
}

TEST_F(MeshColliderTest, AConvexMeshOnADynamicBodyRestsOnTheFloorWithHullBounds) {
    MakeBox("Floor", {0, -0.5f, 0}, {10, 1, 10}, Body::None);
    GameObject& piece = GameObject::Create("Piece");
    piece.transform().SetPosition({0, 1, 0});
    auto& mesh = piece.AddComponent<MeshCollider>();
    // The corners of a flat block and an inner point that the hull drops; only vertices count.
    std::vector<Vector3> points;
    for (float x : {-0.5f, 0.5f})
        for (float y : {0.0f, 0.4f})
            for (float z : {-0.5f, 0.5f}) points.push_back({x, y, z});
    points.push_back({0, 0.2f, 0});
    mesh.SetMesh(points, {0, 1, 2});
    mesh.SetConvex(true);
    piece.AddComponent<engine::Rigidbody>();
    piece.transform().SetEulerAngles({0, 45, 0});
    engine::Bounds bounds = mesh.bounds();
    EXPECT_NEAR(bounds.min().y, 1.0f, 1e-4f);
    EXPECT_NEAR(bounds.max().y, 1.4f, 1e-4f);
    // A corner at (0.5, 0.5) is sqrt(0.5), about 0.707, from the y axis, and the 45 degree turn
    // puts it right on the x axis. The bounds are read before any step, so they must follow the
    // transform at once.
    EXPECT_NEAR(bounds.max().x, std::sqrt(0.5f), 1e-4f) << "tight around the turned hull";
    world.Seconds(2.0f);
    EXPECT_NEAR(mesh.bounds().min().y, 0.0f, 0.03f);
    EXPECT_NEAR(piece.transform().eulerAngles().y, 45.0f, 0.5f);
}
