/*
 * Drives rigid bodies and joints through whole frames of the fixture's world and compares the
 * resulting transforms with hand-worked physics. A frame advances one fixed step of 0.02 s, so 50
 * frames are one second. Tests set forces, velocities or joint settings first, run frames, then
 * read the pose that the body has written back to its transform. Those that need a fall set the
 * static Physics2D::gravity themselves; the others count on there being none.
 */
#include <cmath>

#include "engine/physics2d/DistanceJoint2D.h"
#include "engine/physics2d/HingeJoint2D.h"
#include "engine/physics2d/TargetJoint2D.h"
#include "engine/physics2d/WheelJoint2D.h"
#include "tests/engine/physics2d/Physics2DFixture.h"

using engine::ForceMode2D;
using engine::Physics2D;
using engine::Rigidbody2D;
using engine::Vector2;
using engine::Vector3;
using physics2d_test::Body;
using physics2d_test::Physics2DTest;

TEST_F(Physics2DTest, ForcesAndImpulsesChangeVelocityByMassAfterOneFixedStep) {
    struct Case {
        const char* what;
        float mass;
        bool autoMass;
        Vector2 colliderSize;
        ForceMode2D mode;
        Vector2 push;
        Vector2 velocity;  // after one 0.02 s step
    };
    // An impulse changes velocity by push / mass: 4 / 2 = 2. A force is also multiplied by the
    // step: 10 / 2 * 0.02 = 0.1. With auto mass the 2 x 1 box at density 1 weighs 2, so an impulse
    // of 3 gives 1.5.
    const std::vector<Case> cases = {
        {"impulse on mass 2", 2, false, {1, 1}, ForceMode2D::Impulse, {4, 0}, {2, 0}},
        {"mass does not follow collider area", 2, false, {3, 3}, ForceMode2D::Impulse, {4, 0}, {2, 0}},
        {"force over one step", 2, false, {1, 1}, ForceMode2D::Force, {10, 0}, {0.1f, 0}},
        {"auto mass from density times area", 0, true, {2, 1}, ForceMode2D::Impulse, {0, 3}, {0, 1.5f}},
    };
    for (const Case& c : cases) {
        auto& box = Box("body", {0, 0}, c.colliderSize, Body::Dynamic);
        Rigidbody2D& rb = *box.attachedRigidbody();
        if (c.autoMass)
            rb.SetUseAutoMass(true);
        else
            rb.SetMass(c.mass);
        rb.AddForce(c.push, c.mode);
        world.Frame();
        EXPECT_NEAR(rb.velocity().x, c.velocity.x, 1e-4f) << c.what;
        EXPECT_NEAR(rb.velocity().y, c.velocity.y, 1e-4f) << c.what;
        Vector3 p = box.transform().position();
        // The position moves by the new velocity times 0.02, so the step must update velocity
        // before position.
        EXPECT_NEAR(p.x, c.velocity.x * 0.02f, 1e-5f) << c.what << ": written back to the transform";
        EXPECT_NEAR(p.y, c.velocity.y * 0.02f, 1e-5f) << c.what;
        // Cases share one world and one spot, so a box left behind would collide with the next.
        // The references box and rb dangle after this.
        engine::Object::DestroyImmediate(&box.gameObject());
    }
}

