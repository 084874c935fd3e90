/*
 * Runs a two-lane drive on a simulated clock and checks waiting, slowing down, stopping, both ways
 * of steering, the repeating background, the objects on the road and the following camera. The
 * vehicle moves along x while its child, the motor, changes lanes in y, so tests read progress
 * from the one and the lane from the other. Build() creates the objects and fills in the manager
 * before activating it. Most tests then wait about 0.6 s for the motor to settle in the bottom
 * lane, call StartVehicle() if they need motion, and step the world before checking.
 */
#include <gtest/gtest.h>

#include "app/YolBase/GameTemplates/DrivingTwoLanes/Scripts/CameraFollowX.h"
#include "app/YolBase/GameTemplates/DrivingTwoLanes/Scripts/DTLManager.h"
#include "app/YolBase/GameTemplates/DrivingTwoLanes/Scripts/InteractableObject.h"
#include "app/YolBase/GameTemplates/DrivingTwoLanes/Scripts/InteractableObjectHandler.h"
#include "app/YolBase/GameUtils/Scripts/Basic/SpriteRendererGroup.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPass.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/World.h"

using YolBase::Core::GameTemplates::DrivingTwoLanes::CameraFollowX;
using YolBase::Core::GameTemplates::DrivingTwoLanes::DTLManager;
using YolBase::Core::GameTemplates::DrivingTwoLanes::InteractableObject;
using YolBase::Core::GameTemplates::DrivingTwoLanes::InteractableObjectHandler;
using YolBase::GameUtils::Scripts::SpriteRendererGroup;

namespace {
// A vehicle at x = 0 whose motor changes lanes between y = -1 and y = 1, a background tile and
// a camera that stays at the origin.
struct DrivingTest : ::testing::Test {
    engine::testing::World world;
    DTLManager* manager = nullptr;
    engine::GameObject* vehicle = nullptr;
    engine::GameObject* motor = nullptr;
    engine::GameObject* background = nullptr;
    engine::GameObject* camera = nullptr;
    // Count the manager's game-over, pick and hit events, so that a repeated event shows up as
    // well as a missing one.
    int over = 0, picked = 0, hit = 0;

    DrivingTest() { engine::RenderPass::drawScreen = false; }
    ~DrivingTest() override { engine::RenderPass::drawScreen = true; }

    // Has to run before a test touches manager, vehicle or motor, which are null until then. endX
    // sets where the drive ends, and the last 10 units before it form the stopping zone: with
    // Build(5, 40) the zone begins at x = 30. Tests that are not about the end pass a far value
    // such as 200 or 500 to keep the zone out of reach.
    void Build(float speed, float endX, bool instant = false, bool alternate = false) {
        vehicle = &world.Create("Vehicle");
        motor = &world.Create("Motor");
        // As a child the motor is carried along x by the vehicle, and its own movement is left to
        // the lane changes and the tilt.
        motor->transform().SetParent(&vehicle->transform(), false);
        motor->AddComponent<engine::SpriteRenderer>();
        motor->AddComponent<engine::BoxCollider2D>().SetSize({1, 1});
        motor->AddComponent<SpriteRendererGroup>().PopulateSpriteRenderersWithChildren();
        auto& tire = world.Create("Tire");
        tire.transform().SetParent(&motor->transform(), false);
        background = &world.Create("Background");
        camera = &world.Create("Camera");
        auto& root = world.Create("Drive");
        // Kept inactive until each field is set, so the manager does not start on half-filled
        // data.
        root.SetActive(false);
        manager = &root.AddComponent<DTLManager>();
        manager->_vehicleTransform = engine::Ref<engine::Transform>(vehicle->transform());
        manager->_tires = {engine::Ref<engine::Transform>(tire.transform())};
        manager->_background = engine::Ref<engine::GameObject>(*background);
        manager->_currentSpeed = speed;
        manager->_minY = -1;
        manager->_maxY = 1;
        manager->_endPosition = {endX, 0, 0};
        manager->_stopInstantlyOnGameOver = instant;
        manager->_useAlternateControl = alternate;
        manager->_angleChange = 90;
        manager->_maxAngle = 20;
        manager->_ySpeedMultiplier = 1;
        manager->_mainCameraTransform = engine::Ref<engine::Transform>(camera->transform());
        manager->OnGameOver.AddListener([this] { ++over; });
        manager->OnPickObject.AddListener([this] { ++picked; });
        manager->OnHitObject.AddListener([this] { ++hit; });
        root.SetActive(true);
        world.Frame();
    }
    float X() const { return vehicle->transform().position().x; }
};
}  // namespace

