/*
 * Tests how a follower moves its object along a spline, in frames of 1/60 second. The fixture
 * builds a straight spline and a rider in a test world and counts end events through a listener.
 * Its tests advance frames, then compare the follower's distance, direction and event count with
 * the object's transform. They cover the end modes, switching off and on, splines that change
 * under a follower, and rotation. The last test builds a similar scene from JSON instead and
 * drives the follower through an event bound in the data.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "SplineExpect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneLoader.h"
#include "engine/testing/World.h"
#include "libs/spline/SplineFollower.h"

using engine::GameObject;
using engine::Vector3;
using libs::spline::EndMode;
using libs::spline::FollowDirection;
using libs::spline::FollowRotation;
using libs::spline::Spline;
using libs::spline::SplineControlPoint;
using libs::spline::SplineFollower;
using libs::spline::SplineSpace;
using libs::spline::SplineType;
using spline_test::Near;

namespace {
// A straight 10-unit spline along x and a follower at 10 units per second.
struct FollowerTest : ::testing::Test {
    engine::testing::World world;
    Spline* spline = nullptr;
    SplineFollower* follower = nullptr;
    int endEvents = 0;

    FollowerTest() {
        spline = &world.Create("Spline").AddComponent<Spline>();
        spline->SetType(SplineType::Linear);
        spline->AddControlPoint({0, 0, 0});
        spline->AddControlPoint({10, 0, 0});
        // At 10 units per second the 10 units take 60 frames, so one frame moves the rider by 1/6
        // unit.
        follower = &world.Create("Rider").AddComponent<SplineFollower>();
        follower->speed = 10.0f;
        follower->SetSpline(spline);
        // This listener is added first and captures the fixture, so the count also runs in tests
        // that add listeners of their own.
        follower->onEndReached.AddListener([this] { ++endEvents; });
    }
    float x() const { return follower->transform().position().x; }
};
}  // namespace

// The cases share one follower, so the loop puts back what the previous case changed before it
// counts frames.
TEST_F(FollowerTest, EndModesStopLoopOrTurnBackAndRaiseTheEndEvent) {
    struct Case {
        EndMode mode;
        float xAfter1_5s, xAfter2_5s;
        int eventsAfter1_5s, eventsAfter2_5s;
        FollowDirection directionAfter1_5s;
    };
    // After 1.5 s the rider has covered 15 units: Stop holds at 10, Loop is at 15 - 10 = 5,
    // PingPong has come back 5 from the end. After 2.5 s it is 25 units: Loop passed the end again
    // at 20, and PingPong turned at the start at 20, which also counts as an end event. Stop
    // raises no second event while it waits.
    const Case cases[] = {
        {EndMode::Stop, 10, 10, 1, 1, FollowDirection::Forward},
        {EndMode::Loop, 5, 5, 1, 2, FollowDirection::Forward},
        {EndMode::PingPong, 5, 5, 1, 2, FollowDirection::Backward},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        follower->endMode = c.mode;
        follower->direction = FollowDirection::Forward;
        follower->SetPosition(0.0f);
        // Cleared after the distance is reset, so the count starts with the case's own first
        // frame.
        endEvents = 0;
        world.Frame(90);
        EXPECT_NEAR(x(), c.xAfter1_5s, 1e-2f);
        EXPECT_NEAR(follower->position(), c.xAfter1_5s, 1e-2f);
        EXPECT_EQ(endEvents, c.eventsAfter1_5s);
        EXPECT_EQ(follower->direction, c.directionAfter1_5s);
        world.Frame(60);
        EXPECT_NEAR(x(), c.xAfter2_5s, 1e-2f);
        EXPECT_EQ(endEvents, c.eventsAfter2_5s);
    }
}

TEST_F(FollowerTest, TheEndEventSeesTheObjectAtTheEndAndASwitchedOffFollowerKeepsItsDistance) {
    // The road car's cycle: switch the follower off at the end, drive on freely, then come back.
    float seenX = -1.0f;
    // Switches the follower off from inside its own event. seenX is a local of this test, so the
    // end must not be reached again once the test has returned.
    follower->onEndReached.AddListener([this, &seenX] {
        seenX = x();
        follower->SetEnabled(false);
    });
    // 70 frames would carry the rider 11.67 units, yet the listener sees exactly 10: the object is
    // moved to the clamped distance before the event is raised.
    world.Frame(70);
    EXPECT_EQ(endEvents, 1);
    EXPECT_FLOAT_EQ(seenX, 10.0f);
    follower->transform().SetPosition({50, 0, 0});
    world.Frame(10);
    EXPECT_EQ(x(), 50.0f) << "a switched-off follower leaves the object alone";
    EXPECT_EQ(follower->position(), 10.0f);

    // While the follower is off, the new distance is just stored; SetEnabled(true) applies it at
    // once, without waiting for a frame.
    follower->SetPosition(0.0f);
    EXPECT_EQ(x(), 50.0f) << "not even when its distance is set";
    follower->SetEnabled(true);
    EXPECT_EQ(x(), 0.0f) << "switching on puts the object back at its distance";
    world.Frame(30);
    EXPECT_NEAR(x(), 5.0f, 1e-2f) << "from the start it drives again";
    // 30 + 40 frames are 11.67 units from the start, enough to reach the end a second time.
    world.Frame(40);
    EXPECT_EQ(endEvents, 2);
}

TEST_F(FollowerTest, AStoppedFollowerHoldsItsDistanceOnAMovingSpline) {
    GameObject& tip = world.Create("Tip");
    GameObject& hook = world.Create("Hook");
    hook.transform().SetPosition({0, -2, 0});
    SplineControlPoint first, last;
    first.transform = &tip.transform();
    last.transform = &hook.transform();
    // Replaces the fixture's two points, so the spline now runs 2 units from the tip at the origin
    // down to the hook. Distance 1 is therefore halfway.
    spline->SetControlPoints({first, last});
    follower->Stop();
    follower->SetPosition(1.0f);
    EXPECT_TRUE(Near(follower->transform().position(), {0, -1, 0}));
    // The spline is now 4 units long along z. The follower keeps its distance of 1 and not its
    // share of the length, which would put it at z = -2.
    hook.transform().SetPosition({0, 0, -4});
    world.Frame();
    EXPECT_TRUE(Near(follower->transform().position(), {0, 0, -1}));
    EXPECT_FALSE(follower->isPlaying());
    follower->Play();
    // 30 frames allow 5 units, but from distance 1 there are just 3 left.
    world.Frame(30);
    EXPECT_TRUE(Near(follower->transform().position(), {0, 0, -4})) << "held at the end it reached";
    EXPECT_EQ(endEvents, 1);
    // Reaching the end in Stop mode doesn't clear the playing state, so the extra length sets the
    // rider moving again without another Play: 6 frames take it from 4 to 5.
    hook.transform().SetPosition({0, 0, -8});
    world.Frame(6);
    EXPECT_NEAR(follower->position(), 5.0f, 1e-2f) << "a spline that grows lets it go on";
    // Another 5 units would lead to 10, past the new end at 8, so the end event comes once more.
    world.Frame(30);
    EXPECT_EQ(endEvents, 2);
}

TEST_F(FollowerTest, RotationFollowsTheDirectionOfTravel) {
    // A vertical spline makes the two directions of travel easy to tell apart: up is a heading of
    // 90 degrees, down is 270.
    spline->ClearControlPoints();
    spline->AddControlPoint({0, 0, 0});
    spline->AddControlPoint({0, 10, 0});
    follower->endMode = EndMode::PingPong;
    follower->rotation = FollowRotation::Heading2D;
    follower->SetPosition(0.0f);
    world.Frame();
    EXPECT_NEAR(follower->transform().eulerAngles().z, 90.0f, 1e-3f);
    // 71 frames in all are 11.83 units, so the rider has turned at 10 and is on its way down at
    // about 8.17.
    world.Frame(70);
    EXPECT_EQ(follower->direction, FollowDirection::Backward);
    EXPECT_NEAR(follower->transform().eulerAngles().z, 270.0f, 1e-3f);

    follower->rotation = FollowRotation::LookAlong;
    world.Frame();
    EXPECT_TRUE(Near(follower->transform().forward(), {0, -1, 0}));
}

TEST(FollowerDataTest, SceneDataSetsTheFollowerAndBindsItsEndEvent) {
    engine::testing::World world;
    // A static setting that outlives this test's world, so it is set back to false after the load.
    engine::data::SceneLoader::strictFields = true;
    std::string error;
    std::vector<GameObject*> roots;
    // The path refers to the object "end" before that object appears, so references have to work
    // forwards too. A reference is either an object's id or an id followed by a component type.
    // The rider's event is bound to Stop on its own follower.
    auto document = nlohmann::json::parse(R"([
        {"name": "Path", "id": "path", "components": [{"type": "libs.spline.Spline", "fields": {
            "type": "Linear", "space": "World",
            "controlPoints": [{"position": [0, 0, 0]}, {"transform": {"ref": "end"}}]}}]},
        {"name": "End", "id": "end", "components": [{"type": "engine.Transform", "fields": {"position": [4, 0, 0]}}]},
        {"name": "Rider", "id": "rider", "components": [{"type": "libs.spline.SplineFollower", "fields": {
            "spline": {"ref": "path/libs.spline.Spline"}, "speed": 4, "endMode": "PingPong",
            "onEndReached": [{"target": {"ref": "rider/libs.spline.SplineFollower"}, "method": "Stop"}]}}]}])");
    ASSERT_TRUE(engine::data::SceneLoader::BuildScene(engine::SceneManager::GetActiveScene(), document,
                                                      "test.scene", error, roots))
        << error;
    // The built roots are woken here by the test, before the rider is looked up and frames run.
    for (GameObject* root : roots) engine::Runtime::Get().WakeTree(*root);
    engine::data::SceneLoader::strictFields = false;
    auto* rider = GameObject::Find("Rider")->GetComponent<SplineFollower>();
    ASSERT_TRUE(rider->spline);
    EXPECT_NEAR(rider->spline->length(), 4.0f, 1e-4f);
    EXPECT_TRUE(rider->isPlaying());
    // At 4 units per second the end of the 4-unit path comes after 60 frames, so 75 frames go well
    // past the turn.
    world.Frame(75);
    EXPECT_FALSE(rider->isPlaying()) << "the bound Stop ran at the turn";
    EXPECT_EQ(rider->direction, FollowDirection::Backward);
    // The exact stopping place is left open; what matters is that ten more frames don't change it.
    float stoppedAt = rider->position();
    world.Frame(10);
    EXPECT_EQ(rider->position(), stoppedAt);
}
