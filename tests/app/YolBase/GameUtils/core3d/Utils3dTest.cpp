/*
 * Runs the core3d utility components inside a small simulated world and checks what they leave
 * behind: transforms, colours, bounds, tween targets and raised events. A test builds its objects,
 * writes the component's fields directly, moves the world on by frames or seconds where time
 * matters, and then reads the result. Stirring and camera panning have fixtures, because both need
 * a prepared scene before pointer input makes sense. Expected distances and times follow from the
 * speeds chosen in the test, so changing a speed or the frame step means working the numbers out
 * again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/YolBase/GameUtils/Scripts/core3d/Utils/CameraHorizontalMovement.h"
#include "app/YolBase/GameUtils/Scripts/core3d/Utils/ChangeParticleEffectColor.h"
#include "app/YolBase/GameUtils/Scripts/core3d/Utils/CheckpointManager.h"
#include "app/YolBase/GameUtils/Scripts/core3d/Utils/ExtendMeshBound.h"
#include "app/YolBase/GameUtils/Scripts/core3d/Utils/FlipObject.h"
#include "app/YolBase/GameUtils/Scripts/core3d/Utils/MixingHandler.h"
#include "app/YolBase/GameUtils/Scripts/core3d/Utils/RotateObject.h"
#include "app/YolBase/GameUtils/Scripts/core3d/Utils/TweenExtensions/TweenDisabler.h"
#include "app/YolBase/GameUtils/Scripts/core3d/Utils/TweenExtensions/TweenImageFill.h"
#include "app/YolBase/GameUtils/Scripts/core3d/Utils/TweenExtensions/TweenPositionProvider.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/base/Error.h"
#include "engine/core/GameObject.h"
#include "engine/base/Time.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEventData.h"
#include "engine/platform/Screen.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/World.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "libs/spline/Spline.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
namespace U = YolCore3d::Utils;

namespace {

// At 90 degrees a second a full turn takes 4 s. The first second carries the wheel from 30 to
// about 120 degrees, and the reset asked for there is left pending by the stop. Once turning
// resumes, 4.5 s is more than a whole turn, so the wheel must pass 30 degrees on the way, whatever
// angle it had stopped at.
TEST(RotateObject, APendingReturnSnapsOntoTheStartAnglesThenStopsAndResets) {
    engine::testing::World world;
    GameObject& wheel = world.Create("Wheel");
    wheel.transform().SetEulerAngles({0, 30, 0});
    auto& rotate = wheel.AddComponent<U::RotateObject>();
    rotate.RotationSpeed = {0, 90, 0};
    std::vector<std::string> events;
    rotate.StopEvent.AddListener([&] { events.push_back("stop"); });
    rotate.ResetEvent.AddListener([&] { events.push_back("reset"); });
    // Set before the first frame, so that it is already in place when the component starts.
    rotate.RotateOnStart = true;
    world.Frame();
    world.Seconds(1.0f);
    rotate.ResetRotation();
    rotate.StopRotation();  // stops where it is; the return waits for turning again
    // Drops whatever the stop itself raised, so that the next check sees just the events of the
    // idle second.
    events.clear();
    world.Seconds(1.0f);
    // While the wheel stands still the pending return must neither raise an event nor move the
    // wheel back to 30 degrees.
    EXPECT_TRUE(events.empty());
    EXPECT_GT(std::fabs(wheel.transform().eulerAngles().y - 30.0f), 10.0f);
    rotate.StartRotation();
    world.Seconds(4.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"stop", "reset"}));
    // Steps of 1.5 degrees a frame gather rounding errors, so a match this tight relies on the
    // start angles being written back, not merely passed.
    EXPECT_FLOAT_EQ(wheel.transform().eulerAngles().y, 30.0f);
    EXPECT_FALSE(rotate._isRotating);
}

// A stirring bowl: the spoon follows a flat circle of radius 1, the bar scrubs a state.
struct MixingTest : ::testing::Test {
    engine::testing::World world;
    U::MixingHandler* mixer = nullptr;
    GameObject* spoon = nullptr;
    engine::Animator* bar = nullptr;
    // The animator is handed a Ref made from the raw pointer, so the fixture holds the shared_ptr
    // to keep the controller alive for the whole test.
    std::shared_ptr<engine::AnimatorController> controller;
    // Events in the order they were raised; the tests look at the last entry to tell a plain
    // release from a completing one.
    std::vector<std::string> events;

    MixingTest() {
        // A 1000 by 1000 screen puts its centre at (500, 500), the point Stir circles about.
        // Change the two together, or the pointer no longer goes round the centre.
        engine::Screen::width = 1000;
        engine::Screen::height = 1000;
        GameObject& loop = world.Create("Loop");
        auto& spline = loop.AddComponent<libs::spline::Spline>();
        for (int i = 0; i < 8; ++i) {
            // Eight points 45 degrees apart, in the plane y = 0.
            const float a = float(i) * 6.2831853f / 8.0f;
            spline.AddControlPoint({std::cos(a), 0, std::sin(a)});
        }
        // Joins the last point to the first, so that the spoon can go round past the start of the
        // loop.
        spline.SetClosed(true);
        spoon = &world.Create("Spoon");
        std::string error;
        controller = engine::AnimatorController::FromJson(
            nlohmann::json::parse(R"({"layers": [{"states": [{"name": "Fill", "clip": {"length": 1}}]}]})"), "Bar",
            error);
        GameObject& barObject = world.Create("Bar");
        bar = &barObject.AddComponent<engine::Animator>();
        bar->SetRuntimeAnimatorController(engine::Ref<engine::RuntimeAnimatorController>(controller.get()));
        GameObject& bowl = world.Create("Bowl");
        mixer = &bowl.AddComponent<U::MixingHandler>();
        mixer->Spline = &spline;
        mixer->ObjectToMove = &spoon->transform();
        mixer->ProgressBar = bar;
        // Completing the mix clears this flag, and later stirring is then ignored.
        mixer->SetIsMovable(true);
        mixer->ClockWiseMoveEvent.AddListener([&] { events.push_back("cw"); });
        mixer->AntiClockWiseMoveEvent.AddListener([&] { events.push_back("acw"); });
        mixer->PointerUpEvent.AddListener([&] { events.push_back("up"); });
        mixer->CompleteEvent.AddListener([&] { events.push_back("complete"); });
        // Gives the components a frame to start before a test sends pointer input.
        world.Frame();
    }
    // Circles the pointer about the screen centre for `seconds`, one drag event a frame;
    // clockwise on screen (y up) when `clockwise`.
    void Stir(float seconds, bool clockwise) {
        engine::PointerEventData data;
        float angle = 0.0f;
        data.position = {500 + 200 * std::cos(angle), 500 + 200 * std::sin(angle)};
        // The press supplies the first reference point: 36 drags are expected to give 36 direction
        // events, so the first drag already counts. It also begins each Stir afresh at (700, 500),
        // wherever the previous one ended.
        mixer->OnPointerDown(data);
        // Rounded rather than cut off, since 0.6 s divided by a 1/60 s step may come out just
        // under 36 and would lose a frame.
        const int frames = int(std::lround(seconds / world.step()));
        for (int i = 0; i < frames; ++i) {
            // 0.1 radian a frame is about 5.7 degrees, or nearly one turn a second at 60 frames a
            // second. With y pointing up, a falling angle is clockwise.
            angle += clockwise ? -0.1f : 0.1f;
            data.position = {500 + 200 * std::cos(angle), 500 + 200 * std::sin(angle)};
            // The frame runs before the drag, so one step of time lies between two drags.
            world.Frame();
            mixer->OnDrag(data);
        }
        mixer->OnPointerUp(data);
    }
};

// Stirring time adds up across releases. The first 0.6 s ends with a plain release; the second
// stir is shorter, at 0.5 s, yet completes the mix because the total is now 1.1 s.
TEST_F(MixingTest, StirringClockwiseForTheDurationCompletesOnRelease) {
    Stir(0.6f, true);
    EXPECT_EQ(events.back(), "up");
    EXPECT_EQ(std::count(events.begin(), events.end(), "cw"), 36);
    events.clear();
    Stir(0.5f, true);
    EXPECT_EQ(events.back(), "complete");
    EXPECT_FALSE(mixer->IsMovable());
    events.clear();
    Stir(0.2f, true);  // ignored once complete
    EXPECT_TRUE(events.empty());
    const Vector3 at = spoon->transform().position();
    // The spline curves through eight points and is not an exact circle, hence the tolerance of
    // 0.05 on the radius.
    EXPECT_NEAR(std::sqrt(at.x * at.x + at.z * at.z), 1.0f, 0.05f);
    // The bar is brought up to date in a frame, so one has to run before it is read.
    world.Frame();
    EXPECT_NEAR(bar->GetCurrentAnimatorStateInfo(0).normalizedTime, mixer->_timeElapsed / 1.2f, 0.02f);
}

TEST_F(MixingTest, AnticlockwiseFromTheLoopStartWrapsAndAZeroDurationKeepsTheBarFinite) {
    // Starts just past the beginning of the loop, so that a single step backwards crosses it. The
    // distance must then come out at 0.99, near the far end, and not below zero.
    mixer->_relativeDistance = 0.005f;
    mixer->Speed = 1.0f;
    engine::PointerEventData data;
    data.position = {700, 500};
    mixer->OnPointerDown(data);
    // Seen from the centre the pointer goes from (200, 0) to (200, 20), a turn of about 5.7
    // degrees.
    data.position = {700, 520};  // anticlockwise
    world.Frame();
    mixer->OnDrag(data);
    EXPECT_FLOAT_EQ(mixer->_relativeDistance, 0.99f);
    EXPECT_EQ(events.back(), "acw");

    // With no duration, a progress of elapsed time over duration would divide by zero. The bar is
    // expected to show full progress instead, which on its scale is 1 / 1.2, about 0.83.
    mixer->Duration = 0.0f;
    world.Frame(2);
    const float shown = bar->GetCurrentAnimatorStateInfo(0).normalizedTime;
    EXPECT_TRUE(std::isfinite(shown));
    EXPECT_NEAR(shown, 1.0f / 1.2f, 0.02f);
    // Fixes the sign convention: a quarter turn anticlockwise is -90, so clockwise angles are
    // positive.
    EXPECT_FLOAT_EQ(U::MixingHandler::SignedAngle({1, 0}, {0, 1}), -90.0f);
}

// The camera pans over x 0..20 with stops at 0, 10 and 20; 0.1 units per pixel.
struct CameraPanTest : ::testing::Test {
    engine::testing::World world;
    U::CameraHorizontalMovement* pan = nullptr;
    GameObject* camera = nullptr;

    CameraPanTest() {
        camera = &world.Create("Camera");
        // The object is inactive while the component is added and its fields are filled, so that
        // the component starts up with its limits and stops already set.
        camera->SetActive(false);
        pan = &camera->AddComponent<U::CameraHorizontalMovement>();
        pan->_cameraMoveSpeed = 0.1f;
        pan->_cameraMinX = 0.0f;
        pan->_cameraMaxX = 20.0f;
        pan->_cameraStopPositions = {0.0f, 10.0f, 20.0f};
        camera->SetActive(true);
        world.Frame();
    }
    float X() const { return camera->transform().position().x; }
};

// A flick carries the camera on by a tenth of its speed. Going from 0 to 5 in 0.1 s is 50 units a
// second, so it travels 5 more to 10; going from 20 to 15 in 0.2 s is 25 a second, so it ends at
// 12.5. The slow case moves at 6 a second and settles on the stop 2 units away.
TEST_F(CameraPanTest, ReleasesSnapToANearStopOrFlickByThePansSpeed) {
    struct Case {
        const char* name;
        float startX;  // camera x at the touch start
        float releaseX;
        float seconds;  // from touch start to release
        float target;
        std::vector<float> stops{0.0f, 10.0f, 20.0f};
    };
    const std::vector<Case> cases = {
        {"slow pan near a stop snaps", 0, 12, 2.0f, 10},
        {"speed 50 flicks by 5", 0, 5, 0.1f, 10},
        {"half speed flicks by 2.5", 20, 15, 0.2f, 12.5f},
        {"a flick stays in range", 10, 17, 0.1f, 20, {0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pan->_cameraStopPositions = c.stops;
        camera->transform().SetPosition({c.startX, 0, -10});
        engine::Input::PointerDown({500, 300});
        // The press has to be handled while the camera is still at startX, because the pan's
        // distance is measured from there.
        world.Frame();
        // The finger stays within the move threshold, so only the release moves the camera.
        camera->transform().SetPosition({c.releaseX, 0, -10});
        // The frame that handles the release adds the last step, so the time between press and
        // release comes to c.seconds.
        world.Seconds(c.seconds - world.step());
        engine::Input::PointerUp({500, 300});
        world.Frame();
        EXPECT_NEAR(pan->_endPosition.x, c.target, 0.3f);
        // Long enough for the glide to the target to end.
        world.Seconds(1.1f);
        EXPECT_NEAR(X(), pan->_endPosition.x, 1e-3);
    }
}

// At 0.1 units a pixel, 100 pixels to the left take the camera from 10 to 20, which is also its
// upper limit. The 80 pixels tried first lie within the threshold and must not move it.
TEST_F(CameraPanTest, APanFollowsTheFingerPastTheThresholdAndAZeroTimeReleaseStaysFinite) {
    camera->transform().SetPosition({10, 0, -10});
    engine::Input::PointerDown({500, 300});
    world.Frame();
    engine::Input::PointerMove({580, 300});  // 80 pixels: no pan
    world.Seconds(0.3f);
    EXPECT_FLOAT_EQ(X(), 10.0f);
    engine::Input::PointerMove({400, 300});  // 100 pixels left: the camera goes right 10 units
    world.Seconds(0.5f);
    EXPECT_NEAR(X(), 20.0f, 0.5f);  // each frame eases on towards the finger
    engine::Input::PointerUp({400, 300});
    world.Seconds(1.1f);
    EXPECT_NEAR(X(), 20.0f, 1e-3);

    // A release on the very frame of the touch start: no speed, yet no NaN.
    pan->_startTime = static_cast<float>(engine::Time::time) + 1.0f;
    pan->_cameraStartX = 14.0f;
    camera->transform().SetPosition({16.5f, 0, -10});
    engine::Input::PointerDown({500, 300});
    // Press and release are both given before the one frame, so no time passes between them and a
    // speed cannot be had by plain division.
    engine::Input::PointerUp({500, 300});
    world.Frame();
    EXPECT_TRUE(std::isfinite(pan->_endPosition.x));
}

// The common event belongs to the moment the last open checkpoint is reached. Resetting a single
// checkpoint is enough to let it fire a second time.
TEST(CheckpointManager, ReachingAllInAnyOrderFiresOnceAndResetsArmAgain) {
    engine::testing::World world;
    auto& manager = world.Create("Checkpoints").AddComponent<U::CheckpointManager>();
    manager.Checkpoints.resize(3);
    int all = 0;
    std::vector<int> reached;
    manager.AllCheckpointsReached.AddListener([&] { ++all; });
    // The index is captured by value, as the loop variable changes and is gone by the time the
    // event fires.
    for (int i = 0; i < 3; ++i) manager.Checkpoints[size_t(i)].OnReached.AddListener([&reached, i] { reached.push_back(i); });
    manager.CheckpointReached(2);
    manager.CheckpointReached(0);
    EXPECT_EQ(all, 0);
    manager.CheckpointReached(1);
    // A repeated report of a reached checkpoint adds nothing to either the count or the list.
    manager.CheckpointReached(1);
    EXPECT_EQ(all, 1);
    EXPECT_EQ(reached, (std::vector<int>{2, 0, 1}));
    manager.ResetCheckpoint(0);
    // Checkpoint 0 is the one left open after its reset, so the first call reaches it and
    // completes the set again. The second call finds none open and must do nothing.
    manager.NextCheckpointReached();
    manager.NextCheckpointReached();
    EXPECT_EQ(all, 2);
    EXPECT_EQ(reached.back(), 0);
    // With three checkpoints the last valid index is 2.
    EXPECT_THROW(manager.CheckpointReached(3), engine::ArgumentOutOfRangeError);
    manager.ResetAllCheckpoints();
    EXPECT_FALSE(manager.Checkpoints[1].HasReached);
}

TEST(ChangeParticleEffectColor, ColoursAndGradientsFromTextAndBadTextChangesNothing) {
    struct Hex {
        const char* text;
        engine::Color color;
    };
    // Six digits give full alpha, and a further pair sets it: 80 is 128 of 255. A leading # and
    // lower-case digits are accepted.
    for (const Hex& h : std::vector<Hex>{{"00FF0080", {0, 1, 0, 128 / 255.0f}},
                                         {"0000FF", {0, 0, 1, 1}},
                                         {"#ff8000", {1, 128 / 255.0f, 0, 1}}}) {
        SCOPED_TRACE(h.text);
        const engine::Color c = U::ChangeParticleEffectColor::GetColorFromHex(h.text);
        EXPECT_FLOAT_EQ(c.r, h.color.r);
        EXPECT_FLOAT_EQ(c.g, h.color.g);
        EXPECT_FLOAT_EQ(c.b, h.color.b);
        EXPECT_FLOAT_EQ(c.a, h.color.a);
    }

    engine::testing::World world;
    GameObject& sparks = world.Create("Sparks");
    auto& system = sparks.AddComponent<engine::ParticleSystem>();
    auto& recolour = sparks.AddComponent<U::ChangeParticleEffectColor>();
    // The part before the dash holds colour and time pairs, red at 0 and blue at 1. The part after
    // it holds alpha and time pairs, 1 at 0 and 0 at 1, so the effect turns blue while it fades
    // out.
    recolour.ChangeColorOverLifetime("FF0000_0_0000FF_1-1_0_0_1");
    const engine::Color start = system.colorOverLifetime.color.Evaluate(0.0f);
    const engine::Color end = system.colorOverLifetime.color.Evaluate(1.0f);
    EXPECT_FLOAT_EQ(start.r, 1.0f);
    EXPECT_FLOAT_EQ(start.a, 1.0f);
    EXPECT_FLOAT_EQ(end.b, 1.0f);
    EXPECT_FLOAT_EQ(end.a, 0.0f);
    recolour.ChangeStartColor("0000FF");
    EXPECT_FLOAT_EQ(system.main.startColor.color().b, 1.0f);

    // Among these are letters that are not hex digits, wrong digit counts, a colour or alpha
    // without its time, a time that is not a number, a missing alpha part and one dash too many. A
    // bad text must leave the blue start colour and the fading gradient from above as they were.
    for (const char* bad : {"GG0000", "FF00", "", "FF0000F", "FF0000_0_0000FF-1_0_0", "FF0000_x-1_0", "FF0000_0",
                            "FF0000_0-1_0-1_0"}) {
        SCOPED_TRACE(bad);
        world.ClearLog();
        recolour.ChangeStartColor(bad);
        recolour.ChangeColorOverLifetime(bad);
        // One line from each of the two calls; the log is cleared on each pass so that counts do
        // not add up.
        EXPECT_EQ(world.CountLog("unsupported"), 2);
        EXPECT_FLOAT_EQ(system.main.startColor.color().b, 1.0f);
        EXPECT_FLOAT_EQ(system.colorOverLifetime.color.Evaluate(1.0f).a, 0.0f);
    }
}

TEST(SmallUtils3d, FlipsMirrorAndMeshBoundsGrow) {
    engine::testing::World world;
    GameObject& card = world.Create("Card");
    card.transform().SetLocalScale({2, 1, 1});
    auto& flip = card.AddComponent<U::FlipObject>();
    flip._x = true;
    world.Frame();
    flip.Flip();
    EXPECT_FLOAT_EQ(card.transform().localScale().x, -2.0f);
    flip.FlipAgain();
    EXPECT_FLOAT_EQ(card.transform().localScale().x, 2.0f);
    // Leaves the card mirrored at -2, so that the restore below has something to undo.
    flip.FlipAgain();
    flip.RestoreOriginal();
    EXPECT_FLOAT_EQ(card.transform().localScale().x, 2.0f);

    engine::Mesh& shared = engine::NewObject<engine::Mesh>();
    // The three corners span -1 to 1 on the three axes, which makes the starting size 2.
    shared.SetVertices({{-1, -1, -1}, {1, 1, 1}, {1, -1, 1}});
    shared.SetTriangles({0, 1, 2}, 0);
    GameObject& blob = world.Create("Blob");
    blob.AddComponent<engine::MeshFilter>().SetSharedMesh(&shared);
    blob.AddComponent<U::ExtendMeshBound>();
    // No frame runs in between, so the bounds have to be extended as the component is added. The
    // size grows from 2 to 3 about an unchanged centre.
    const engine::Bounds bounds = blob.GetComponent<engine::MeshFilter>()->mesh().bounds();
    EXPECT_FLOAT_EQ(bounds.size().x, 3.0f);
    EXPECT_FLOAT_EQ(bounds.center.x, 0.0f);
    EXPECT_FLOAT_EQ(shared.bounds().size().x, 2.0f);  // the shared asset stays
}

TEST(TweenExtensions, FillRestartsDisablerKillsAndProviderAimsTheEndValue) {
    engine::testing::World world;
    GameObject& gauge = GameObject::CreateWith<engine::RectTransform>("Gauge");
    auto& image = gauge.AddComponent<engine::ui::Image>();
    auto& fill = gauge.AddComponent<U::TweenExtensions::TweenImageFill>();
    int completes = 0;
    fill.OnComplete.AddListener([&] { ++completes; });
    world.Frame();
    fill.Play();
    world.Seconds(0.5f);
    // Restarting halfway must drop the first run: the fill is back at 0 at once, and the single
    // completion counted below shows that the first run never finished.
    fill.Play();
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.0f);
    world.Seconds(1.1f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 1.0f);
    EXPECT_EQ(completes, 1);

    GameObject& parent = world.Create("Shelf");
    parent.transform().SetPosition({10, 0, 0});
    GameObject& mover = world.Create("Mover");
    mover.transform().SetParent(&parent.transform(), false);
    auto& animation = mover.AddComponent<engine::tween::TweenAnimation>();
    animation.animationType = engine::tween::TweenAnimationType::LocalMove;
    animation.endValueV3 = {0, 7, 0};
    GameObject& goal = world.Create("Goal");
    goal.transform().SetPosition({13, 4, 5});
    auto& provider = mover.AddComponent<U::TweenExtensions::TweenPositionProvider>();
    provider._tweenAnimation = &animation;
    provider._targetTransform = &goal.transform();
    provider._offset = {1, 0, 0};
    provider._x = true;
    provider._z = true;
    // The goal is turned into the parent's space, (13, 4, 5) less (10, 0, 0), and the offset of 1
    // makes x 4. With just x and z switched on, y keeps its old 7.
    provider.FetchPosition();
    EXPECT_FLOAT_EQ(animation.endValueV3.x, 4.0f);
    EXPECT_FLOAT_EQ(animation.endValueV3.y, 7.0f);
    EXPECT_FLOAT_EQ(animation.endValueV3.z, 5.0f);

    auto& disabler = mover.AddComponent<U::TweenExtensions::TweenDisabler>();
    disabler._tweenAnimation = &animation;
    disabler.DisableTween();
    // Even an explicit replay must not move the object while the tween is disabled.
    animation.RecreateTweenAndPlay();
    world.Seconds(0.2f);
    EXPECT_FLOAT_EQ(mover.transform().localPosition().x, 0.0f);
    disabler.ReEnableTween();
    // Enabling alone is not relied on to start the motion; the tween is built again and then runs
    // to the x of 4 fetched above.
    animation.RecreateTweenAndPlay();
    world.Seconds(1.1f);
    EXPECT_NEAR(mover.transform().localPosition().x, 4.0f, 1e-3);
}

}  // namespace