TEST_F(DrivingTest, TheVehicleWaitsThenSlowsDownOverTheLastTenUnitsAndReportsTheEnd) {
    Build(5, 40);
    world.Seconds(1.0f);
    // No movement comes before StartVehicle(), however long the wait. The configured speed of 5 is
    // kept in currentSpeedBackup() meanwhile and is back in _currentSpeed half a second after the
    // start.
    EXPECT_EQ(X(), 0.0f);
    EXPECT_FLOAT_EQ(manager->currentSpeedBackup(), 5.0f);
    EXPECT_FLOAT_EQ(motor->transform().position().y, -1.0f);
    EXPECT_TRUE(manager->isInBottomLane());
    manager->StartVehicle();
    world.Seconds(0.5f);
    EXPECT_NEAR(manager->_currentSpeed, 5.0f, 1e-4f);
    // Cruising until 10 units remain.
    while (X() < 29.9f) world.Frame();
    // The loop above ends just short of x = 30, so the stopping zone has not been entered yet.
    EXPECT_FALSE(manager->carStopped());
    EXPECT_NEAR(manager->_currentSpeed, 5.0f, 1e-4f);
    world.Frame(2);
    // carStopped() marks the entry into the zone, not standstill: the vehicle is still rolling
    // here and the loop below follows it as it slows.
    EXPECT_TRUE(manager->carStopped());
    // Ends as soon as the game-over event arrives; the cap of 120 frames keeps a drive that never
    // ends from hanging the test.
    for (int i = 0; i < 120 && over == 0; ++i) {
        world.Frame();
        EXPECT_LE(manager->_currentSpeed, 5.0f);
        if (manager->_currentSpeed > 0) {
            // The speed follows the distance left, capped at 5. At x = 33 there are 7 units left
            // and it is still 5; at x = 37 there are 3 left and it is about 3.
            EXPECT_NEAR(manager->_currentSpeed, std::min(5.0f, 40 - X()), 0.1f);
        }
    }
    world.Seconds(10.0f);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(manager->_currentSpeed, 0.0f);
    // A speed that shrinks with the distance left closes the gap ever more slowly, so the final
    // position is allowed to be slightly off 40.
    EXPECT_NEAR(X(), 40.0f, 0.15f);
    // The first child of the vehicle is the motor and the motor's first child is the tire. Its
    // angle must stay below a full turn however far it has rolled.
    EXPECT_LT(vehicle->transform().GetChild(0).GetChild(0).localEulerAngles().z, 360.0f);
}

TEST_F(DrivingTest, AnInstantStopEndsInTheFrameTheZoneIsReached) {
    Build(5, 12, true);
    world.Seconds(0.6f);
    manager->StartVehicle();
    while (!manager->carStopped()) world.Frame();
    // Taken in the frame where carStopped() first reads true. The exact comparison below then
    // fails if the vehicle coasts at all, even during the one extra frame.
    const float x = X();
    world.Frame();
    EXPECT_EQ(over, 1);
    EXPECT_EQ(manager->_currentSpeed, 0.0f);
    world.Seconds(1.0f);
    EXPECT_EQ(X(), x);  // halted where the 10-unit zone began
    // The zone begins at 12 - 10 = 2; the margin covers the part of a frame's travel by which the
    // vehicle passes that point.
    EXPECT_NEAR(x, 2.0f, 0.2f);
}

TEST_F(DrivingTest, LaneChangesAreRefusedWhileOneRunsAndAfterTheEnd) {
    Build(5, 200);
    world.Seconds(0.6f);
    manager->OnTap();
    manager->OnTap();  // ignored: the first is still moving
    // The flag changes as soon as a tap is accepted, before the motor has moved across. Had the
    // second tap counted too, it would be back to true.
    EXPECT_FALSE(manager->isInBottomLane());
    world.Seconds(0.6f);
    EXPECT_NEAR(motor->transform().position().y, 1.0f, 1e-4f);
    manager->OnTap();
    world.Seconds(0.6f);
    EXPECT_NEAR(motor->transform().position().y, -1.0f, 1e-4f);
    // Passing false stops the vehicle without ending the game: later taps are refused, yet the
    // game-over event stays silent.
    manager->StopVehicle(X(), false);
    manager->OnTap();
    world.Seconds(0.6f);
    EXPECT_NEAR(motor->transform().position().y, -1.0f, 1e-4f);
    EXPECT_EQ(over, 0);  // not a game-over stop
}

