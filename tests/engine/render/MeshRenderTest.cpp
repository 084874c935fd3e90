/*
 * Draws small flat meshes and reads back single pixels, and checks mesh copies, vertex data and
 * file readers without drawing. The quads face the camera at 100 pixels to the unit with x 0 at
 * pixel 100, and unlit materials give exact colours to compare. A mesh reaches the screen through
 * a MeshFilter and MeshRenderer pair, or through a SkinnedMeshRenderer that applies blend shape
 * weights. The OBJ and JSON readers return a mesh, or no mesh and an error text.
 */
#include <gtest/gtest.h>

#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFileReader.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/engine/render/RenderTestUtil.h"

namespace engine {
namespace {

using render_test::BLACK;
using render_test::GREEN;
using render_test::RED;

class MeshRenderTest : public render_test::RenderTest {
protected:
    // A rectangle in the local x-y plane from (x0, y0) to (x1, y1), facing the default camera.
    static Mesh& Quad(float x0, float y0, float x1, float y1) {
        Mesh& mesh = NewObject<Mesh>();
        mesh.SetVertices({{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}});
        mesh.SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        // Clockwise as seen by the camera, which is the front side here. The normals are worked
        // out from the vertices and triangles, so that call comes last.
        mesh.SetTriangles({0, 1, 2, 0, 2, 3});
        mesh.RecalculateNormals();
        return mesh;
    }
    static Material& Solid(Color color) {
        Material& material = NewObject<Material>("Unlit/Color");
        material.SetColor(color);
        return material;
    }
    MeshRenderer& AddMesh(const std::string& name, Mesh& mesh, std::vector<Material*> materials) {
        GameObject& object = world.Create(name);
        object.AddComponent<MeshFilter>().SetSharedMesh(&mesh);
        MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetSharedMaterials(materials);
        return renderer;
    }
};

TEST_F(MeshRenderTest, TheDepthBufferDecidesBetweenCrossingMeshes) {
    MakeCamera();
    MeshRenderer& flat = AddMesh("flat", Quad(-0.8f, -0.4f, 0.8f, 0.4f), {&Solid(Color::green)});
    MeshRenderer& tilted = AddMesh("tilted", Quad(-0.8f, -0.4f, 0.8f, 0.4f), {&Solid(Color::red)});
    // Turned 45 degrees about y, its right half comes nearer the camera than the flat one.
    tilted.transform().SetEulerAngles({0, 45, 0});
    // The tilted quad still covers both probes, its half width being 0.8 * cos 45, about 0.57
    // units. Red winning at one and green at the other cannot come from simply drawing one mesh
    // after the other.
    Render();
    EXPECT_EQ(Pixel(150, 50), RED);
    EXPECT_EQ(Pixel(60, 50), GREEN);
    (void)flat;
}

TEST_F(MeshRenderTest, SubmeshesDrawWithTheirMaterialSlotsOnly) {
    MakeCamera();
    Mesh& mesh = Quad(-0.8f, -0.4f, 0.0f, 0.4f);
    mesh.SetVertices({{-0.8f, -0.4f, 0},
                      {-0.8f, 0.4f, 0},
                      {0, 0.4f, 0},
                      {0, -0.4f, 0},
                      {0.1f, -0.4f, 0},
                      {0.1f, 0.4f, 0},
                      {0.8f, 0.4f, 0},
                      {0.8f, -0.4f, 0}});
    mesh.SetSubMeshCount(2);
    mesh.SetTriangles({0, 1, 2, 0, 2, 3}, 0);
    // Indices count through the whole vertex list, so the second part starts at 4, not at 0.
    mesh.SetTriangles({4, 5, 6, 4, 6, 7}, 1);
    MeshRenderer& renderer = AddMesh("two parts", mesh, {&Solid(Color::red), &Solid(Color::green)});
    Render();
    EXPECT_EQ(Pixel(60, 50), RED);
    EXPECT_EQ(Pixel(150, 50), GREEN);
    renderer.SetSharedMaterials({&Solid(Color::red)});
    Render();
    EXPECT_EQ(Pixel(150, 50), BLACK) << "a submesh without a material is not drawn";
}

TEST_F(MeshRenderTest, MeshGivesTheObjectItsOwnCopy) {
    Mesh& asset = Quad(0, 0, 1, 1);
    GameObject& object = world.Create("filter");
    MeshFilter& filter = object.AddComponent<MeshFilter>();
    filter.SetSharedMesh(&asset);
    // The first call puts a copy into the filter, so sharedMesh returns that copy from then on and
    // edits leave the asset alone.
    Mesh& own = filter.mesh();
    EXPECT_NE(&own, &asset);
    EXPECT_EQ(filter.sharedMesh(), &own);
    EXPECT_EQ(&filter.mesh(), &own) << "only the first call copies";
    own.SetVertices({{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}});
    EXPECT_EQ(asset.vertices()[2], Vector3(1, 1, 0));
}

TEST_F(MeshRenderTest, BlendShapeWeightsDeformTheDrawnMesh) {
    MakeCamera();
    Mesh& mesh = Quad(-0.4f, -0.3f, 0.4f, 0.3f);  // pixels [60, 140)
    // Only the two right-hand vertices move, so the right edge sits at 0.4 + 0.4 * weight / 100
    // units: weight 0 gives pixel 140, 50 gives 160 and 100 gives 180. Unclamped, a weight of 250
    // would put it at 1.4 units.
    mesh.AddBlendShapeFrame("Wide", 100.0f, {{0, 0, 0}, {0, 0, 0}, {0.4f, 0, 0}, {0.4f, 0, 0}});
    GameObject& object = world.Create("face");
    SkinnedMeshRenderer& skinned = object.AddComponent<SkinnedMeshRenderer>();
    skinned.sharedMesh = &mesh;
    skinned.SetSharedMaterial(&Solid(Color::red));
    struct Case {
        float weight;
        Color32 at150, at170;
    };
    for (const Case& c :
         {Case{0, BLACK, BLACK}, Case{50, RED, BLACK}, Case{100, RED, RED}, Case{250, RED, RED}}) {
        skinned.SetBlendShapeWeight(0, c.weight);
        Render();
        EXPECT_EQ(Pixel(150, 50), c.at150) << "weight " << c.weight;
        EXPECT_EQ(Pixel(170, 50), c.at170) << "weight " << c.weight;
    }
    EXPECT_EQ(skinned.GetBlendShapeWeight(0), 100.0f) << "weights are clamped to 0..100";
    skinned.SetBlendShapeWeight(3, 10.0f);
    EXPECT_TRUE(world.LogContains("no blend shape 3"));
}

TEST_F(MeshRenderTest, BlendShapeFramesBlendBetweenTheirWeights) {
    Mesh& mesh = NewObject<Mesh>();
    mesh.SetVertices({{0, 0, 0}});
    mesh.AddBlendShapeFrame("Smile", 50.0f, {{1, 0, 0}});
    mesh.AddBlendShapeFrame("Smile", 100.0f, {{1, 1, 0}});
    // Refused because 80 does not rise above the 100 before it, so the results below come from the
    // first two frames alone.
    mesh.AddBlendShapeFrame("Smile", 80.0f, {{5, 5, 5}});
    EXPECT_TRUE(world.LogContains("rising weights"));
    std::vector<DrawVertex> out;
    const std::pair<float, Vector3> cases[] = {
        {0, {0, 0, 0}}, {25, {0.5f, 0, 0}}, {50, {1, 0, 0}}, {75, {1, 0.5f, 0}}, {100, {1, 1, 0}}};
    for (const auto& [weight, expected] : cases) {
        // One weight per shape, not per frame. A weight of 75 lies halfway between the frames at
        // 50 and 100, so y is halfway from 0 to 1; below 50 the blend starts from the undeformed
        // vertex.
        const float weights[] = {weight};
        mesh.BuildDrawVertices(out, weights);
        EXPECT_EQ(out[0].position, expected) << "weight " << weight;
    }
}

TEST_F(MeshRenderTest, TheDirectionalLightLightsLambertMeshes) {
    MakeCamera();
    Material& lit = NewObject<Material>("Lambert");
    AddMesh("lit", Quad(-0.8f, -0.4f, 0.8f, 0.4f), {&lit});
    GameObject& sun = world.Create("Sun");
    Light& light = sun.AddComponent<Light>();
    Render();
    EXPECT_EQ(Pixel(100, 50), (Color32{255, 255, 255, 255})) << "shining along +z onto the face";
    // Turned round, the light travels along -z and meets the back of the face. 51 / 255 is an
    // ambient share of 0.2.
    light.transform().SetEulerAngles({0, 180, 0});
    Render();
    EXPECT_EQ(Pixel(100, 50), (Color32{51, 51, 51, 255})) << "from behind only the ambient light is left";
}

TEST_F(MeshRenderTest, ObjFilesReadWithSubmeshesInEngineHandedness) {
    std::string error;
    // Face indices count from 1, and negative ones count back from the latest vertex: with four
    // read, -2 is vertex 3. No normals are given, so the reader has to make them.
    auto mesh = MeshFileReader::ReadObj(R"(# two triangles, two materials
v 0 0 0
v 1 0 0
v 0 1 0
v 1 1 0
vt 0 0
vt 1 0
vt 0 1
usemtl a
f 1/1 2/2 3/3
usemtl b
f 2/2 4/2 -2/3
)",
                                        error);
    ASSERT_TRUE(mesh) << error;
    EXPECT_EQ(mesh->subMeshCount(), 2);
    EXPECT_EQ(mesh->vertices()[1], Vector3(-1, 0, 0)) << "x is mirrored into the left-handed space";
    // Mirroring one axis turns a triangle's winding round, so the last two corners are swapped to
    // keep the same side in front.
    EXPECT_EQ(mesh->GetTriangles(0), (std::vector<int>{0, 2, 1})) << "and the winding reversed";
    ASSERT_EQ(mesh->normals().size(), mesh->vertices().size());
    // Seen from the front (the OBJ's +z side) the face is front-facing: its normal points at +z.
    EXPECT_EQ(mesh->normals()[0], Vector3(0, 0, 1));

