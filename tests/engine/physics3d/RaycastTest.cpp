/*
 * Checks rays against boxes, spheres and a textured quad: the order of hits, the details stored in
 * each hit, and the filters that drop hits. The rays run along +z from z = 0 or from a point
 * further along, so an expected distance is simply the z of the surface minus that of the start.
 * Results are compared by object name, which ties each hit back to the scene built at the top of
 * the test. The later tests move, disable, destroy and parent objects between queries to see that
 * hits follow the scene.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "PhysicsTestKit.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Physics.h"
#include "engine/physics3d/SphereCollider.h"
#include "engine/testing/World.h"

using engine::GameObject;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::Ray;
using engine::RaycastHit;
using engine::Vector2;
using engine::Vector3;
using physics3d_test::Body;
using physics3d_test::MakeBox;

namespace {

// A unit quad in its object's xy plane, UV (0, 0) at the bottom-left corner.
GameObject& MakeTexturedQuad(Vector3 position, Vector3 euler, Vector3 scale) {
    // The corners lie at -1 and 1, so the quad is 2 wide before scaling and u = (x + 1) / 2, v =
    // (y + 1) / 2 in local space. Triangle 0 is the half below the diagonal y = x and triangle 1
    // the half above it.
    GameObject& object = GameObject::Create("Quad");
    object.transform().SetPosition(position);
    object.transform().SetEulerAngles(euler);
    object.transform().SetLocalScale(scale);
    object.AddComponent<engine::MeshCollider>().SetMesh({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}},
                                                        {0, 1, 2, 0, 2, 3}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    return object;
}

struct RaycastTest : ::testing::Test {
    engine::testing::World world{0.02f};
};

}  // namespace

TEST_F(RaycastTest, HitsComeNearestFirstWithTheQuadsTriangleAndInterpolatedTextureCoordinate) {
    struct Case {
        const char* name;
        Vector3 quadEuler;
        Vector3 quadScale;
        Vector2 origin;  // the ray runs along +z from (x, y, 0)
        std::vector<std::string> order;
        int triangle;
        Vector2 uv;
    };
    // For the turned and scaled quad, the half turn about y flips x and the scale halves both
    // values, so (1.5, 1.0) becomes local (-0.75, 0.5). That gives uv (0.125, 0.75), and y > x
    // means triangle 1. In the last case the ray passes beside everything, so its triangle and uv
    // are not compared.
    const std::array<Case, 5> cases{{
        {"below the diagonal",
         {0, 0, 0},
         {1, 1, 1},
         {0.3f, 0.1f},
         {"Box", "Quad", "Ball"},
         0,
         {0.65f, 0.55f}},
        {"above the diagonal",
         {0, 0, 0},
         {1, 1, 1},
         {0.1f, 0.3f},
         {"Box", "Quad", "Ball"},
         1,
         {0.55f, 0.65f}},
        {"quad only", {0, 0, 0}, {1, 1, 1}, {0.8f, -0.6f}, {"Quad"}, 0, {0.9f, 0.2f}},
        {"turned and scaled quad", {0, 180, 0}, {2, 2, 1}, {1.5f, 1.0f}, {"Quad"}, 1, {0.125f, 0.75f}},
        {"nothing", {0, 0, 0}, {1, 1, 1}, {3.0f, 0.0f}, {}, -1, {0, 0}},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::World fresh{0.02f};
        MakeBox("Box", {0, 0, 3}, {1, 1, 1}, Body::None);
        MakeTexturedQuad({0, 0, 5}, c.quadEuler, c.quadScale);
        GameObject& ball = GameObject::Create("Ball");
        ball.transform().SetPosition({0, 0, 8});
        ball.AddComponent<engine::SphereCollider>().SetRadius(0.5f);

        std::vector<RaycastHit> hits =
            Physics::RaycastAll(Ray({c.origin.x, c.origin.y, 0}, Vector3::forward));
        std::vector<std::string> names;
        for (auto& hit : hits) names.push_back(hit.collider->gameObject().name);
        // The names are deliberately not sorted here, because nearest first is part of what is
        // tested.
        EXPECT_EQ(names, c.order);
        for (auto& hit : hits) {
            // The unturned quad is wound towards +z and the turned one towards -z, so this holds
            // for hits on both sides of a mesh.
            EXPECT_LT(Vector3::Dot(hit.normal, Vector3::forward), 0.0f) << "normals face the ray";
            if (hit.collider->gameObject().name != "Quad") {
                // Boxes and spheres have no triangles, which a hit reports as -1.
                EXPECT_EQ(hit.triangleIndex, -1);
                continue;
            }
            EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
            EXPECT_EQ(hit.triangleIndex, c.triangle);
            EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 1e-4f);
            EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 1e-4f);
            // The three weights of a point within a triangle add up to one; the texture coordinate
            // is the corner coordinates blended by such weights.
            EXPECT_NEAR(
                hit.barycentricCoordinate.x + hit.barycentricCoordinate.y + hit.barycentricCoordinate.z, 1.0f,
                1e-5f);
        }
        RaycastHit first;
        // A fatal check, because the collider in the hit is read right after it and is only filled
        // in when the ray struck something.
        ASSERT_EQ(Physics::Raycast({c.origin.x, c.origin.y, 0}, Vector3::forward, first), !c.order.empty());
        if (!c.order.empty()) {
            EXPECT_EQ(first.collider->gameObject().name, c.order.front());
        }
    }
}

TEST_F(RaycastTest, MasksTriggersDistanceAndTheResultCapFilterHits) {
    GameObject& near = MakeBox("Near", {0, 0, 2}, {1, 1, 1}, Body::None);
    near.layer = 8;
    MakeBox("Trigger", {0, 0, 4}, {1, 1, 1}, Body::None, true);
    MakeBox("Middle", {0, 0, 6}, {1, 1, 1}, Body::None);
    MakeBox("Far", {0, 0, 8}, {1, 1, 1}, Body::None);
    // This box is on the layer that the default mask leaves out, so it shows up only when
    // ALL_LAYERS is passed.
    MakeBox("Ignored", {0, 0, 10}, {1, 1, 1}, Body::None).layer = 2;  // "Ignore Raycast"
    const Ray ray({0, 0, 0}, Vector3::forward);
    auto names = [](const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (auto& hit : hits) out.push_back(hit.collider->gameObject().name);
        return out;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(names(Physics::RaycastAll(ray)), (Names{"Near", "Trigger", "Middle", "Far"}));
    EXPECT_EQ(names(Physics::RaycastAll(ray, 100, Physics::ALL_LAYERS)),
              (Names{"Near", "Trigger", "Middle", "Far", "Ignored"}));
    // Clearing bit 8 drops Near and the Ignore argument drops Trigger, each by its own filter.
    EXPECT_EQ(names(Physics::RaycastAll(ray, 100, Physics::DEFAULT_RAYCAST_LAYERS & ~(1 << 8),
                                        QueryTriggerInteraction::Ignore)),
              (Names{"Middle", "Far"}));
    // The switch is static and stays off for the rest of this test, so the queries below skip
    // triggers unless they ask for them.
    Physics::queriesHitTriggers = false;
    // The front faces are at 1.5, 3.5 and 5.5, so a length of 5 ends before Middle and only the
    // switch keeps Trigger out.
    EXPECT_EQ(names(Physics::RaycastAll(ray, 5.0f)), (Names{"Near"}));
    // An explicit Collide wins over the global switch.
    EXPECT_EQ(names(Physics::RaycastAll(ray, 5.0f, Physics::DEFAULT_RAYCAST_LAYERS,
                                        QueryTriggerInteraction::Collide)),
              (Names{"Near", "Trigger"}));

    std::array<RaycastHit, 2> buffer;
    // Three boxes qualify but the buffer holds two, so Far is cut off and the two nearest remain
    // in order.
    EXPECT_EQ(Physics::RaycastNonAlloc(ray, buffer), 2);
    EXPECT_EQ(buffer[0].collider->gameObject().name, "Near");
    EXPECT_EQ(buffer[1].collider->gameObject().name, "Middle");

    // A ray that starts inside a box does not report that box.
    EXPECT_EQ(names(Physics::RaycastAll(Ray({0, 0, 6}, Vector3::forward))), (Names{"Far"}));
}

TEST_F(RaycastTest, QueriesSeeTransformsMovedSinceTheLastStepAndDisabledCollidersAreSkipped) {
    GameObject& box = MakeBox("Box", {5, 0, 3}, {1, 1, 1}, Body::None);
    world.Frame();
    EXPECT_FALSE(Physics::Raycast(Vector3::zero, Vector3::forward));
    // No frame runs between this move and the query, so the query itself must pick up the new
    // transform.
    box.transform().SetPosition({0, 0, 3});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    EXPECT_TRUE(
        box.GetComponent<engine::BoxCollider>()->Raycast(Ray(Vector3::zero, Vector3::forward), hit, 10.0f));
    // The near face is 2.5 away, so a limit of 2 falls short of it where 10 did not.
    EXPECT_FALSE(
        box.GetComponent<engine::BoxCollider>()->Raycast(Ray(Vector3::zero, Vector3::forward), hit, 2.0f));
    box.GetComponent<engine::BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(Vector3::zero, Vector3::forward));
    // A kept hit notices its collider's death.
    engine::Object::DestroyImmediate(&box);
    EXPECT_EQ(hit.collider.get(), nullptr);
    // The transform is reached through the hit as well and has to give null instead of a dangling
    // pointer.
    EXPECT_EQ(hit.transform(), nullptr);
}

TEST_F(RaycastTest, ColliderOnAChildOfABodyIsHitAndReportsTheBody) {
    GameObject& body = MakeBox("Body", {0, 0, 10}, {1, 1, 1}, Body::Kinematic);
    GameObject& child = GameObject::Create("Child");
    child.transform().SetParent(&body.transform());
    // World z is 10 - 5 = 5, in front of the parent's own box, whose near face is at 9.5. The ray
    // therefore meets the child's sphere first, at 4.5.
    child.transform().SetLocalPosition({0, 0, -5});
    child.AddComponent<engine::SphereCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward, hit));
    EXPECT_EQ(&hit.collider->gameObject(), &child);
    EXPECT_EQ(hit.rigidbody(), body.GetComponent<engine::Rigidbody>());
    // The hit's transform is that of the body, not of the child that carries the collider, so code
    // needing the struck part has to go through hit.collider.
    EXPECT_EQ(hit.transform(), &body.transform());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}