TEST_F(DrivingTest, HoldingSteersUpAndTiltsLettingGoSteersDownAndLevels) {
    // With the alternate control the lane follows the pointer being held or released, instead of
    // switching on each tap.
    Build(2, 200, false, true);
    world.Seconds(0.6f);
    manager->StartVehicle();
    world.Seconds(0.6f);
    manager->OnPointerDown();
    world.Seconds(0.3f);
    float angle = motor->transform().localEulerAngles().z;
    EXPECT_NEAR(angle, 20.0f, 1e-3f);  // tilted up, to the limit
    world.Seconds(1.5f);
    // Reaching the lane's edge ends both the climb and the tilt, although the pointer is still
    // held down.
    EXPECT_NEAR(motor->transform().position().y, 1.0f, 1e-4f);
    EXPECT_NEAR(motor->transform().localEulerAngles().z, 0.0f, 1e-3f);  // levelled at the top
    manager->OnPointerUp();
    world.Seconds(0.3f);
    angle = motor->transform().localEulerAngles().z;
    // Angles are read back in the range 0 to 360, so a downward tilt of -20 appears as 340 and is
    // brought back by subtracting 360.
    EXPECT_NEAR(angle > 180 ? angle - 360 : angle, -20.0f, 1e-3f);
    world.Seconds(1.5f);
    EXPECT_NEAR(motor->transform().position().y, -1.0f, 1e-4f);
    angle = motor->transform().localEulerAngles().z;
    EXPECT_NEAR(angle > 180 ? angle - 360 : angle, 0.0f, 1e-3f);
}

TEST_F(DrivingTest, BackgroundTilesFartherThanTheLimitJumpThreeTilesAhead) {
    Build(5, 500);
    world.Seconds(0.6f);
    // The vehicle has not been started, so the tile is placed by hand. The two positions enclose
    // the limit: -50.2 stays and -50.3 jumps.
    background->transform().SetPosition({-50.2f, 0, 0});
    world.Frame();
    EXPECT_FLOAT_EQ(background->transform().position().x, -50.2f);
    background->transform().SetPosition({-50.3f, 0, 0});
    world.Frame();
    // A tile is 25.6 wide and three of them make 76.8, so the tile lands at 26.5.
    EXPECT_NEAR(background->transform().position().x, -50.3f + 76.8f, 1e-4f);
    // Build() supplied a single tile; the manager keeps two more, one tile width to either side of
    // x = 0, and these are within the limit and stay put.
    EXPECT_EQ(manager->_backgrounds[1]->position(), engine::Vector3(-25.6f, 0, -1));
    EXPECT_EQ(manager->_backgrounds[2]->position(), engine::Vector3(25.6f, 0, -1));
}