    EXPECT_FALSE(MeshFileReader::ReadObj("v 0 0 0\nf 1 2 3\n", error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

TEST_F(MeshRenderTest, JsonMeshesCarrySubmeshesUvsAndBlendShapes) {
    std::string error;
    auto mesh = MeshFileReader::ReadJson(R"({"vertices": [[0,0,0],[0,1,0],[1,1,0],[1,0,0]],
        "uv2": [[0,0],[0,1],[1,1],[1,0]], "submeshes": [[0,1,2],[0,2,3]],
        "blendShapes": [{"name": "Up", "frames": [{"weight": 100, "deltaVertices": [[0,1,0],[0,1,0],[0,1,0],[0,1,0]]}]}]})",
                                         error);
    ASSERT_TRUE(mesh) << error;
    EXPECT_EQ(mesh->subMeshCount(), 2);
    EXPECT_EQ(mesh->uv2()[2], Vector2(1, 1));
    EXPECT_EQ(mesh->GetBlendShapeIndex("Up"), 0);
    // The base shape alone gives a height of 1; counting the raised blend shape vertices too would
    // give 2.
    EXPECT_EQ(mesh->bounds().size(), Vector3(1, 1, 0));
    EXPECT_FALSE(MeshFileReader::ReadJson(R"({"vertices": [[0,0,0]], "triangles": [0, 0, 4]})", error));
    EXPECT_NE(error.find("index 4 is out of range"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