TEST_F(Physics2DTest, ADynamicBodyWritesItsPoseBackKeepingDepthAndTilt) {
    Physics2D::gravity = Vector2(0, -10);
    auto& box = Box("box", {1, 2}, {1, 1}, Body::Dynamic);
    box.transform().SetPosition({1, 2, 7});
    Rigidbody2D& rb = *box.attachedRigidbody();
    rb.SetAngularVelocity(90);
    // Without this, drag would slow the spin and one second at 90 degrees per second would end
    // short of 90.
    rb.SetAngularDrag(0);
    world.Frame(50);  // one second
    Vector3 p = box.transform().position();
    // Exact free fall is 10 * 1 * 1 / 2 = 5. Fifty discrete steps that update velocity first add
    // up to 5.1, which the tolerance allows for.
    EXPECT_NEAR(p.y, 2 - 5.0f, 0.15f) << "fell under gravity";
    EXPECT_NEAR(p.x, 1, 1e-4f);
    EXPECT_EQ(p.z, 7.0f) << "depth is not the body's";
    EXPECT_NEAR(box.transform().eulerAngles().z, 90, 0.5f) << "turned counter-clockwise";
    EXPECT_NEAR(rb.rotation(), 90, 0.5f);

    // Gravity and both velocities are cleared so that the impulse is the one cause of motion, and
    // p still holds the height from before it.
    rb.SetGravityScale(0);
    rb.SetVelocity({0, 0});
    rb.SetAngularVelocity(0);
    rb.SetConstraints(engine::RigidbodyConstraints2D::FreezePositionX);
    rb.AddForce({5, 5}, ForceMode2D::Impulse);
    world.Frame(5);
    EXPECT_NEAR(box.transform().position().x, 1, 1e-4f) << "x frozen";
    EXPECT_GT(box.transform().position().y, p.y + 0.1f) << "y free";
}

TEST_F(Physics2DTest, AWheelJointsMotorTurnsItsWheelAndDrivesTheVehicle) {
    // A fixed chassis: the motor alone spins the wheel at its speed.
    auto& chassis = Object("chassis", {0, 0});
    // A static chassis cannot recoil, so the motor's full effect shows in the wheel.
    AddBody(chassis, Body::Static);
    auto& wheel = Circle("wheel", {0, -1}, 0.5f, Body::Dynamic);
    auto& joint = chassis.AddComponent<engine::WheelJoint2D>();
    joint.SetConnectedBody(wheel.attachedRigidbody());
    // The anchor is in the chassis's local space and matches the wheel's centre, so the joint
    // starts without an offset to correct.
    joint.SetAnchor({0, -1});
    // The arguments are speed in degrees per second and maximum torque. Setting a motor also
    // switches it on, so no SetUseMotor(true) is needed.
    joint.SetMotor({-180, 1000});
    world.Frame(50);
    EXPECT_TRUE(joint.isBuilt());
    EXPECT_NEAR(wheel.attachedRigidbody()->angularVelocity(), -180, 1) << "degrees per second, clockwise";
    EXPECT_NEAR(joint.jointSpeed(), -180, 1);
    float turned = wheel.transform().eulerAngles().z;
    EXPECT_GT(turned, 150);  // about -180 degrees in the second, so about 180 on [0, 360)
    EXPECT_LT(turned, 210);
    joint.SetUseMotor(false);
    EXPECT_FALSE(joint.useMotor());

    // A car on the ground: a negative motor speed rolls it to the right.
    Physics2D::gravity = Vector2(0, -10);
    Box("ground", {0, -10}, {100, 1});
    auto& car = Box("car", {0, -8}, {2, 0.4f}, Body::Dynamic);
    for (float x : {-0.8f, 0.8f}) {
        // The ground's top is at -9.5 and the tyre's lowest point at -9.4, so the car starts just
        // above the ground and drops onto it.
        auto& tyre = Circle("tyre", {x, -9.0f}, 0.4f, Body::Dynamic);
        auto& axle = car.gameObject().AddComponent<engine::WheelJoint2D>();
        axle.SetConnectedBody(tyre.attachedRigidbody());
        axle.SetAnchor({x, -1.0f});
        axle.SetMotor({-360, 100});
    }
    world.Frame(100);
    // Without slip, 360 degrees per second at radius 0.4 is about 2.5 units per second, or 5 in
    // the two seconds. The bound of 1 leaves room for settling and slip.
    EXPECT_GT(car.transform().position().x, 1.0f);
}

