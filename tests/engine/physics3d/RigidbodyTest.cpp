/*
 * Checks how bodies respond to forces, gravity, sleep and the kinematic switch, and that their
 * settings survive loading from data and cloning. Bodies are set up first and stepped in frames of
 * 0.02 s, after which velocity and position are compared with values worked out by hand. The data
 * test steps nothing: it parses a template, instantiates it and reads the clone's components,
 * bounds and raycast hits straight away.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "PhysicsTestKit.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Physics.h"
#include "engine/testing/World.h"

using engine::ForceMode;
using engine::GameObject;
using engine::Rigidbody;
using engine::RigidbodyConstraints;
using engine::Vector3;
using physics3d_test::Body;
using physics3d_test::MakeBox;

namespace {
struct RigidbodyTest : ::testing::Test {
    engine::testing::World world{0.02f};
};
}  // namespace

TEST_F(RigidbodyTest, EachForceModeChangesVelocityAsExpectedAfterOneFixedStep) {
    struct Case {
        ForceMode mode;
        RigidbodyConstraints constraints;
        float expectedVelocityX;  // a 2 kg body, force (4, 0, 0), one 0.02 s step
    };
    // Force and Acceleration are scaled by the step length, Impulse and VelocityChange are not,
    // and only Force and Impulse are divided by the mass. That gives 0.04, 0.08, 2 and 4 in turn,
    // and a frozen x axis turns the impulse of 2 into 0.
    const std::array<Case, 5> cases{{
        {ForceMode::Force, RigidbodyConstraints::None, 4.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, RigidbodyConstraints::None, 4.0f * 0.02f},
        {ForceMode::Impulse, RigidbodyConstraints::None, 4.0f / 2.0f},
        {ForceMode::VelocityChange, RigidbodyConstraints::None, 4.0f},
        {ForceMode::Impulse, RigidbodyConstraints::FreezePositionX, 0.0f},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        engine::testing::World fresh{0.02f};
        GameObject& box = MakeBox("Box", {0, 0, 0}, {1, 1, 1}, Body::Dynamic, false, false);
        auto& body = *box.GetComponent<Rigidbody>();
        body.SetMass(2.0f);
        body.SetConstraints(c.constraints);
        body.AddForce({4, 0, 0}, c.mode);
        // The force is only requested before this and shows up in the velocity once the step has
        // run.
        fresh.Frame();
        EXPECT_NEAR(body.velocity().x, c.expectedVelocityX, 1e-4f);
        // The step moves the body with the velocity it has just computed, not the earlier zero: an
        // impulse leads to 2 * 0.02 = 0.04 units in the first step.
        EXPECT_NEAR(box.transform().position().x, c.expectedVelocityX * 0.02f, 1e-5f)
            << "written back to the transform";
    }
}

TEST_F(RigidbodyTest, GravityKinematicAndSleepDecideWhetherABodyFalls) {
    // A round, strong gravity keeps the expected numbers simple and large next to the tolerances.
    engine::Physics::gravity = {0, -100, 0};
    GameObject& falling = MakeBox("Falling", {0, 10, 0}, {1, 1, 1}, Body::Dynamic);
    GameObject& floating = MakeBox("Floating", {3, 10, 0}, {1, 1, 1}, Body::Dynamic, false, false);
    GameObject& held = MakeBox("Held", {6, 10, 0}, {1, 1, 1}, Body::Kinematic);
    GameObject& sleeper = MakeBox("Sleeper", {9, 10, 0}, {1, 1, 1}, Body::Dynamic);
    // Put to sleep before the first step, so the body never gets to move. The boxes stand 3 apart
    // and are 1 wide, so no neighbour can touch and wake it.
    sleeper.GetComponent<Rigidbody>()->Sleep();
    world.Frame(10);
    // Ten steps of 0.02 s at 100 units/s²: v = 20, fallen 0.02² * 100 * (1 + ... + 10) = 2.2.
    EXPECT_NEAR(falling.GetComponent<Rigidbody>()->velocity().y, -20.0f, 1e-3f);
    EXPECT_NEAR(falling.transform().position().y, 10.0f - 2.2f, 1e-3f);
    // Compared exactly, since a body that is not simulated downwards must not drift at all.
    EXPECT_EQ(floating.transform().position().y, 10.0f);
    EXPECT_EQ(held.transform().position().y, 10.0f);
    EXPECT_EQ(sleeper.transform().position().y, 10.0f);
    EXPECT_TRUE(sleeper.GetComponent<Rigidbody>()->IsSleeping());

    sleeper.GetComponent<Rigidbody>()->WakeUp();
    // The box was made with gravity on, so clearing the kinematic flag is all it needs to start
    // falling, 0.04 units in one step.
    held.GetComponent<Rigidbody>()->SetIsKinematic(false);
    world.Frame();
    EXPECT_LT(sleeper.transform().position().y, 10.0f);
    EXPECT_LT(held.transform().position().y, 10.0f) << "a body made dynamic falls";
    held.GetComponent<Rigidbody>()->SetIsKinematic(true);
    // Taken after the switch back, so any speed left over from the fall would show up as a change
    // in height.
    float y = held.transform().position().y;
    world.Frame(3);
    EXPECT_EQ(held.transform().position().y, y) << "and stops when made kinematic again";
}

TEST_F(RigidbodyTest, BodiesAndCollidersFromDataAreClonedWithTheirSettings) {
    std::string error;
    auto templ = engine::data::SceneLoader::LoadTemplateFromText(R"({"name": "x", "components": [
        {"type": "engine.Rigidbody", "fields": {"mass": 3, "useGravity": false, "constraints": "FreezeRotation"}},
        {"type": "engine.BoxCollider", "fields": {"center": [0, 1, 0], "size": [2, 1, 1], "isTrigger": true}},
        {"type": "engine.MeshCollider", "fields": {"convex": true,
            "meshData": {"vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1], [0, 1, 0]], "triangles": [0, 1, 2]}}}
    ]})",
                                                                 "props/Prop.template", error);
    // The template is dereferenced just below, so a failed load has to end the test here, with the
    // loader's message.
    ASSERT_TRUE(templ) << error;
    GameObject& prop =
        engine::Object::Instantiate(templ->root(), Vector3(0, 0, 5), engine::Quaternion::identity);
    auto& body = *prop.GetComponent<Rigidbody>();
    EXPECT_EQ(body.mass(), 3.0f);
    EXPECT_FALSE(body.useGravity);
    EXPECT_EQ(body.constraints(), RigidbodyConstraints::FreezeRotation);
    auto& box = *prop.GetComponent<engine::BoxCollider>();
    EXPECT_TRUE(box.isTrigger());
    // The local centre (0, 1, 0) is carried to the spawn point (0, 0, 5) without a step in
    // between.
    EXPECT_EQ(box.bounds().center, Vector3(0, 1, 5));
    EXPECT_EQ(box.bounds().size(), Vector3(2, 1, 1));
    auto& mesh = *prop.GetComponent<engine::MeshCollider>();
    EXPECT_TRUE(mesh.convex());
    // The triangle uses three vertices, but the fourth is kept because the convex hull needs it to
    // have any height.
    EXPECT_EQ(mesh.sharedMesh().vertices.size(), 4u);
    EXPECT_EQ(box.attachedRigidbody(), &body);
    engine::RaycastHit hit;
    // The ray comes down through the trigger box, which spans y 0.5 to 1.5 here, and must pass it.
    // Below it, at local (0.2, 0.2), the hull's sloping face x + y + z = 1 is met at y = 0.6.
    ASSERT_TRUE(engine::Physics::Raycast({0.2f, 5, 5.2f}, Vector3::down, hit, 10, engine::Physics::ALL_LAYERS,
                                         engine::QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider.get(), &mesh);
    EXPECT_EQ(hit.rigidbody(), &body);
}
