/*
 * Checks the helpers that tie tracing to canvases, cameras and the event system, and two painter
 * modes that need a special setup. Most scenes start from the shared fixture; the last one builds
 * its own canvas, picture, brush and painter. Components that read their references on waking are
 * added to an inactive object, given those references and then activated. Results are read after a
 * frame, or right after activation where waking alone must do the work.
 */
#include "app/tracing/EventSystemHelper.h"
#include "app/tracing/TraceCanvasHelper.h"
#include "app/tracing/TraceCanvasScaler.h"
#include "engine/input/EventSystem.h"
#include "engine/input/PointerInputModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/app/tracing/TracingFixture.h"

namespace tracing_test {
namespace {

TEST_F(TracingWorld, TheCanvasScalerRescalesAndResamplesInTheSameFrame) {
    AddStroke({-1, 0, 0}, {1, 0, 0});
    MakePainterAndInput();
    GameObject& canvasObject = world.Create("Canvas");
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.renderMode = engine::RenderMode::WorldSpace;
    GameObject& scalerObject = world.Create("Scaler");
    auto& scaler = scalerObject.AddComponent<TraceCurve::TraceCanvasScaler>();
    // The scaler's filler is left unset on purpose: the expected log line reports that, and the
    // rescaling still takes place.
    scaler.Canvas = &canvas;
    scaler.Container = container;
    scaler.Input = input;
    world.Frame();
    EXPECT_EQ(scalerObject.transform().localScale(), Vector3(100, 100, 100));
    EXPECT_TRUE(world.LogContains("Can't find TraceFiller Component!"));

    // The shape is not a child of the canvas here, so both are scaled by hand. Moving the shape
    // alone would not resample it; the canvas change makes the scaler do so. The end point (1, 0,
    // 0) becomes (2, 0, 0) and the scaler goes from 100 to 200.
    canvasObject.transform().SetLocalScale({2, 2, 2});
    shape->transform().SetLocalScale({2, 2, 2});
    world.Frame();
    EXPECT_EQ(scalerObject.transform().localScale(), Vector3(200, 200, 200));
    EXPECT_EQ(container->SegmentsData[0].Points[1], Vector3(2, 0, 0)) << "re-sampled in the same frame";
    EXPECT_EQ(BrushAt(), Vector3(-2, 0, 0)) << "the brush follows the new points";
}

TEST_F(TracingWorld, TheHelpersGiveTheCanvasACameraAndTheEventSystemThePointerModule) {
    GameObject& events = world.Create("EventSystem");
    auto& system = events.AddComponent<engine::EventSystem>();
    GameObject& helperObject = world.Create("Helper");
    // Kept inactive so that the event system reference is set before the helper wakes.
    helperObject.SetActive(false);
    helperObject.AddComponent<TraceCurve::EventSystemHelper>().eventSystem = &system;
    helperObject.SetActive(true);
    // No frame runs before this check, so the module has to be added during activation itself.
    EXPECT_NE(events.GetComponent<engine::PointerInputModule>(), nullptr);

    GameObject& canvasObject = world.Create("Canvas");
    canvasObject.SetActive(false);
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.renderMode = engine::RenderMode::ScreenSpaceCamera;
    canvasObject.AddComponent<TraceCurve::TraceCanvasHelper>();
    canvasObject.SetActive(true);
    // The main camera is the one the fixture creates and tags; the canvas was given none.
    EXPECT_EQ(canvas.worldCamera.get(), engine::Camera::main());
}

TEST_F(TracingWorld, BrushMovementAloneDrawsOnlyWhenFillingByPositions) {
    MakePainterAndInput();
    world.Frame();
    const engine::Image& mask = painter->RenderTexture->image();
    // The order matters: painted pixels stay in the mask, so the run that must draw nothing has to
    // come first.
    for (bool fill : {false, true}) {
        painter->SetCanFillByPositions(fill);
        // The first position and frame set where the movement begins; the second move then sweeps
        // from x = -3 to x = -1 with no pointer input. The pixel checked below is its midpoint, x
        // = -2.
        brush->transform().SetPosition({-3, 2, 0});
        world.Frame();
        brush->transform().SetPosition({-1, 2, 0});
        world.Frame();
        // World (x, 2) is picture pixel (500 + 100 x, 700).
        EXPECT_EQ(mask.GetPixel(300, 700).r > 128, fill) << "filling by positions " << fill;
    }
}

}  // namespace
}  // namespace tracing_test

namespace tracing_test {
namespace {

// On an overlay canvas the picture's size comes from its rectangle, 400 x 200, and not from a
// sprite's world size. Medium quality halves that, which gives a 200 x 100 mask.
TEST_F(TracingWorld, AUiPictureOnAnOverlayCanvasIsMeasuredInScreenPixels) {
    GameObject& canvasObject = GameObject::CreateWith<engine::RectTransform>("Canvas");
    canvasObject.AddComponent<engine::Canvas>().renderMode = engine::RenderMode::ScreenSpaceOverlay;
    GameObject& picture = GameObject::CreateWith<engine::RectTransform>("Picture");
    picture.transform().SetParent(&canvasObject.transform(), false);
    // An object created with a RectTransform has it as its transform, which is what makes this
    // cast valid.
    auto& pictureRect = static_cast<engine::RectTransform&>(picture.transform());
    pictureRect.SetSizeDelta({400, 200});
    auto& image = picture.AddComponent<engine::ui::Image>();
    GameObject& brushObject = GameObject::CreateWith<engine::RectTransform>("Brush");
    brushObject.transform().SetParent(&canvasObject.transform(), false);
    static_cast<engine::RectTransform&>(brushObject.transform()).SetSizeDelta({40, 40});
    GameObject& host = world.Create("Painter");
    // The painter needs its picture, brush and quality in place when it wakes, so it is activated
    // after they are set.
    host.SetActive(false);
    auto& uiPainter = host.AddComponent<TraceCurve::TracePainter>();
    uiPainter.TraceObject = &picture.transform();
    uiPainter.BrushObject = &brushObject.transform();
    uiPainter.BrushTexture = &Solid(4, 4);
    uiPainter.RenderTextureQuality = TraceCurve::TracePainter::Quality::Medium;
    host.SetActive(true);
    world.Frame();
    EXPECT_TRUE(uiPainter.IsCanvasOverlay());
    EXPECT_EQ(uiPainter.ImageSize(), Vector2(400, 200));
    ASSERT_TRUE(uiPainter.RenderTexture);
    EXPECT_EQ(uiPainter.RenderTexture->width(), 200);
    EXPECT_EQ(uiPainter.RenderTexture->height(), 100);
    EXPECT_NE(uiPainter.BrushRectTransform(), nullptr);
    // The painter must put its own mask material on the image; with another material the mask
    // would not affect the picture.
    EXPECT_EQ(image.material.get(), uiPainter.traceBrushObject().Mask.get())
        << "the mask material is the image's";
    EXPECT_FALSE(world.LogContains("Can't find"));
}

}  // namespace
}  // namespace tracing_test