TEST_F(Physics2DTest, JointsHoldTheirConstraints) {
    // A target joint pulls its anchor to the target.
    auto& grabbed = Box("grabbed", {0, 0}, {1, 1}, Body::Dynamic);
    auto& target = grabbed.gameObject().AddComponent<engine::TargetJoint2D>();
    target.SetAnchor({0.5f, 0});
    // The joint takes its target from the anchor's world position during this frame, so it has to
    // run before SetTarget moves the target away.
    world.Frame();
    EXPECT_NEAR(target.target().x, 0.5f, 1e-4f) << "auto-configured to the anchor's place";
    target.SetTarget({3, 2});
    // The pull is springy and needs time to settle. Gravity is still off here, so the box does not
    // hang below the target.
    world.Frame(150);
    Vector3 anchorWorld = grabbed.transform().TransformPoint(Vector3(0.5f, 0, 0));
    EXPECT_NEAR(anchorWorld.x, 3, 0.05f);
    EXPECT_NEAR(anchorWorld.y, 2, 0.05f);

    // A pendulum on a hinge keeps its pin; on a distance joint, its length.
    Physics2D::gravity = Vector2(0, -10);
    auto& hinged = Box("hinged", {10, 0}, {2, 0.2f}, Body::Dynamic);
    auto& hinge = hinged.gameObject().AddComponent<engine::HingeJoint2D>();
    // No connected body is set, so the hinge pins the box's left end to the world at 10 - 1 = 9.
    hinge.SetAnchor({-1, 0});
    auto& roped = Circle("roped", {20, 0}, 0.2f, Body::Dynamic);
    auto& rope = roped.gameObject().AddComponent<engine::DistanceJoint2D>();
    // Without a connected body this anchor is a world point. It lies 2 from the ball, which
    // becomes the rope's length.
    rope.SetConnectedAnchor({18, 0});
    world.Frame(30);
    Vector3 pin = hinged.transform().TransformPoint(Vector3(-1, 0, 0));
    EXPECT_NEAR(pin.x, 9, 0.02f);
    EXPECT_NEAR(pin.y, 0, 0.02f);
    EXPECT_LT(hinged.transform().position().y, -0.5f) << "swung down";
    EXPECT_NEAR(rope.distance(), 2, 1e-4f) << "auto-configured from the anchors";
    Vector3 ball = roped.transform().position();
    EXPECT_NEAR(std::hypot(ball.x - 18, ball.y), 2, 0.02f);
    EXPECT_LT(ball.y, -0.5f);

    // A joint goes with its body's object and comes back with it.
    hinged.gameObject().SetActive(false);
    // The joint is gone as soon as the object is deactivated, with no frame in between; the
    // rebuild is checked after one.
    EXPECT_FALSE(hinge.isBuilt());
    hinged.gameObject().SetActive(true);
    world.Frame();
    EXPECT_TRUE(hinge.isBuilt());
}

TEST_F(Physics2DTest, CollidersBelowABodyAreItsFixturesAndMoveWithIt) {
    auto& car = Object("car", {0, 0});
    Rigidbody2D& rb = *AddBody(car, Body::Dynamic);
    auto& bumper = Object("bumper", {0, 0});
    bumper.transform().SetParent(&car.transform(), false);
    bumper.transform().SetLocalPosition({2, 0, 0});
    auto& box = bumper.AddComponent<engine::BoxCollider2D>();
    // The collider sits on a child without a body and has to find the one on its parent as soon as
    // it is added.
    EXPECT_EQ(box.attachedRigidbody(), &rb);
    EXPECT_EQ(rb.attachedColliderCount(), 1);
    EXPECT_NEAR(rb.worldCenterOfMass().x, 2, 1e-4f) << "mass sits where the child's shape is";

    rb.SetVelocity({1, 0});
    world.Frame(50);
    // One second at speed 1 carries the child from 2 to 3. Its 1 x 1 box used to end at 2.5, so a
    // hit at 3 proves that it moved.
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), &box) << "the child moved with the body";
    // The child follows through its parent's transform. Writing the motion into the child as well
    // would move it twice.
    EXPECT_EQ(bumper.transform().localPosition(), Vector3(2, 0, 0)) << "its local placement is untouched";

    // Removing the body leaves the collider static where it is.
    engine::Object::DestroyImmediate(&rb);
    // Destroying the body leaves rb dangling, so from here on the checks go through the collider.
    EXPECT_EQ(box.attachedRigidbody(), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), &box);
}
