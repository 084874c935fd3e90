/*
 * Checks which contact messages two touching objects receive, how often, and with what data.
 * Scenes are made of boxes with a chosen body kind, and a ContactProbe on an object records its
 * callbacks as text such as an event and the other object's name. Each test attaches its probes
 * before the first frame, lets fixed steps of 0.02 s run, and then counts the entries. Positions
 * are checked as well where contact must stop, carry or push a body.
 */
#include <gtest/gtest.h>

#include <array>

#include "PhysicsTestKit.h"
#include "engine/physics3d/CharacterController.h"
#include "engine/physics3d/Physics.h"
#include "engine/physics3d/SphereCollider.h"
#include "engine/testing/World.h"

using engine::GameObject;
using engine::Vector3;
using physics3d_test::Body;
using physics3d_test::ContactProbe;
using physics3d_test::MakeBox;

namespace {
struct ContactTest : ::testing::Test {
    engine::testing::World world{0.02f};
};
}  // namespace

TEST_F(ContactTest, ContactReportsFollowTheRuleOverBodyKindsAndTriggerFlags) {
    struct Case {
        Body a;
        bool triggerA;
        Body b;
        bool triggerB;
        bool collision;
        bool trigger;
    };
    // Collisions need a dynamic body; trigger contacts a trigger and any body at all.
    const std::array<Case, 12> cases{{
        {Body::Dynamic, false, Body::None, false, true, false},
        {Body::Dynamic, false, Body::Kinematic, false, true, false},
        {Body::Dynamic, false, Body::Dynamic, false, true, false},
        {Body::Kinematic, false, Body::None, false, false, false},
        {Body::Kinematic, false, Body::Kinematic, false, false, false},
        {Body::None, false, Body::None, false, false, false},
        {Body::Kinematic, false, Body::None, true, false, true},
        {Body::Kinematic, true, Body::Kinematic, false, false, true},
        {Body::Dynamic, true, Body::None, false, false, true},
        {Body::Dynamic, false, Body::Dynamic, true, false, true},
        {Body::None, true, Body::None, false, false, false},
        {Body::None, true, Body::None, true, false, false},
    }};
    // Indexed by the numeric value of Body, so the order must follow its enumerators. The strings
    // only label a failing case.
    const char* kinds[] = {"none", "kinematic", "dynamic"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kinds[int(c.a)]) + (c.triggerA ? " trigger" : "") + " vs " +
                     kinds[int(c.b)] + (c.triggerB ? " trigger" : ""));
        engine::testing::World fresh{0.02f};
        // Overlapping by 0.1 from the start; gravity off so nothing falls apart.
        GameObject& a = MakeBox("A", {0, 0, 0}, {1, 1, 1}, c.a, c.triggerA, false);
        GameObject& b = MakeBox("B", {0, 0.9f, 0}, {1, 1, 1}, c.b, c.triggerB, false);
        auto& probeA = a.AddComponent<ContactProbe>();
        auto& probeB = b.AddComponent<ContactProbe>();
        // The pair may stay in contact over several steps, so an exact count of 1 also shows that
        // enter is not sent again each frame. Both sides are counted because each must hear about
        // the other.
        fresh.Frame(3);
        EXPECT_EQ(probeA.Count("CollisionEnter:B"), c.collision ? 1 : 0);
        EXPECT_EQ(probeB.Count("CollisionEnter:A"), c.collision ? 1 : 0);
        EXPECT_EQ(probeA.Count("TriggerEnter:B"), c.trigger ? 1 : 0);
        EXPECT_EQ(probeB.Count("TriggerEnter:A"), c.trigger ? 1 : 0);
        // Only trigger pairs are followed to their exit here; the exit of a collision is checked
        // in the landing test below.
        if (c.trigger) {
            // Moving the pair apart ends the contact with one exit on each side.
            b.transform().SetPosition({0, 5, 0});
            fresh.Frame(2);
            EXPECT_EQ(probeA.Count("TriggerExit:B"), 1);
            EXPECT_EQ(probeB.Count("TriggerExit:A"), 1);
        }
    }
}

TEST_F(ContactTest, ALandingBoxReportsEnterThenStayWithTheFloorNormalAndImpactVelocity) {
    MakeBox("Floor", {0, -0.5f, 0}, {10, 1, 10}, Body::None);
    GameObject& box = MakeBox("Box", {0, 1.0f, 0}, {0.5f, 0.5f, 0.5f}, Body::Dynamic);
    auto& probe = box.AddComponent<ContactProbe>();
    // The underside starts at 0.75 and needs about 0.39 s, roughly 20 frames, to land. The other
    // 20 or so frames leave room for more than five stay messages.
    world.Frame(40);
    ASSERT_EQ(probe.Count("CollisionEnter:Floor"), 1);
    EXPECT_GT(probe.Count("CollisionStay:Floor"), 5);
    EXPECT_EQ(probe.Count("CollisionExit"), 0);
    // Enter has to come before the first stay, and nothing may be reported while the box is still
    // falling.
    EXPECT_EQ(probe.events.front(), "CollisionEnter:Floor");
    EXPECT_NEAR(probe.enterNormals[0].y, 1.0f, 1e-3f) << "the normal points from the floor to the box";
    // Fallen about 0.75 units: about 3.8 units per second, the floor's velocity minus the box's.
    EXPECT_NEAR(probe.enterRelativeVelocities[0].y, 3.8f, 0.4f);
    // Lifting the box off ends the contact.
    box.GetComponent<engine::Rigidbody>()->SetPosition({0, 5, 0});
    world.Frame(2);
    EXPECT_EQ(probe.Count("CollisionExit:Floor"), 1);
}