TEST_F(DrivingTest, RoadObjectsUseTheTemplatesInTurnAndReactOnceToTheVehicle) {
    Build(5, 500);
    auto makeTemplate = [&](const std::string& name) -> engine::GameObject& {
        auto& object = world.Create(name);
        auto& collider = object.AddComponent<engine::BoxCollider2D>();
        collider.SetSize({0.5f, 0.5f});
        auto& graphics = world.Create("Graphics");
        graphics.transform().SetParent(&object.transform(), false);
        auto& interactable = object.AddComponent<InteractableObject>();
        interactable._selfInteractionCol = engine::Ref<engine::BoxCollider2D>(collider);
        interactable._graphics = engine::Ref<engine::GameObject>(graphics);
        // Parks the template far above the lanes at y = -1 and y = 1, so the vehicle cannot run
        // into it.
        object.transform().SetPosition({0, 50, 0});
        return object;
    };
    std::vector<engine::GameObject*> templates = {&makeTemplate("T0"), &makeTemplate("T1"),
                                                  &makeTemplate("T2")};
    auto& road = world.Create("Road");
    road.SetActive(false);
    auto& handler = road.AddComponent<InteractableObjectHandler>();
    for (auto* t : templates) handler._interactableObjectTemplates.emplace_back(*t);
    handler._startX = 3;
    handler._deltaX = 2;
    handler._minY = -1;
    handler._maxY = 1;
    // Seven is not a multiple of the three templates, so the turn order wraps twice and ends on
    // the first again: 0, 1, 2, 0, 1, 2, 0. The objects stand at x = 3, 5 and so on up to 15.
    handler._count = 7;
    // Makes a contact count as a hit; this is why picked is still 0 at the end.
    handler._isPickable = false;
    handler._manager = engine::Ref<DTLManager>(*manager);
    // The motor rather than the vehicle, since the motor carries the collider and the lane
    // position.
    handler._vehicleInteractable = engine::Ref<engine::Transform>(motor->transform());
    handler._vehicleSpriteRendererGroup =
        engine::Ref<SpriteRendererGroup>(*motor->GetComponent<SpriteRendererGroup>());
    road.SetActive(true);
    world.Frame();
    ASSERT_EQ(road.transform().childCount(), 7);
    const char* names[3] = {"T0(Clone)", "T1(Clone)", "T2(Clone)"};
    for (int i = 0; i < 7; ++i) {
        engine::Transform& object = road.transform().GetChild(i);
        EXPECT_EQ(object.gameObject().name, names[i % 3]);
        EXPECT_FLOAT_EQ(object.position().x, 3.0f + 2.0f * float(i));
        // Either lane is accepted, so the test does not depend on which one an object was given.
        // Object 0 is therefore moved into the motor's lane by hand below.
        EXPECT_TRUE(object.position().y == 1.0f || object.position().y == -1.0f);
    }
    // Put object 0 on the vehicle's lane and drive over it.
    engine::Transform& first = road.transform().GetChild(0);
    auto& group = *motor->GetComponent<SpriteRendererGroup>();
    world.Seconds(0.6f);  // the motor is in the bottom lane now
    // The motor's box is 1 wide and the object's 0.5, so their edges meet when the vehicle is at 1
    // - 0.5 - 0.25 = 0.25, well before the loop gives up at x = 2.
    first.SetPosition({1.0f, motor->transform().position().y, 0});
    manager->StartVehicle();
    while (hit == 0 && X() < 2.0f) world.Frame();
    EXPECT_EQ(hit, 1);
    EXPECT_EQ(group.Color(), engine::Color(1, 0, 0, 1));
    EXPECT_FALSE(first.GetChild(0).gameObject().activeSelf());
    // The hit makes the motor flash. The samples fall at about 0.15, 0.25 and 0.75 s after it and
    // find white, red and then white for good.
    world.Seconds(0.15f);
    EXPECT_EQ(group.Color(), engine::Color(1, 1, 1, 1));
    world.Seconds(0.1f);
    EXPECT_EQ(group.Color(), engine::Color(1, 0, 0, 1));
    world.Seconds(0.5f);
    EXPECT_EQ(group.Color(), engine::Color(1, 1, 1, 1));
    EXPECT_EQ(hit, 1);  // still overlapping, no second reaction
    EXPECT_EQ(picked, 0);

    auto& empty = world.Create("Empty");
    empty.SetActive(false);
    empty.AddComponent<InteractableObjectHandler>()._count = 3;
    empty.SetActive(true);
    world.Frame();
    EXPECT_TRUE(world.LogContains("_interactableObjectTemplates is empty"));
    // With no templates to take in turn, the requested count of 3 is ignored and nothing is
    // created.
    EXPECT_EQ(empty.transform().childCount(), 0);
}

TEST_F(DrivingTest, TheMainCameraRidesAlongAndGoesBackWhenTheDriveEnds) {
    auto& cameraObject = world.Create("Main Camera");
    // The follower below is given a target and an offset but no camera, so it has to find this one
    // by itself. The plain "Camera" object from Build() serves the manager alone.
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<engine::Camera>();
    Build(5, 200);
    auto& rider = world.Create("Rider");
    auto& follow = rider.AddComponent<CameraFollowX>();
    follow.target = engine::Ref<engine::Transform>(vehicle->transform());
    follow.offsetX = 3;
    world.Seconds(0.6f);
    manager->StartVehicle();
    world.Seconds(1.0f);
    EXPECT_GT(X(), 1.0f);
    // The camera must match the vehicle's position of the same frame; following one frame late
    // would leave it short by a frame's travel. Its depth is left alone.
    EXPECT_FLOAT_EQ(cameraObject.transform().position().x, X() + 3);
    EXPECT_EQ(cameraObject.transform().position().z, -10.0f);
    // Removing the follower has to undo its effect: the camera returns to where it stood before
    // the ride, not to where the vehicle is now.
    engine::Object::Destroy(&rider);
    world.Frame();
    EXPECT_EQ(cameraObject.transform().position(), engine::Vector3(0, 0, -10));
}
