/*
 * Runs a CharacterController against floors, walls, steps, ramps, triggers and a falling crate.
 * The fixture gives each character a capsule of radius 0.5 and height 2, and an attached Walker
 * turns its walk and gravity into one Move per frame, keeping the names of what was hit. Tests
 * advance the world by frames or seconds and then read position, grounded state, collision flags
 * or message counts. One test also switches the Walker off and calls Move directly to check the
 * flags of single motions.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "PhysicsTestKit.h"
#include "engine/base/Time.h"
#include "engine/physics3d/CharacterController.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Physics.h"
#include "engine/testing/World.h"

using engine::CharacterController;
using engine::CollisionFlags;
using engine::GameObject;
using engine::Vector3;
using physics3d_test::Body;
using physics3d_test::ContactProbe;
using physics3d_test::MakeBox;

namespace {

// Moves its controller each frame the way a runner does: gravity into a vertical speed,
// plus a constant walk.
struct Walker : engine::Behaviour {
    Vector3 walk;  // units per second
    float verticalSpeed = 0.0f;
    float gravity = -9.81f;
    std::vector<std::string> hits;
    void Update() override {
        auto& controller = *GetComponent<CharacterController>();
        // The grounded state comes from the previous Move, so it is read before this frame's.
        // Without the reset, fall speed would keep growing while standing. Gravity is added again
        // right after, so a grounded frame still presses down by 9.81 * 0.02 * 0.02, about 0.004
        // units, and keeps finding the floor. An upward speed is left alone.
        if (controller.isGrounded() && verticalSpeed < 0.0f) verticalSpeed = 0.0f;
        verticalSpeed += gravity * engine::Time::deltaTime;
        controller.Move((walk + Vector3(0, verticalSpeed, 0)) * engine::Time::deltaTime);
    }
    void OnControllerColliderHit(engine::ControllerColliderHit& hit) override {
        // One entry per callback, so the same object can appear many times.
        hits.push_back(hit.gameObject()->name);
    }
};

struct CharacterControllerTest : ::testing::Test {
    engine::testing::World world{0.02f};
    // The position is the middle of the capsule, so the feet are 1 unit below it. Only radius and
    // height are set; skin width, step offset and slope limit keep their defaults, on which the
    // tests below rely.
    GameObject& MakeCharacter(Vector3 position) {
        GameObject& object = GameObject::Create("Runner");
        object.transform().SetPosition(position);
        auto& controller = object.AddComponent<CharacterController>();
        controller.SetRadius(0.5f);
        controller.SetHeight(2.0f);
        return object;
    }
};

}  // namespace

TEST_F(CharacterControllerTest, GroundedMeansTheLastMoveEndedWithACollisionBelow) {
    MakeBox("Floor", {0, -0.5f, 0}, {20, 1, 20}, Body::None);
    MakeBox("Wall", {3, 1, 0}, {1, 4, 4}, Body::None);
    GameObject& runner = MakeCharacter({0, 3, 0});
    auto& controller = *runner.GetComponent<CharacterController>();
    auto& walker = runner.AddComponent<Walker>();

    // Five frames of fall cover only about 0.06 of the 2 units between feet and floor. The 60 that
    // follow are ample, as landing takes about 32 frames.
    world.Frame(5);
    EXPECT_FALSE(controller.isGrounded()) << "still in the air";
    world.Frame(60);
    EXPECT_TRUE(controller.isGrounded());
    EXPECT_EQ(controller.collisionFlags(), CollisionFlags::Below);
    // Resting a skin width above the floor.
    EXPECT_NEAR(runner.transform().position().y, 1.0f + controller.skinWidth, 0.02f);

    struct Case {
        const char* name;
        Vector3 motion;
        CollisionFlags flags;
    };
    // The order matters, because each motion starts where the last one ended. The third lifts the
    // character by 0.5, so the 0.6 drop in the fourth reaches the floor again, and 2.4 along x
    // from about 0.1 would pass the wall's face at 2.5.
    const std::array<Case, 4> cases{{
        {"a tiny fall", {0, -0.01f, 0}, CollisionFlags::Below},
        {"a flat walk keeps the ground through the step pass", {0.1f, 0, 0}, CollisionFlags::Below},
        {"up off the ground", {0, 0.5f, 0}, CollisionFlags::None},
        {"down again and into the wall", {2.4f, -0.6f, 0}, CollisionFlags::Sides | CollisionFlags::Below},
    }};
    walker.SetEnabled(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(controller.Move(c.motion), c.flags);
        EXPECT_EQ(controller.isGrounded(), engine::HasFlag(c.flags, CollisionFlags::Below));
    }
    // Stopped a skin short of the wall's face at x = 2.5.
    EXPECT_NEAR(runner.transform().position().x, 2.0f - controller.skinWidth, 0.02f);
}

TEST_F(CharacterControllerTest, StepsUpToStepOffsetAndSlopesUpToSlopeLimitAreClimbed) {
    struct Case {
        const char* name;
        float stepHeight;    // a box step in front, 0 for none
        float slopeDegrees;  // a ramp in front, 0 for none
        bool climbs;
    };
    // The values lie on either side of the controller's default limits: the step offset must be
    // between 0.2 and 0.6, and the slope limit between 30 and 60 degrees. Changing a default
    // beyond these breaks the table.
    const std::array<Case, 4> cases{{
        {"low step", 0.2f, 0, true},
        {"high step", 0.6f, 0, false},
        {"gentle ramp", 0, 30, true},
        {"steep ramp", 0, 60, false},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its scene after making its own world and advances that one, not the
        // fixture's.
        engine::testing::World fresh{0.02f};
        MakeBox("Floor", {0, -0.5f, 0}, {40, 1, 40}, Body::None);
        // Centred at half its height so that it stands on the floor at y 0. Its front face is at x
        // 2, where the ramp starts too.
        if (c.stepHeight > 0) MakeBox("Step", {4, c.stepHeight / 2, 0}, {4, c.stepHeight, 4}, Body::None);
        if (c.slopeDegrees > 0) {
            // A ramp rising along +x from x = 2, as a two-triangle mesh.
            float rise = 4.0f * std::tan(c.slopeDegrees * 3.14159265f / 180.0f);
            GameObject& ramp = GameObject::Create("Ramp");
            ramp.AddComponent<engine::MeshCollider>().SetMesh(
                {{2, 0, -2}, {2, 0, 2}, {6, rise, 2}, {6, rise, -2}}, {0, 1, 2, 0, 2, 3});
        }
        GameObject& runner = MakeCharacter({0, 1.1f, 0});
        auto& walker = runner.AddComponent<Walker>();
        walker.walk = {2, 0, 0};
        // Unhindered, 1.6 seconds at 2 units per second cover 3.2 units. A step that blocks stops
        // the centre near x 1.5, one radius before the face, so the bounds of 2.6 and 2.0 separate
        // the outcomes clearly.
        fresh.Seconds(1.6f);
        float x = runner.transform().position().x;
        float y = runner.transform().position().y;
        if (c.climbs) {
            EXPECT_GT(x, 2.6f);
            EXPECT_GT(y, 1.15f) << "it rose onto the obstacle";
            EXPECT_TRUE(runner.GetComponent<CharacterController>()->isGrounded());
        } else {
            EXPECT_LT(x, 2.0f);
            EXPECT_LT(y, 1.2f) << "it stayed at the foot of the obstacle";
        }
        // Holds for climbers and blocked ones alike, since standing on the floor also reports
        // hits.
        EXPECT_FALSE(walker.hits.empty());
    }
}

TEST_F(CharacterControllerTest, TriggersSeeTheControllerAndDynamicBodiesCollideWithIt) {
    MakeBox("Floor", {0, -0.5f, 0}, {20, 1, 20}, Body::None);
    GameObject& zone = MakeBox("Zone", {3, 1, 0}, {1, 2, 2}, Body::None, true);
    auto& zoneProbe = zone.AddComponent<ContactProbe>();
    GameObject& runner = MakeCharacter({0, 1.1f, 0});
    auto& walker = runner.AddComponent<Walker>();
    walker.walk = {2, 0, 0};
    // A second controller stands still while a crate drops onto its head.
    GameObject& post = MakeCharacter({-5, 1.08f, 0});
    post.name = "Post";
    GameObject& crate = MakeBox("Crate", {-5, 2.6f, 0}, {0.5f, 0.5f, 0.5f}, Body::Dynamic);
    auto& crateProbe = crate.AddComponent<ContactProbe>();
    world.Seconds(1.6f);
    // The zone begins at x 2.5 and the runner ends near x 3.2, still inside it, so one enter is
    // expected.
    EXPECT_EQ(zoneProbe.Count("TriggerEnter:Runner"), 1);
    EXPECT_TRUE(std::find(walker.hits.begin(), walker.hits.end(), "Zone") == walker.hits.end())
        << "a trigger does not block the controller";
    EXPECT_EQ(crateProbe.Count("CollisionEnter:Post"), 1);
    EXPECT_NEAR(crate.transform().position().y, 2.08f + 0.25f, 0.03f) << "the crate rests on the controller";
    EXPECT_NEAR(post.transform().position().y, 1.08f, 1e-4f) << "and does not push it";
}