TEST_F(ContactTest, MessagesReachTheBodysObjectForAChildCollider) {
    GameObject& body = MakeBox("Body", {0, 2, 0}, {0.2f, 0.2f, 0.2f}, Body::Dynamic);
    GameObject& foot = GameObject::Create("Foot");
    foot.transform().SetParent(&body.transform());
    // Set after parenting, so that it is an offset from the body: the foot starts at y 1, one unit
    // below the body's centre. The foot has no Rigidbody of its own, so its collider belongs to
    // the parent's body.
    foot.transform().SetLocalPosition({0, -1, 0});
    foot.AddComponent<engine::SphereCollider>().SetRadius(0.25f);
    // The body balances on a single sphere. Free to turn, it could tip over and bring its own box
    // down to the floor, and the foot's height would no longer be predictable.
    body.GetComponent<engine::Rigidbody>()->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    auto& bodyProbe = body.AddComponent<ContactProbe>();
    auto& footProbe = foot.AddComponent<ContactProbe>();
    MakeBox("Floor", {0, -0.5f, 0}, {10, 1, 10}, Body::None);
    world.Frame(60);
    // One touch is reported twice: to the object that holds the collider and to the one that holds
    // the body.
    EXPECT_EQ(footProbe.Count("CollisionEnter:Floor"), 1);
    EXPECT_EQ(bodyProbe.Count("CollisionEnter:Floor"), 1);
    // The foot touches, not the body's own small box: the body rests a foot above the floor.
    EXPECT_NEAR(foot.transform().position().y, 0.25f, 0.05f);
}

TEST_F(ContactTest, AKinematicBodyPushesADynamicOneWithoutBeingPushedBack) {
    MakeBox("Floor", {0, -0.5f, 0}, {40, 1, 40}, Body::None);
    GameObject& pusher = MakeBox("Pusher", {-2, 0.5f, 0}, {1, 1, 1}, Body::Kinematic);
    GameObject& crate = MakeBox("Crate", {0, 0.5f, 0}, {1, 1, 1}, Body::Dynamic);
    auto& crateProbe = crate.AddComponent<ContactProbe>();
    world.Frame(20);  // settle
    auto& pusherBody = *pusher.GetComponent<engine::Rigidbody>();
    for (int frame = 0; frame < 100; ++frame) {
        // The target is relative to the position reached in the last frame, so each request must
        // be followed by one frame, which is one fixed step. Each adds 0.04, and 100 of them carry
        // the pusher from -2 to 2. It meets the crate after about 25, once the gap of 1 between
        // their faces is closed.
        pusherBody.MovePosition(pusher.transform().position() + Vector3(2.0f * 0.02f, 0, 0));
        world.Frame();
    }
    // Two seconds at 2 units per second: the pusher is where it was sent, the crate ahead of it.
    EXPECT_NEAR(pusher.transform().position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(pusher.transform().position().y, 0.5f, 1e-4f);
    // Two unit boxes side by side have centres 1 apart; 0.9 leaves a little room for overlap while
    // pushing.
    EXPECT_GT(crate.transform().position().x, pusher.transform().position().x + 0.9f);
    // Friction slows the crate, so the pusher may catch up with it more than once.
    EXPECT_GE(crateProbe.Count("CollisionEnter:Pusher"), 1);
}

TEST_F(ContactTest, AnExceptionInOneCallbackIsLoggedAndTheOtherSideStillHearsOfTheContact) {
    struct Thrower : engine::Behaviour {
        void OnTriggerEnter(engine::Collider&) override { throw engine::Error("boom"); }
    };
    // The boxes share a centre and so overlap from the first step. The visitor is kinematic
    // because a trigger contact needs a body on at least one side, and the zone has none.
    GameObject& zone = MakeBox("Zone", {0, 0, 0}, {2, 2, 2}, Body::None, true);
    zone.AddComponent<Thrower>();
    GameObject& visitor = MakeBox("Visitor", {0, 0, 0}, {1, 1, 1}, Body::Kinematic);
    auto& probe = visitor.AddComponent<ContactProbe>();
    world.Frame(2);
    // Getting this far already shows that the exception did not escape from the frame; its text
    // must turn up in the world's log instead.
    EXPECT_TRUE(world.LogContains("boom"));
    EXPECT_EQ(probe.Count("TriggerEnter:Zone"), 1);
}
