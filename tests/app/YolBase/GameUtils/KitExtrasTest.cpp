/*
 * Tests the smaller helpers of the kit: swipes, the dot-connecting pen, screenshots, sliders,
 * screen fitting, a particle pool, a hint scroll, animation events, falling objects, tagged
 * triggers and a button shine. Each test builds its objects in the fixture's world, advances
 * simulated frames or seconds, and reads back state, events or the log. Components that read their
 * fields on waking are added to inactive objects, filled in, and only then activated. PenTest and
 * PhotoTest extend the common fixture with a ready-made scene. Some helpers keep state across
 * objects, such as the scroll ids and the screen bounds, so the order of steps within those tests
 * matters.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "TouchKitFixture.h"
#include "app/YolBase/GameUtils/Scripts/AutoScroll.h"
#include "app/YolBase/GameUtils/Scripts/Basic/AnimationEventListHandler.h"
#include "app/YolBase/GameUtils/Scripts/Basic/ParticleEffectsHelper.h"
#include "app/YolBase/GameUtils/Scripts/Basic/SwipeDetection.h"
#include "app/YolBase/GameUtils/Scripts/ConnectTheDots/CTDPen.h"
#include "app/YolBase/GameUtils/Scripts/Helpers/ObjectDroppingManager.h"
#include "app/YolBase/GameUtils/Scripts/Helpers/RotateWithSlider.h"
#include "app/YolBase/GameUtils/Scripts/Helpers/ScaleWithSlider.h"
#include "app/YolBase/GameUtils/Scripts/Helpers/ScreenBoundsManager.h"
#include "app/YolBase/GameUtils/Scripts/Helpers/SliderHandler.h"
#include "app/YolBase/GameUtils/Scripts/Helpers/TaggedTrigger2D.h"
#include "app/YolBase/GameUtils/Scripts/Helpers/UIButtonShineEffect.h"
#include "app/YolBase/GameUtils/Scripts/ScaleSpriteToScreen.h"
#include "app/YolBase/GameUtils/Scripts/ScreenShot/GetScreenshot.h"
#include "app/YolBase/GameUtils/Scripts/ScreenShot/PhotoTemplateWrapper.h"
#include "app/YolBase/GameUtils/Scripts/ScreenShot/ScreenShotManager.h"
#include "engine/base/Statics.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

using YolBase::GameUtils::AutoScroll;
using YolBase::GameUtils::Connect_The_Dots::Scripts::CTDPen;
using YolBase::GameUtils::Scripts::PhotoTemplateWrapper;
using YolBase::GameUtils::Scripts::ScaleSpriteToScreen;
using YolBase::GameUtils::Scripts::ScreenShotManager;
using YolBase::GameUtils::Scripts::Basic::AnimationEventListHandler;
using YolBase::GameUtils::Scripts::Basic::ParticleEffectsHelper;
using YolBase::GameUtils::Scripts::Basic::SwipeDetection;

namespace {
struct KitExtrasTest : TouchKitFixture {};
}  // namespace

TEST_F(KitExtrasTest, SwipesNeedDistanceAndTimeAndTheLargerAxisWins) {
    // All four events append to one string, so an extra or wrong swipe shows up as well as a
    // missing one.
    auto& swipe = world.Create("Swipe").AddComponent<SwipeDetection>();
    std::string seen;
    swipe.upSwipeEvent.AddListener([&] { seen += "up "; });
    swipe.downSwipeEvent.AddListener([&] { seen += "down "; });
    swipe.leftSwipeEvent.AddListener([&] { seen += "left "; });
    swipe.rightSwipeEvent.AddListener([&] { seen += "right "; });
    struct Case {
        engine::Vector2 delta;
        float seconds;
        std::string expected;
    };
    // The same 200 pixels count at 0.3 seconds but not at 0.05. At {80, 80} the axes tie and the
    // vertical one wins. One pixel is too short while two are enough, so the distance limit is
    // very low.
    const std::vector<Case> cases = {{{200, 0}, 0.3f, "right "},  {{200, 0}, 0.05f, ""},
                                     {{-150, 40}, 0.3f, "left "}, {{80, 80}, 0.3f, "up "},
                                     {{-30, -90}, 0.3f, "down "}, {{1, 0}, 0.5f, ""},
                                     {{0, -2}, 0.5f, "down "}};
    for (const Case& c : cases) {
        seen.clear();
        const engine::Vector2 from{400, 300};
        engine::Input::PointerDown(from);
        // A frame between press and release lets the component see the press at its starting point
        // before the time begins to count.
        world.Frame();
        world.Seconds(c.seconds);
        engine::Input::PointerUp(from + c.delta);
        world.Frame();
        EXPECT_EQ(seen, c.expected) << c.delta.x << "," << c.delta.y << " in " << c.seconds;
    }
}

namespace {

// A pen under a "Board" with one shine template and both lines.
struct PenTest : KitExtrasTest {
    CTDPen* pen = nullptr;
    engine::GameObject* board = nullptr;
    engine::LineRenderer* done = nullptr;
    engine::LineRenderer* band = nullptr;

    PenTest() {
        board = &world.Create("Board");
        auto& shine = world.Create("Shine");
        // The template stays inactive and serves only to be cloned.
        shine.SetActive(false);
        done = &world.Create("Done").AddComponent<engine::LineRenderer>();
        // Start and end colours differ so that the fade test can tell whether each end gets its
        // own colour back.
        done->startColor = {1, 0, 0, 1};
        done->endColor = {0, 0, 1, 1};
        band = &world.Create("Band").AddComponent<engine::LineRenderer>();
        auto& object = Box("Pen", {0, 0});
        object.transform().SetParent(&board->transform());
        // The pen is inactive while its references are filled in, so it wakes with both lines and
        // the shine template in place.
        object.SetActive(false);
        pen = &object.AddComponent<CTDPen>();
        pen->completedLineRenderer = engine::Ref<engine::LineRenderer>(done);
        pen->currentLineRenderer = engine::Ref<engine::LineRenderer>(band);
        pen->_shineForLinerendererLst.emplace_back(&shine);
        object.SetActive(true);
        world.Frame();
    }
    // Distances from `from` of the shines now under the board.
    std::vector<float> Shines(engine::Vector3 from) const {
        // Clones are picked by name, since the pen is a child of the board as well. Sorting makes
        // the result independent of the order in which they were made.
        std::vector<float> distances;
        for (auto* child : board->transform().children())
            if (child->gameObject().name == "Shine(Clone)")
                distances.push_back((child->position() - from).magnitude());
        std::sort(distances.begin(), distances.end());
        return distances;
    }
};

}  // namespace

TEST_F(PenTest, ShinesFollowTheDotDistance) {
    struct Case {
        float distance;
        std::vector<float>
            expected;  // distances from the previous dot; -1 means "one, anywhere in the middle"
    };
    // Gaps of 1, 5, 10 and 20 give no shine, one, one and three. For 20 the middle part runs from
    // 0.3 * 20 = 6 to 0.7 * 20 = 14; a third of those 8 units is 2.6667, so the shines sit at
    // 8.6667, 11.3333 and 14.
    const std::vector<Case> cases = {{1, {}}, {5, {-1}}, {10, {-1}}, {20, {8.6667f, 11.3333f, 14.0f}}};
    float x = 0;
    // The first dot has no predecessor, so it can only add a point to the line; shines begin with
    // the second.
    pen->AddCompletedPosition(engine::Vector3(x, 0, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        // New shines are appended as the board's last children, so those from this index on belong
        // to the current gap.
        const auto before = board->transform().childCount();
        const engine::Vector3 previous{x, 0, 0};
        x += c.distance;
        pen->AddCompletedPosition(engine::Vector3(x, 0, 0));
        std::vector<float> found;
        for (int i = before; i < board->transform().childCount(); ++i)
            found.push_back((board->transform().GetChild(i).position() - previous).magnitude());
        std::sort(found.begin(), found.end());
        ASSERT_EQ(found.size(), c.expected.size());
        for (size_t i = 0; i < found.size(); ++i) {
            // A single shine lands at a varying place, so only its range is checked: between 3 and
            // 7 for a gap of 10.
            if (c.expected[i] < 0) {
                EXPECT_GE(found[i], 0.3f * c.distance - 1e-4f);
                EXPECT_LE(found[i], 0.7f * c.distance + 1e-4f);
            } else {
                EXPECT_NEAR(found[i], c.expected[i], 1e-3f);
            }
        }
    }
    // The starting dot plus four cases make five points, and 1 + 5 + 10 + 20 puts the last one at
    // 36.
    EXPECT_EQ(done->positionCount(), 5);
    EXPECT_EQ(done->GetPositions().back(), engine::Vector3(36, 0, 0));
}

TEST_F(PenTest, TheRubberBandRunsFromTheLastDotToThePenAndTheLinesFadeIn) {
    world.Frame();
    EXPECT_EQ(band->positionCount(), 2) << "nothing reached yet: left alone";
    pen->AddCompletedPosition(engine::Vector3(-3, 0, 0));
    pen->AddCompletedPosition(engine::Vector3(-1, 1, 0));
    // The band's far end is the pen's position as read in the next frame, hence the frame before
    // the check.
    pen->transform().SetPosition({2, 2, 0});
    world.Frame();
    EXPECT_EQ(done->positionCount(), 2);
    EXPECT_EQ(band->GetPositions(), (std::vector<engine::Vector3>{{-1, 1, 0}, {2, 2, 0}}));

    // Both colours go clear at once and stay so through the delay of 1 second. They are still
    // clear at 0.9 seconds and have their original values back by 1.7.
    pen->RendererInit(1.0f);
    EXPECT_EQ(done->startColor, engine::Color(0, 0, 0, 0));
    world.Seconds(0.9f);
    EXPECT_EQ(done->endColor, engine::Color(0, 0, 0, 0));
    world.Seconds(0.8f);
    EXPECT_EQ(done->startColor, engine::Color(1, 0, 0, 1));
    EXPECT_EQ(done->endColor, engine::Color(0, 0, 1, 1));
}

TEST_F(PenTest, NoShineTemplatesMeansNoShines) {
    pen->_shineForLinerendererLst.clear();
    pen->AddCompletedPosition(engine::Vector3(0, 0, 0));
    // A gap of 20 would give three shines if there were a template, so the empty result comes from
    // the empty list.
    pen->AddCompletedPosition(engine::Vector3(20, 0, 0));
    EXPECT_TRUE(Shines({0, 0, 0}).empty());
}

namespace {

// The photo set-up of a game: a wrapper with a frame template holding GetScreenshot and a
// picture object, and the manager capturing the screen.
struct PhotoTest : KitExtrasTest {
    ScreenShotManager* manager = nullptr;
    PhotoTemplateWrapper* wrapper = nullptr;

    PhotoTest() {
        manager = &world.Create("Shots").AddComponent<ScreenShotManager>();
        auto& frame = world.Create("Frame");
        // The frame is only a template. The wrapper makes its own active photo from it, which is
        // why the tests reach the GetScreenshot component through activePhoto().
        frame.SetActive(false);
        auto& picture = world.Create("Picture");
        picture.transform().SetParent(&frame.transform());
        picture.AddComponent<engine::SpriteRenderer>();
        auto& snap = frame.AddComponent<GetScreenshot>();
        snap._targetSpriteRendererOrImage = engine::Ref<engine::GameObject>(&picture);
        wrapper = &world.Create("Wrapper").AddComponent<PhotoTemplateWrapper>();
        wrapper->_photoTemplate = engine::Ref<engine::GameObject>(&frame);
        // Something to photograph: a red box in the middle of the screen.
        auto& red = world.Create("Red");
        auto& sprite = red.AddComponent<engine::SpriteRenderer>();
        texture = std::make_shared<engine::Texture2D>(
            engine::Image(100, 100, engine::ImageFormat::RGBA32, {255, 0, 0, 255}));
        redSprite = engine::Sprite::Make(*texture, {0, 0, 100, 100}, {0.5f, 0.5f});
        sprite.SetSprite(redSprite.get());
        world.Frame();
    }
    // Valid only after wrapper->EnablePhoto(), since before that there is no active photo to take
    // the component from.
    GetScreenshot& Frame() { return *wrapper->activePhoto()->GetComponent<GetScreenshot>(); }

    // The fixture holds the texture and sprite so that they outlive their use by the red object's
    // renderer, which was given a plain pointer.
    std::shared_ptr<engine::Texture2D> texture;
    std::shared_ptr<engine::Sprite> redSprite;
};

}  // namespace

TEST_F(PhotoTest, ACaptureRoundTripsThroughOneFileAndShowsInTheFrame) {
    const std::string path = manager->GetScreenShotImagePath();
    EXPECT_EQ(path, engine::Application::persistentDataPath() + "/ScreenShots/TempScreenShot.png");
    EXPECT_TRUE(engine::Files::DirectoryExists(manager->GetScreenShotDirectoryPath()));
    // Asking for the path and directory creates no picture, so loading still has nothing to
    // return.
    EXPECT_FALSE(manager->GetScreenShot());

    std::string events;
    wrapper->OnEnableEvent.AddListener([&] { events += "enable "; });
    wrapper->BeforePhotoClick.AddListener([&] { events += "before "; });
    wrapper->OnPhotoClick.AddListener([&] { events += "click "; });
    wrapper->OnDisableEvent.AddListener([&] { events += "disable "; });
    wrapper->EnablePhoto();
    // Loading before the first capture is logged instead of ending in an error, and the frame can
    // still be used afterwards.
    Frame().LoadScreenShot();
    EXPECT_TRUE(world.LogContains("No screenshot found"));
    Frame().ReadyForPhoto();
    Frame().TakeScreenShot();
    // The capture is completed in the following frame; the file cannot be expected right after
    // TakeScreenShot.
    world.Frame();
    ASSERT_TRUE(engine::Files::Exists(path));
    auto shot = manager->GetScreenShot();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 1280);
    EXPECT_EQ(shot->height(), 720);
    // On a 1280 x 720 screen this is the centre pixel, where the box stands. The pixel near the
    // corner must show something else.
    EXPECT_EQ(shot->GetPixel(640, 360), engine::Color(1, 0, 0, 1)) << "the red box in the middle";
    EXPECT_NE(shot->GetPixel(10, 10), engine::Color(1, 0, 0, 1));

    // A second capture replaces the file: the box has moved away.
    engine::GameObject::Find("Red")->transform().SetPosition({5, 0, 0});
    // The old file is removed within this call and the new one is written a frame later. In
    // between there is no picture on disk.
    Frame().TakeScreenShot();
    EXPECT_FALSE(engine::Files::Exists(path)) << "the previous picture goes first";
    world.Frame();
    // Exactly one file in the directory also rules out a leftover temporary file.
    EXPECT_EQ(engine::Files::ListFiles(manager->GetScreenShotDirectoryPath()),
              (std::vector<std::string>{"TempScreenShot.png"}));
    EXPECT_NE(manager->GetScreenShot()->GetPixel(640, 360), engine::Color(1, 0, 0, 1));

    Frame().LoadScreenShot();
    auto* picture =
        wrapper->activePhoto()->transform().GetChild(0).gameObject().GetComponent<engine::SpriteRenderer>();
    ASSERT_TRUE(picture->sprite);
    EXPECT_EQ(picture->sprite->texture()->width(), 1280);
    EXPECT_EQ(picture->sprite.get(), Frame().loadedSprite());

    Frame().DisableTemplate();
    wrapper->DisablePhoto();
    // Two captures give two clicks, while "before" comes once, from ReadyForPhoto. Loading and
    // DisableTemplate add no event.
    EXPECT_EQ(events, "enable before click click disable ");
}

TEST_F(PhotoTest, AFailedWriteLeavesNoFileAndIsLogged) {
    // A good capture comes first, so the empty directory at the end shows that the old picture is
    // gone and that the broken write left no part of a file.
    manager->TakeScreenshotAndSave();
    world.Frame();
    engine::Files::testing::FailNextWriteAfter(100);
    manager->TakeScreenshotAndSave();
    world.Frame();
    // The injected failure is global state; it is cleared here so that it cannot reach a later
    // write.
    engine::Files::testing::ClearFailure();
    EXPECT_TRUE(world.LogContains("the screenshot could not be written"));
    EXPECT_TRUE(engine::Files::ListFiles(manager->GetScreenShotDirectoryPath()).empty());
    EXPECT_FALSE(manager->GetScreenShot());
}

TEST_F(PhotoTest, AnImageTargetGetsTheSpriteAndOtherTargetsAreRefused) {
    // A picture must be on disk before the loads below, or they would stop at the missing file
    // instead of reaching the target check.
    manager->TakeScreenshotAndSave();
    world.Frame();
    wrapper->EnablePhoto();
    auto& picture = wrapper->activePhoto()->transform().GetChild(0).gameObject();
    auto& imageObject = engine::GameObject::CreateWith<engine::RectTransform>("Image");
    auto& image = imageObject.AddComponent<engine::ui::Image>();
    Frame()._targetSpriteRendererOrImage = engine::Ref<engine::GameObject>(&imageObject);
    Frame().LoadScreenShot();
    EXPECT_TRUE(image.sprite);
    // This object has neither a SpriteRenderer nor an Image, so there is nowhere to put the sprite
    // and the load only logs.
    Frame()._targetSpriteRendererOrImage = engine::Ref<engine::GameObject>(&world.Create("Nothing"));
    Frame().LoadScreenShot();
    EXPECT_TRUE(world.LogContains("Invalid target to load screenshot"));
    (void)picture;
}

TEST_F(KitExtrasTest, TheTextureWidthFollowsTheScreenWithHalvesToEven) {
    // The texture keeps its height and takes the screen's shape. With both heights at 1080, the
    // width becomes 1080 * 2340 / 1080 = 2340, and likewise for the others.
    const std::vector<std::pair<int, int>> cases = {{1920, 1920}, {2340, 2340}, {1081, 1081}};
    for (auto& [screenWidth, expected] : cases) {
        engine::Screen::width = screenWidth;
        engine::Screen::height = 1080;
        engine::RenderTexture texture(100, 1080, 0);
        auto& object = world.Create("Shots");
        // The texture, the resize flag and the directory name are all used when the manager wakes,
        // so they must be set before activation.
        object.SetActive(false);
        auto& manager = object.AddComponent<ScreenShotManager>();
        manager._ssTexture = engine::Ref<engine::RenderTexture>(&texture);
        manager._resizeTextureToAspectRatio = true;
        manager._screenShotDirectionName = "Album";
        object.SetActive(true);
        world.Frame();
        EXPECT_EQ(texture.width(), expected);
        EXPECT_EQ(texture.height(), 1080);
        EXPECT_TRUE(engine::Files::DirectoryExists(engine::Application::persistentDataPath() + "/Album"));
        // The texture is local to this pass of the loop, so the manager that refers to it is
        // destroyed at once and not at the end of a frame.
        engine::Object::DestroyImmediate(&object);
    }
}

TEST_F(KitExtrasTest, SlidersMapThePressedObjectAndSkipAnEmptyRange) {
    auto& canvas = world.Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& panel = engine::GameObject::CreateWith<engine::RectTransform>("Panel");
    panel.transform().SetParent(&canvas.transform());
    panel.tag = "Scale Slider";
    auto& slider = panel.AddComponent<engine::Slider>();
    // The slider runs from 0 to 2, so its middle is 1.
    slider.SetMaxValue(2.0f);
    auto& handler = panel.AddComponent<SliderHandler>();
    handler._initializeSliderAtStart = true;
    auto& cake = Box("Cake", {-2, 0});
    // This component is handed no slider handler, unlike the rotation below, yet ready() must
    // report true after the first frame.
    auto& scale = cake.AddComponent<ScaleWithSlider>();
    scale._mintargetScale = {1, 1, 1};
    scale._maxtargetScale = {3, 3, 1};
    auto& turn = Box("Plate", {2, 0});
    auto& rotate = turn.AddComponent<RotateWithSlider>();
    rotate._sliderHandler = engine::Ref<SliderHandler>(&handler);
    rotate._mintargetRotation = engine::Quaternion::Euler(0, 0, -90);
    rotate._maxtargetRotation = engine::Quaternion::Euler(0, 0, 90);
    world.Frame();
    EXPECT_FLOAT_EQ(handler.initialSliderValue, 1.0f);
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
    EXPECT_TRUE(scale.ready());
    EXPECT_FLOAT_EQ(scale.sliderValue(), 1.0f) << "scale starts at half the maximum";
    EXPECT_FLOAT_EQ(rotate.sliderValue(), 0.0f) << "rotation starts at 0";

    // A press and release on an object makes it the one the slider controls. Values set before
    // that would not belong to the cake.
    Press({-2, 0});
    Release({-2, 0});
    world.Seconds(0.1f);
    // The top of the range maps to the maximum scale, so x ends at 3 once the change has had 0.6
    // seconds to settle.
    slider.SetValue(2.0f);
    world.Seconds(0.6f);
    EXPECT_NEAR(cake.transform().localScale().x, 3.0f, 1e-3f);
    EXPECT_TRUE(world.LogContains("Slider Already Displayed")) << "the panel sits at its shown place";

    // Control moves to the plate. The slider first travels to the plate's stored 0, which must not
    // be taken as an input for the cake.
    Press({2, 0});
    Release({2, 0});
    world.Seconds(0.6f);
    EXPECT_NEAR(slider.value(), 0.0f, 1e-3f) << "the slider shows the plate's own value";
    slider.SetValue(1.0f);
    world.Seconds(0.6f);
    // 270 degrees to 90 degrees, both in 0..360: half way is 180.
    EXPECT_NEAR(turn.transform().eulerAngles().z, 180.0f, 0.1f);
    EXPECT_NEAR(cake.transform().localScale().x, 3.0f, 1e-3f) << "the cake lost the slider";

    // An empty range logs and maps nothing.
    slider.SetMinValue(2.0f);
    handler.InitSlider();
    EXPECT_TRUE(
        world.LogContains("Minimum Slider Value Cannot Be Equal To or Greater than Max Slider Value"));
    Press({-2, 0});
    Release({-2, 0});
    // The value is set on the handler and the event raised by hand, so the mapping code is reached
    // even though the slider itself cannot move.
    handler.CurrentSliderValue = 2.0f;
    handler.onSliderValueChange.Invoke();
    world.Seconds(0.6f);
    EXPECT_NEAR(cake.transform().localScale().x, 3.0f, 1e-3f);
    EXPECT_FALSE(std::isnan(cake.transform().localScale().y));
}

TEST_F(KitExtrasTest, ScreenBoundsAreReadOnceAndSpritesScaleToTheView) {
    engine::Screen::width = 1920;
    engine::Screen::height = 1080;
    engine::Camera::main()->orthographicSize = 5.0f;
    // Half width is the camera's half height times the aspect ratio: 5 * 1920 / 1080 = 8.8889.
    // This first read also fixes the values for the later call.
    EXPECT_NEAR(ScreenBoundsManager::GetScreenHalfWidth(), 8.8889f, 1e-3f);
    // After the change to 2 the half height still reads 5, so callers must not expect the bounds
    // to follow the camera.
    engine::Camera::main()->orthographicSize = 2.0f;
    EXPECT_FLOAT_EQ(ScreenBoundsManager::GetScreenHalfHeight(), 5.0f) << "never refreshed";

    // The view is put back to 10 units high for the scaling part.
    engine::Camera::main()->orthographicSize = 5.0f;
    auto texture = std::make_shared<engine::Texture2D>(
        engine::Image(1000, 500, engine::ImageFormat::RGBA32, {0, 0, 0, 255}));
    auto sprite = engine::Sprite::Make(*texture, {0, 0, 1000, 500}, {0.5f, 0.5f});
    auto& object = world.Create("Backdrop");
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(sprite.get());
    object.AddComponent<ScaleSpriteToScreen>().spriteRenderer =
        engine::Ref<engine::SpriteRenderer>(&renderer);
    // One component lacks its renderer and the other has a renderer without a sprite. The first
    // logs, and the second leaves its scale alone.
    auto& unset = world.Create("Unset").AddComponent<ScaleSpriteToScreen>();
    auto& empty = world.Create("Empty");
    auto& emptyRenderer = empty.AddComponent<engine::SpriteRenderer>();
    empty.AddComponent<ScaleSpriteToScreen>().spriteRenderer =
        engine::Ref<engine::SpriteRenderer>(&emptyRenderer);
    world.Frame();
    const engine::Vector3 scale = object.transform().localScale();
    // The view is 17.7778 x 10 units and the sprite 10 x 5, so the factors are 1.7778 and 2. Each
    // axis is scaled on its own, without keeping the sprite's proportions.
    EXPECT_NEAR(scale.x, 1.7778f, 1e-3f);
    EXPECT_NEAR(scale.y, 2.0f, 1e-4f);
    EXPECT_EQ(empty.transform().localScale(), engine::Vector3(1, 1, 1));
    EXPECT_TRUE(world.LogContains("SpriteRenderer not assigned!"));
    (void)unset;
}

TEST_F(KitExtrasTest, TheParticlePoolDropsPlaysBeyondFiftyAndRefillsAfterThreeSeconds) {
    auto& particle = world.Create("Tap");
    particle.SetActive(false);
    auto& system = particle.AddComponent<engine::ParticleSystem>();
    system.main.playOnAwake = false;
    system.emission.rateOverTime = {0.0f};  // the pool is under test, not the particles
    auto& helper = world.Create("Particles").AddComponent<ParticleEffectsHelper>();
    helper.tapParticle = engine::Ref<engine::GameObject>(&particle);
    world.Frame();
    EXPECT_EQ(helper.freeCount(), ParticleEffectsHelper::MAX_COUNT);
    // One play more than the pool holds: the last finds no free particle and is dropped, so the
    // count stops at 0 instead of going below it or growing the pool.
    for (int i = 0; i < 51; ++i) helper.PlayParticleOnMultipleLocations(engine::Vector3(1, 2, 0));
    EXPECT_EQ(helper.freeCount(), 0);
    world.Seconds(2.9f);
    EXPECT_EQ(helper.freeCount(), 0);
    // Together with the 2.9 seconds above this makes 3.1, just past the three seconds after which
    // particles come back. The count is 50, not 51, so the dropped play returned nothing.
    world.Seconds(0.2f);
    EXPECT_EQ(helper.freeCount(), 50);
}

TEST_F(KitExtrasTest, AHintScrollRunsOncePerIdAndATouchCancelsIt) {
    // The id must be set before the object is activated, and objects sharing an id count as the
    // same hint even when they are separate instances.
    auto make = [&](const std::string& id) -> AutoScroll& {
        auto& object = engine::GameObject::CreateWith<engine::RectTransform>("List");
        object.SetActive(false);
        object.AddComponent<engine::ScrollRect>();
        auto& scroll = object.AddComponent<AutoScroll>();
        scroll._uniqueID = id;
        object.SetActive(true);
        return scroll;
    };
    AutoScroll& first = make("menu");
    int ended = 0;
    first.OnScrollEndEvent.AddListener([&] { ++ended; });
    first.ScrollInit();
    world.Seconds(3.5f);
    EXPECT_EQ(ended, 1);
    // A new object with a used id switches itself off instead of scrolling again, because the ids
    // are remembered outside the instances.
    AutoScroll& second = make("menu");
    second.ScrollInit();
    EXPECT_FALSE(second.enabled());

    AutoScroll& third = make("cakes");
    int thirdEnded = 0;
    third.OnScrollEndEvent.AddListener([&] { ++thirdEnded; });
    third.ScrollInit();
    // The touch comes 0.2 seconds into the scroll, well before its end.
    world.Seconds(0.2f);
    Press({0, 0});
    Release({0, 0});
    world.Seconds(3.0f);
    EXPECT_FALSE(third.enabled());
    // A cancelled scroll never reports its end, but its id is recorded all the same, so the hint
    // is not shown again.
    EXPECT_EQ(thirdEnded, 0);
    EXPECT_EQ(AutoScroll::HasExecuted.count("cakes"), 1u);

    auto& slow = make("slow");
    // A fresh id is needed here, or the scroll would stop at the repeat check before looking at
    // its speed.
    slow._scrollSpeed = 0.0f;
    slow.ScrollInit();
    EXPECT_TRUE(world.LogContains("the scroll speed must be above 0"));
}

TEST_F(KitExtrasTest, AnimationEventsKeepTheFirstOfARepeatedName) {
    auto& object = world.Create("Animated");
    object.SetActive(false);
    auto& handler = object.AddComponent<AnimationEventListHandler>();
    // The list is filled while the object is inactive, because the names are gathered when it
    // wakes and the repeated name is logged at that point.
    handler.mAnimationEventList.resize(3);
    std::string log;
    handler.mAnimationEventList[0].eventName = "pop";
    handler.mAnimationEventList[0].callBackEvent.AddListener([&] { log += "pop "; });
    handler.mAnimationEventList[1].eventName = "pop";
    handler.mAnimationEventList[1].callBackEvent.AddListener([&] { log += "second "; });
    handler.mAnimationEventList[2].eventName = "bounce";
    handler.mAnimationEventList[2].callBackEvent.AddListener([&] { log += "bounce "; });
    object.SetActive(true);
    world.Frame();
    EXPECT_TRUE(world.LogContains("listed twice"));
    handler.CallAnimationEventByName("pop");
    // An unknown name calls nothing and does no harm, and the same holds for "bounce" once it has
    // been removed. Only the first "pop" reaches the log.
    handler.CallAnimationEventByName("missing");
    handler.RemoveAnimationEventByName("bounce");
    handler.CallAnimationEventByName("bounce");
    EXPECT_EQ(log, "pop ");
}

TEST_F(KitExtrasTest, DropsLandStaggeredAndTheCompletionWaitNeverShrinks) {
    auto& location = world.Create("Spot");
    location.transform().SetPosition({2, -1, 0});
    auto& item = world.Create("Apple");
    item.SetActive(false);
    auto& manager = world.Create("Dropper").AddComponent<ObjectDropping::ObjectDroppingManager>();
    manager._dropDuration = 0.4f;
    manager._gameData.resize(1);
    manager._gameData[0].DropLocation = engine::Ref<engine::Transform>(&location.transform());
    manager._gameData[0].Template = engine::Ref<engine::GameObject>(&item);
    // Three copies fall one after another, each for 0.4 seconds, and AutoHide switches each off on
    // landing.
    manager._gameData[0].Count = 3;
    manager._gameData[0].AutoHide = true;
    std::vector<float> completed;
    // Times are stored instead of a count, so that the length of the wait can be checked as well
    // as the number of calls.
    manager.OnComplete.AddListener([&] { completed.push_back(engine::Time::time); });
    float start = engine::Time::time;
    manager.Drop();
    ASSERT_EQ(manager.transform().childCount(), 3);
    // The spot is at y = -1 and the drop starts 20 higher, which gives 19.
    EXPECT_EQ(manager.transform().GetChild(2).position(), engine::Vector3(2, 19, 0))
        << "20 above, from its local place";
    world.Seconds(0.45f);
    EXPECT_FALSE(manager.transform().GetChild(0).gameObject().activeSelf()) << "landed and hidden";
    EXPECT_EQ(manager.transform().GetChild(0).localPosition(), engine::Vector3(2, -1, 0));
    EXPECT_NE(manager.transform().GetChild(2).localPosition(), engine::Vector3(2, -1, 0))
        << "the last starts later";
    world.Seconds(1.0f);
    ASSERT_EQ(completed.size(), 1u);
    // The last copy starts 0.4 seconds in and lands at 0.8; half a drop earlier is 0.8 - 0.2 =
    // 0.6.
    EXPECT_NEAR(completed[0] - start, 0.6f, 0.05f) << "half a drop before the last one lands";

    // With nothing to drop a fresh wait would be short, but the 0.6 from the first run still
    // applies: no call by 0.5 seconds, one by 0.7.
    manager._gameData[0].Count = 0;
    start = engine::Time::time;
    manager.Drop();
    world.Seconds(0.5f);
    EXPECT_EQ(completed.size(), 1u) << "the longest earlier wait is kept";
    world.Seconds(0.2f);
    ASSERT_EQ(completed.size(), 2u);
    EXPECT_NEAR(completed[1] - start, 0.6f, 0.05f);
}

TEST_F(KitExtrasTest, TaggedTriggersReportOnlyEnabledPairsWithTheSameTag) {
    auto& a = Box("A", {0, 0});
    auto& b = Box("B", {0, 0});
    auto& ta = a.AddComponent<TaggedTrigger2D>();
    auto& tb = b.AddComponent<TaggedTrigger2D>();
    auto* bCollider = b.GetComponent<engine::Collider2D>();
    int entered = 0;
    // Only a report that names B's collider counts.
    ta.TriggerEnterEvent.AddListener([&](engine::Collider2D* other) { entered += other == bCollider; });
    struct Case {
        std::string tagA, tagB;
        bool enabledA, enabledB;
        int expected;
    };
    // A report needs equal tags and both components enabled; each of the last three rows breaks
    // exactly one of these conditions.
    const std::vector<Case> cases = {{"x", "x", true, true, 1},
                                     {"x", "y", true, true, 0},
                                     {"x", "x", false, true, 0},
                                     {"x", "x", true, false, 0}};
    for (const Case& c : cases) {
        entered = 0;
        ta.UpdateTagToCompare(c.tagA);
        tb.UpdateTagToCompare(c.tagB);
        ta.SetEnabled(c.enabledA);
        tb.SetEnabled(c.enabledB);
        // The handler is called directly, so the result depends on the tags and enabled flags and
        // not on when physics notices the overlap.
        ta.OnTriggerEnter2D(*bCollider);
        EXPECT_EQ(entered, c.expected) << c.tagA << c.tagB << c.enabledA << c.enabledB;
    }
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 abcdefghijklmnopqrstuvwxyz";
    // A long string draws many characters, which makes one from outside the alphabet likely to
    // show up.
    const std::string random = TaggedTrigger2D::RandomString(200);
    EXPECT_EQ(random.size(), 200u);
    EXPECT_EQ(random.find_first_not_of(alphabet), std::string::npos);
    // Some time passes first, so that the time stamp in the new tag is not simply zero.
    world.Seconds(0.5f);
    ta.RandomizeTagToCompare();
    ASSERT_GT(ta._tagToCompare.size(), 16u);
    // The tag is 15 characters, an underscore at index 15, and the current time as text from index
    // 16 on.
    EXPECT_EQ(ta._tagToCompare[15], '_');
    EXPECT_FLOAT_EQ(std::stof(ta._tagToCompare.substr(16)), engine::Time::time) << ta._tagToCompare;
}

TEST_F(KitExtrasTest, TheShineRunsOnTheButtonsOwnMaterialThatGoesWithIt) {
    engine::Material shared("Custom/Shine");
    auto& button = engine::GameObject::CreateWith<engine::RectTransform>("Button");
    // The image needs its shared material before the effect wakes, because the effect makes its
    // copy from it at that moment.
    button.SetActive(false);
    auto& image = button.AddComponent<engine::ui::Image>();
    image.material = engine::Ref<engine::Material>(&shared);
    auto& shine = button.AddComponent<UIButtonShineEffect>();
    button.SetActive(true);
    ASSERT_TRUE(shine.material());
    EXPECT_NE(image.material.get(), &shared);
    EXPECT_EQ(image.material.get(), shine.material());
    world.Seconds(0.5f);
    // Half a second in, the shine is somewhere in the middle of its way; the wide limits allow for
    // frame steps.
    const float mid = shine.material()->GetFloat(UIButtonShineEffect::SHINE_PROPERTY);
    EXPECT_GT(mid, 0.2f);
    EXPECT_LT(mid, 0.8f);
    // The shared material keeps its value, so other images using it would not shine along.
    EXPECT_FLOAT_EQ(shared.GetFloat(UIButtonShineEffect::SHINE_PROPERTY), 0.0f);
    engine::Object::DestroyImmediate(&shine);
    EXPECT_FALSE(image.material) << "the copy is freed with the effect";
    // Time runs on after the effect is gone, so an animation still writing to the freed material
    // would show up here.
    world.Seconds(0.5f);
}
