/*
 * Renders small scenes on a 200 x 100 screen and checks cameras through the pixels and coordinates
 * they yield. The shared fixture supplies the camera, sprites and pixel reads; a test changes one
 * setting, renders and compares colours. Some tests leave the screen aside and work with render
 * textures, through a camera, a command list or a blit. The active render texture is shared state
 * that pixel reads depend on and that a blit changes.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenCapture.h"
#include "tests/engine/render/RenderTestUtil.h"

namespace engine {
namespace {

using render_test::BLACK;
using render_test::BLUE;
using render_test::GREEN;
using render_test::Near;
using render_test::RED;

// Counts the visibility messages its object receives.
class VisibilityProbe : public Behaviour {
public:
    int becameVisible = 0;
    int becameInvisible = 0;
    void OnBecameVisible() override { ++becameVisible; }
    void OnBecameInvisible() override { ++becameInvisible; }
};

class CameraTest : public render_test::RenderTest {};

// Comparing each axis separately makes a failure show which one is off. The same 1e-3 tolerance
// serves pixels, viewport fractions and world units.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(CameraTest, ScreenViewportAndWorldPointsConvertBothWays) {
    Camera& ortho = MakeCamera();
    // The view is 2 x 1 units at 100 pixels per unit, so x = 100 + 0.5 * 100 = 150 and y = 50 +
    // 0.25 * 100 = 75. The third value is the distance along the view, 10 from a camera at z =
    // -10.
    ExpectNear(ortho.WorldToScreenPoint({0.5f, 0.25f, 0}), {150, 75, 10});
    ExpectNear(ortho.ScreenToWorldPoint({150, 75, 10}), {0.5f, 0.25f, 0});
    ExpectNear(ortho.ScreenToViewportPoint({50, 25, 3}), {0.25f, 0.25f, 3});
    const Ray orthoRay = ortho.ScreenPointToRay({150, 75, 0});
    ExpectNear(orthoRay.direction, {0, 0, 1});
    // Rays start on the near plane, not at the camera's own position.
    ExpectNear(orthoRay.origin, {0.5f, 0.25f, -10 + ortho.nearClipPlane});

    GameObject& eye = world.Create("Eye");
    eye.transform().SetEulerAngles({0, 90, 0});  // looking along +x
    Camera& perspective = eye.AddComponent<Camera>();
    perspective.fieldOfView = 90.0f;
    ExpectNear(perspective.WorldToViewportPoint({5, 0, 0}), {0.5f, 0.5f, 5});
    // tan 45 = 1: at 5 units the half height is 5 and the half width 10 (aspect 2); +z is to the left.
    ExpectNear(perspective.WorldToViewportPoint({5, 5, 10}), {0.0f, 1.0f, 5});
    ExpectNear(perspective.ViewportToWorldPoint({0.0f, 1.0f, 5}), {5, 5, 10});
    const Ray ray = perspective.ViewportPointToRay({1.0f, 0.5f, 0});
    // The middle of the right edge lies 1 forward along +x and 2 to the side, since the aspect is
    // 2, and right is -z for this camera.
    ExpectNear(ray.direction, Vector3(1, 0, -2).normalized());
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    GameObject& other = world.Create("Other");
    other.AddComponent<Camera>();
    // An enabled camera without the tag is not enough to be main, though it is included in the
    // count of 2 below.
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& main = MakeCamera();
    EXPECT_EQ(Camera::main(), &main);
    EXPECT_EQ(Camera::allCamerasCount(), 2);
    main.SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, CamerasRenderByDepthIntoTheirViewports) {
    Camera& full = MakeCamera({1, 0, 0, 1});
    GameObject& rightObject = world.Create("Right");
    Camera& right = rightObject.AddComponent<Camera>();
    right.clearFlags = CameraClearFlags::SolidColor;
    right.backgroundColor = Color::green;
    // The rectangle is in fractions of the screen: the right half, pixels 100 to 199. Pixel 160
    // falls inside it and pixel 40 outside.
    right.rect = {0.5f, 0, 0.5f, 1};
    right.depth = 1;
    Render();
    EXPECT_EQ(Pixel(40, 50), RED);
    EXPECT_EQ(Pixel(160, 50), GREEN);
    full.depth = 2;
    Render();
    EXPECT_EQ(Pixel(160, 50), RED) << "the deeper camera draws last, over the other";
}

TEST_F(CameraTest, CullingMaskAndViewDecideVisibilityAndRaiseItsMessages) {
    Camera& camera = MakeCamera();
    SpriteRenderer& sprite = AddSprite("sprite", SolidSprite(20, 20, RED));
    sprite.gameObject().layer = 8;
    VisibilityProbe& probe = sprite.gameObject().AddComponent<VisibilityProbe>();
    // Every bit but 8 is set, which hides just the sprite's layer; -1 further down sets all bits
    // again.
    camera.cullingMask = ~(1 << 8);
    Render();
    EXPECT_EQ(Pixel(100, 50), BLACK);
    EXPECT_FALSE(sprite.isVisible());
    camera.cullingMask = -1;
    Render();
    EXPECT_EQ(Pixel(100, 50), RED);
    EXPECT_TRUE(sprite.isVisible());
    EXPECT_EQ(probe.becameVisible, 1);
    // The view reaches from x = -1 to 1, so at x = 5 the sprite is outside it although the mask
    // still lets it through.
    sprite.transform().SetPosition({5, 0, 0});
    Render();
    EXPECT_FALSE(sprite.isVisible());
    // A count of exactly 1 also shows that the first, masked render sent no such message, as the
    // sprite had not been visible before.
    EXPECT_EQ(probe.becameInvisible, 1);
    Render();
    EXPECT_EQ(probe.becameVisible + probe.becameInvisible, 2) << "messages come only on changes";
}

TEST_F(CameraTest, ACameraRendersIntoItsTargetTextureAndReadPixelsCopiesIt) {
    Camera& camera = MakeCamera({0, 1, 0, 1});
    RenderTexture& target = NewObject<RenderTexture>(64, 32, 24);
    camera.targetTexture = &target;
    AddSprite("sprite", SolidSprite(20, 20, RED));
    Render();
    EXPECT_EQ(Pixel(100, 50), BLACK) << "nothing draws on the screen";
    // ReadPixels copies from the active render texture, so the target is made active first and
    // released afterwards to keep later reads off it.
    RenderTexture::active = &target;
    Texture2D copy(64, 32);
    copy.ReadPixels({0, 0, 64, 32}, 0, 0);
    RenderTexture::active.Reset();
    // The 64 x 32 target keeps the camera's 1 x 0.5 unit view: 64 px per unit, so the 0.2 unit
    // sprite spans about 13 px around the centre.
    EXPECT_EQ(Color32(copy.GetPixel(32, 16)), RED);
    EXPECT_EQ(Color32(copy.GetPixel(2, 2)), GREEN);
}

TEST_F(CameraTest, CommandListsDrawMeshesIntoOneChannelTargetsAtOnce) {
    RenderTexture& mask = NewObject<RenderTexture>(32, 32, 0, RenderTextureFormat::R8);
    Mesh& quad = NewObject<Mesh>();
    // The corners are given in a 0 to 1 space that the projection below maps onto the whole
    // target. On 32 pixels the quad covers 8 to 24, so (16, 16) is inside while (4, 4) and (4, 16)
    // are not.
    quad.SetVertices({{0.25f, 0.75f, 0}, {0.75f, 0.75f, 0}, {0.75f, 0.25f, 0}, {0.25f, 0.25f, 0}});
    quad.SetUV({{0, 1}, {1, 1}, {1, 0}, {0, 0}});
    quad.SetTriangles({0, 1, 2, 2, 3, 0});
    Material& stamp = NewObject<Material>("Custom/TraceStamp");
    stamp.blendMode = BlendMode::Opaque;
    // The stamp takes its coverage from the texture's alpha, so an opaque white texture writes the
    // full 255.
    stamp.SetMainTexture(&Texture2D::whiteTexture());

    CommandBuffer commands;
    commands.name = "ObjectRenderer";
    commands.SetRenderTarget(&mask);
    commands.ClearRenderTarget(false, true, Color::clear);
    commands.SetViewProjectionMatrices(Matrix4x4::identity, Matrix4x4::Ortho(0, 1, 0, 1, -1, 1));
    commands.DrawMesh(quad, Matrix4x4::identity, stamp);
    Graphics::ExecuteCommandBuffer(commands);
    EXPECT_EQ(mask.image().GetPixel(16, 16).r, 255);
    EXPECT_EQ(mask.image().GetPixel(4, 4).r, 0);
    EXPECT_EQ(mask.image().GetPixel(4, 16).r, 0);

    // Clearing drops the recorded commands, including the mesh draw and the target, so the target
    // has to be set again.
    commands.Clear();
    commands.SetRenderTarget(&mask);
    commands.ClearRenderTarget(false, true, Color::red);
    Graphics::ExecuteCommandBuffer(commands);
    EXPECT_EQ(mask.image().GetPixel(4, 4).r, 255) << "filling keeps red in the one channel";
}

TEST_F(CameraTest, BlitCopiesATextureIntoARenderTexture) {
    RenderTexture& target = NewObject<RenderTexture>(8, 8, 0);
    Texture2D& source = SolidTexture(4, 4, BLUE);
    Graphics::Blit(&source, &target);
    EXPECT_EQ(target.image().GetPixel(0, 0), BLUE);
    EXPECT_EQ(target.image().GetPixel(7, 7), BLUE);
    // A blit leaves its destination active; code that reads or draws afterwards must not assume
    // the earlier target.
    EXPECT_EQ(RenderTexture::active.get(), &target);
}

TEST_F(CameraTest, ScreenshotsReadTheFinishedFrame) {
    // The clear colour is blue with alpha 0, so the comparisons with opaque blue show that the
    // captured alpha is forced to full.
    MakeCamera({0, 0, 1, 0});
    AddSprite("sprite", SolidSprite(20, 20, RED));
    const std::string path = world.persistentPath() + "/shots/frame.png";
    // The request is made before the frame is rendered, and the file is read only after Render has
    // returned.
    ScreenCapture::CaptureScreenshot(path);
    Render();
    Texture2D& shot = ScreenCapture::CaptureScreenshotAsTexture();
    EXPECT_EQ(Color32(shot.GetPixel(100, 50)), RED);
    EXPECT_EQ(Color32(shot.GetPixel(5, 5)), BLUE) << "the frame is opaque even over a clear background";
    auto file = ImageCodec::ReadImageFile(path);
    ASSERT_TRUE(file) << "the screenshot was written at the end of the frame";
    EXPECT_EQ(file->Width(), 200);
    EXPECT_EQ(file->GetPixel(100, 50), RED);
    EXPECT_EQ(file->GetPixel(5, 95), BLUE);
}

}  // namespace
}  // namespace engine
