/*
 * Paints on a textured quad through PaintCanvas and reads single texels back to see where the
 * stamps landed. The fixture builds the quad with its renderer, collider and canvas; World turns a
 * point on the quad into world space, HitAt casts a ray at it and Texel reads the canvas's
 * texture. The source is plain grey with red = 128, so a red value of 255 shows paint and 128
 * shows an untouched or erased texel.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/World.h"
#include "libs/meshpaint/PaintCanvas.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using libs::meshpaint::PaintBrush;
using libs::meshpaint::PaintCanvas;

// A 2 x 2 quad facing -z, turned 30 degrees about y and moved to (2, 1, 3), with UVs running
// 0..1 across it, a non-convex mesh collider of the same triangles and a 64 x 64 grey texture.
struct PaintCanvasTest : ::testing::Test {
    engine::testing::World world;
    // The fixture owns the source texture, as the material is given only a raw pointer, and the
    // tests compare the canvas's texture against it.
    std::shared_ptr<engine::Texture2D> grey = std::make_shared<engine::Texture2D>(
        engine::Image(64, 64, engine::ImageFormat::RGBA32, {128, 128, 128, 255}));
    engine::GameObject* object = nullptr;
    PaintCanvas* canvas = nullptr;
    PaintBrush red;

    PaintCanvasTest() {
        const std::vector<Vector3> vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
        const std::vector<Vector2> uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        // The order of the corners decides the facing: for 0, 2, 1 the cross product of the edges
        // from corner 0 points to -z, the side from which HitAt and the points off the surface
        // approach.
        const std::vector<int> triangles = {0, 2, 1, 0, 3, 2};
        engine::Mesh& mesh = engine::NewObject<engine::Mesh>();
        mesh.SetVertices(vertices);
        mesh.SetUV(uvs);
        mesh.SetTriangles(triangles);
        mesh.RecalculateNormals();
        engine::Material& material = engine::NewObject<engine::Material>("Lambert");
        material.SetMainTexture(grey.get());

        object = &world.Create("Quad");
        object->transform().SetPosition({2, 1, 3});
        object->transform().SetEulerAngles({0, 30, 0});
        object->AddComponent<engine::MeshFilter>().SetSharedMesh(&mesh);
        object->AddComponent<engine::MeshRenderer>().SetSharedMaterial(&material);
        object->AddComponent<engine::MeshCollider>().SetMesh(vertices, triangles, uvs);
        // The canvas is added last, when the renderer already has its textured material and the
        // collider its mesh.
        canvas = &object->AddComponent<PaintCanvas>();
        red.color = {1, 0, 0, 1};
        red.size = 4;
    }

    Vector3 World(Vector2 local) const { return object->transform().TransformPoint({local.x, local.y, 0}); }
    engine::Color32 Texel(int x, int y) const { return canvas->texture()->image().GetPixel(x, y); }
    // The quad faces against its forward axis, so the ray starts 5 units in front and runs along
    // forward. Its length of 10 puts the surface halfway. The local called normal is this ray
    // direction, not the way the front faces.
    bool HitAt(Vector2 local, engine::RaycastHit& hit) const {
        const Vector3 target = World(local);
        const Vector3 normal = object->transform().forward();
        return engine::Physics::Raycast(target - normal * 5.0f, normal, hit, 10.0f);
    }
};

TEST_F(PaintCanvasTest, the_canvas_paints_a_copy_of_the_renderers_texture_in_its_place) {
    ASSERT_TRUE(canvas->initialized());
    auto* renderer = object->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(renderer->material().mainTexture(), canvas->texture());
    EXPECT_NE(canvas->texture(), grey.get());
    // The centre of 64 x 64 is texel (32, 32), the one read from the source below, so the stamp
    // would show there if both shared pixels.
    EXPECT_TRUE(canvas->PaintUV(red, {0.5f, 0.5f}));
    EXPECT_EQ(grey->image().GetPixel(32, 32).r, 128) << "the source texture stays as it was";
}

TEST_F(PaintCanvasTest, every_addressing_mode_reaches_the_same_texel_and_erase_gives_the_original_back) {
    // Local (0.25, -0.5) is uv (0.625, 0.25): texel (40, 16).
    const Vector2 local{0.25f, -0.5f};
    // The offset is at right angles to the quad, so the nearest surface point is still the one at
    // local.
    const Vector3 off = object->transform().forward() * -0.4f;  // in front of the quad
    struct Case {
        std::string mode;
        std::function<bool(PaintCanvas&, const PaintBrush&, bool)> apply;
    };
    // Each entry hides one way of addressing behind the same call, where the flag chooses erase
    // over paint, so that one loop can check them all.
    const std::vector<Case> cases = {
        {"ray-cast hit",
         [&](PaintCanvas& c, const PaintBrush& b, bool erase) {
             engine::RaycastHit hit;
             if (!HitAt(local, hit)) return false;
             return erase ? c.Erase(b, hit) : c.Paint(b, hit);
         }},
        {"world point",
         [&](PaintCanvas& c, const PaintBrush& b, bool erase) {
             return erase ? c.EraseAtWorldPoint(b, World(local)) : c.PaintAtWorldPoint(b, World(local));
         }},
        {"nearest surface point",
         [&](PaintCanvas& c, const PaintBrush& b, bool erase) {
             return erase ? c.EraseNearestTriangleSurface(b, World(local) + off)
                          : c.PaintNearestTriangleSurface(b, World(local) + off);
         }},
        {"texture coordinate",
         [&](PaintCanvas& c, const PaintBrush& b, bool erase) {
             return erase ? c.EraseUV(b, {0.625f, 0.25f}) : c.PaintUV(b, {0.625f, 0.25f});
         }},
    };
    // The cases share one canvas. Each must leave it grey again, or paint left by one mode could
    // hide that the next one missed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(c.apply(*canvas, red, false));
        const engine::Color32 painted = Texel(40, 16);
        EXPECT_EQ(painted.r, 255);
        EXPECT_EQ(painted.g, 0);
        EXPECT_EQ(Texel(40, 24).r, 128) << "the stamp stays within its size";
        ASSERT_TRUE(c.apply(*canvas, red, true));
        // The block reaches 4 texels to each side of (40, 16), so it checks the edge of the erased
        // stamp as well as its centre.
        for (int y = 12; y <= 20; ++y) {
            for (int x = 36; x <= 44; ++x) ASSERT_EQ(Texel(x, y).r, 128) << x << "," << y;
        }
    }
}

TEST_F(PaintCanvasTest, points_off_the_mesh_and_stamps_off_the_texture_paint_nothing) {
    const Vector3 above = World({0.0f, 0.0f}) + object->transform().forward() * -0.5f;
    EXPECT_FALSE(canvas->PaintAtWorldPoint(red, above));
    // A coordinate of 3 lies at texel 192 of 64, too far out for a stamp of size 4 to touch the
    // texture.
    EXPECT_FALSE(canvas->PaintUV(red, {3.0f, 3.0f}));
    // NaN makes every ordered comparison false, so a range check that only looks for values too
    // small or too large wouldn't catch it.
    EXPECT_FALSE(canvas->PaintUV(red, {NAN, 0.5f}));
    EXPECT_TRUE(canvas->PaintNearestTriangleSurface(red, above)) << "the nearest point is always on the mesh";
}

TEST_F(PaintCanvasTest,
       a_textured_brush_takes_its_shape_from_the_alpha_and_replace_ignores_half_covered_texels) {
    // The left half of the stamp texture is clear, the right half opaque white.
    auto shape = std::make_shared<engine::Texture2D>(
        engine::Image(8, 8, engine::ImageFormat::RGBA32, {255, 255, 255, 0}));
    // Only columns 4 to 7 become opaque. Both halves are white, so alpha alone gives the stamp its
    // shape.
    for (int y = 0; y < 8; ++y)
        for (int x = 4; x < 8; ++x) shape->SetPixel(x, y, {1, 1, 1, 1});
    shape->Apply();
    PaintBrush stamp = red;
    stamp.texture = engine::Ref<engine::Texture2D>(shape.get());
    stamp.size = 16;
    stamp.blend = libs::meshpaint::BlendMode::Replace;
    ASSERT_TRUE(canvas->PaintUV(stamp, {0.5f, 0.5f}));
    // The stamp is centred on x = 32: texel 26 lies six to the left, under the clear half, and
    // texel 38 six to the right, under the opaque half.
    EXPECT_EQ(Texel(26, 32).r, 128);
    EXPECT_EQ(Texel(38, 32).r, 255);
}

}  // namespace
