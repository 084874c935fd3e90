/*
 * Cuts small hand-built meshes with a plane and checks the two pieces by geometry: volume, summed
 * area vector, triangle counts and attribute sizes. Cube builds the source from AddFace, and CutOf
 * runs the cut task and waits for its pair, where left is the negative side of the plane and right
 * the positive side. The cut surface, or cap, goes into submesh k of each piece. Later tests cover
 * the fronts that work on engine meshes, and how failure and cancellation reach the caller.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/scene3d/cutting/MeshExtensions.h"
#include "engine/core/Behaviour.h"
#include "engine/testing/World.h"

namespace {

using CuttingGame::Extensions::MeshExtensions;
using CuttingGame::Objects::MeshMaker;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// A face of the unit cube around the origin: four corners, two triangles facing `normal`.
void AddFace(MeshMaker& mesh, Vector3 normal, int submesh) {
    // Up must not be parallel to the normal, or the cross product below would be zero and the face
    // would collapse. Faces along y therefore use z as up.
    Vector3 up = std::fabs(normal.y) > 0.5f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    Vector3 side = Vector3::Cross(up, normal);
    Vector3 centre = normal * 0.5f;
    Vector3 corners[4] = {centre - side * 0.5f - up * 0.5f, centre - side * 0.5f + up * 0.5f,
                          centre + side * 0.5f + up * 0.5f, centre + side * 0.5f - up * 0.5f};
    Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    int first = int(mesh.Vertices.size());
    // Each face adds four vertices of its own, so a cube has 24 and its edges stay hard: no normal
    // or uv is shared between faces.
    for (int i = 0; i < 4; ++i)
        mesh.AddValues(corners[i], uvs[i], normal, Vector4(side.x, side.y, side.z, 1));
    // Keep the rule that (a, b, c) faces cross(b - a, c - a).
    if (MeshExtensions::TriangleNormalCheck(corners[0], corners[1], corners[2], normal)) {
        mesh.AddTriangle(first, first + 1, first + 2, submesh);
        mesh.AddTriangle(first, first + 2, first + 3, submesh);
    } else {
        mesh.AddTriangle(first, first + 2, first + 1, submesh);
        mesh.AddTriangle(first, first + 3, first + 2, submesh);
    }
}

const std::vector<Vector3> FACES = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};

// Builds two triangles per face, 12 for a full cube. The default skip of zero equals none of the
// face normals, so it drops nothing; passing a face normal leaves that side open.
MeshMaker Cube(
    std::function<int(Vector3)> submeshOf = [](Vector3) { return 0; }, Vector3 skip = Vector3::zero) {
    MeshMaker mesh;
    for (Vector3 face : FACES)
        if (face != skip) AddFace(mesh, face, submeshOf(face));
    return mesh;
}

// Six times the enclosed volume, and the summed area vector (zero for a closed surface).
float Volume(const MeshMaker& mesh) {
    // Each triangle adds dot(a, cross(b, c)), six times the signed volume of the tetrahedron it
    // forms with the origin. Outward faces make the total positive, and on a closed surface the
    // parts outside the solid cancel.
    float sum = 0;
    for (const auto& list : mesh.Submeshes)
        for (size_t i = 0; i + 2 < list.size(); i += 3)
            sum += Vector3::Dot(
                mesh.Vertices[size_t(list[i])],
                Vector3::Cross(mesh.Vertices[size_t(list[i + 1])], mesh.Vertices[size_t(list[i + 2])]));
    return sum / 6;
}
Vector3 AreaVector(const MeshMaker& mesh, int onlySubmesh = -1) {
    // Each cross product is twice the triangle's area along its normal, which is why callers halve
    // the result when they want a real area.
    Vector3 sum = Vector3::zero;
    for (size_t s = 0; s < mesh.Submeshes.size(); ++s) {
        if (onlySubmesh >= 0 && int(s) != onlySubmesh) continue;
        const auto& list = mesh.Submeshes[s];
        for (size_t i = 0; i + 2 < list.size(); i += 3) {
            Vector3 a = mesh.Vertices[size_t(list[i])];
            sum += Vector3::Cross(mesh.Vertices[size_t(list[i + 1])] - a,
                                  mesh.Vertices[size_t(list[i + 2])] - a);
        }
    }
    return sum;
}
size_t Triangles(const MeshMaker& mesh, size_t submesh) {
    // A submesh index past the end counts as zero triangles instead of reading out of range.
    return submesh < mesh.Submeshes.size() ? mesh.Submeshes[submesh].size() / 3 : 0;
}

// Takes the source by value and moves it into shared ownership for the task. Result waits for the
// cut and rethrows its error, if there is one.
CuttingGame::Extensions::MeshMakerPair CutOf(MeshMaker source, engine::Plane plane, int k) {
    auto shared = std::make_shared<MeshMaker>(std::move(source));
    return MeshExtensions::CutTaskAsync(shared, plane, k).Result();
}

TEST(Cut, a_cube_cut_in_the_middle_gives_two_closed_pieces_capped_in_submesh_k) {
    const Vector3 n(1, 0, 0);
    // Submesh 0 holds the cube and k is 1, one past the last submesh, so the cap gets a submesh to
    // itself and can be measured alone.
    auto [left, right] = CutOf(Cube(), engine::Plane(n, 0.0f), 1);
    ASSERT_EQ(left->Submeshes.size(), 2u);
    ASSERT_EQ(right->Submeshes.size(), 2u);
    EXPECT_NEAR(Volume(*left), 0.5f, 1e-5f);
    EXPECT_NEAR(Volume(*right), 0.5f, 1e-5f);
    EXPECT_LT(AreaVector(*left).magnitude(), 1e-5f) << "closed";
    EXPECT_LT(AreaVector(*right).magnitude(), 1e-5f) << "closed";
    // The cap covers the unit square, facing out of each piece.
    EXPECT_NEAR(Vector3::Dot(AreaVector(*left, 1), n) / 2, 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(AreaVector(*right, 1), n) / 2, -1.0f, 1e-5f);
    for (int index : left->Submeshes[1]) EXPECT_EQ(left->Normals[size_t(index)], n);
    for (int index : right->Submeshes[1]) EXPECT_EQ(right->Normals[size_t(index)], -n);
    for (const auto* piece : {left.get(), right.get()})
        for (Vector4 t : piece->Tangents)
            EXPECT_TRUE(std::isfinite(t.x) && std::isfinite(t.y) && std::isfinite(t.z) && std::isfinite(t.w));
    for (const auto* piece : {left.get(), right.get()})
        for (Vector3 v : piece->Vertices) EXPECT_LE(std::fabs(v.x), 0.5f + 1e-6f);
    // The halves must not reach across the plane; the small margin is for rounding of the
    // interpolated points.
    for (Vector3 v : left->Vertices) EXPECT_LE(v.x, 1e-6f);
    for (Vector3 v : right->Vertices) EXPECT_GE(v.x, -1e-6f);
}

TEST(Cut, plane_and_mesh_table) {
    struct Case {
        std::string name;
        MeshMaker source;
        engine::Plane plane;
        int k;
        // A face cut through its middle has both triangles split into one and two, so each side
        // gets 3. Half a cube is then 2 + 4 * 3 = 14. The cut crosses 8 triangles, giving an
        // 8-point cap outline and 6 triangles.
        std::vector<size_t> left, right;  // triangles per submesh; the cap of an n-point polygon has n - 2
    };
    const auto sideOnOwn = [](Vector3 face) { return face == Vector3(1, 0, 0) ? 1 : 0; };
    // Vertex 0 lies at x = 0 and counts as negative, so the triangle is split there: one triangle
    // left, two right. Both crossings fall on that same vertex, so no cap arises.
    MeshMaker onPlane;
    onPlane.AddValues({0, 0, 0}, {0, 0}, {0, 0, 1}, {1, 0, 0, 1});
    onPlane.AddValues({1, 0, 0}, {1, 0}, {0, 0, 1}, {1, 0, 0, 1});
    onPlane.AddValues({1, 1, 0}, {1, 1}, {0, 0, 1}, {1, 0, 0, 1});
    onPlane.AddTriangle(0, 1, 2, 0);
    // For the cube without its top, three faces are cut: 2 + 3 * 3 = 11 triangles, and a chain of
    // 7 points capped with 5. In the last case k is 0, so the cap joins the body: 14 + 6 = 20 on
    // the left, 12 + 6 = 18 on the right, plus the 2 triangles of the +x face in submesh 1.
    const std::vector<Case> cases = {
        {"a vertex on the plane counts as negative", onPlane, engine::Plane({1, 0, 0}, 0.0f), 1, {1}, {2}},
        {"a missed plane leaves one side empty", Cube(), engine::Plane({1, 0, 0}, -5.0f), 1, {12}, {}},
        {"all positive goes right", Cube(), engine::Plane({1, 0, 0}, 5.0f), 1, {}, {12}},
        {"an open chain is still capped",
         Cube([](Vector3) { return 0; }, {0, 1, 0}),
         engine::Plane({1, 0, 0}, 0.0f),
         1,
         {11, 5},
         {11, 5}},
        {"k equal to the submesh count adds a cap submesh",
         Cube(),
         engine::Plane({0, 1, 0}, 0.2f),
         1,
         {14, 6},
         {14, 6}},
        {"a submesh wholly on one side leaves the other short",
         Cube(sideOnOwn),
         engine::Plane({1, 0, 0}, 0.0f),
         0,
         {20},
         {18, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto [left, right] = CutOf(c.source, c.plane, c.k);
        std::vector<size_t> leftCounts, rightCounts;
        for (size_t s = 0; s < left->Submeshes.size(); ++s) leftCounts.push_back(Triangles(*left, s));
        for (size_t s = 0; s < right->Submeshes.size(); ++s) rightCounts.push_back(Triangles(*right, s));
        EXPECT_EQ(leftCounts, c.left);
        EXPECT_EQ(rightCounts, c.right);
        // The four vertex arrays are parallel, so a piece is only usable if they have equal
        // lengths.
        for (const auto* piece : {left.get(), right.get()}) {
            EXPECT_EQ(piece->Uvs.size(), piece->Vertices.size());
            EXPECT_EQ(piece->Normals.size(), piece->Vertices.size());
            EXPECT_EQ(piece->Tangents.size(), piece->Vertices.size());
        }
    }
}

TEST(Cut, a_source_lacking_a_tangent_fails_with_an_error) {
    MeshMaker source = Cube();
    // Leaves 23 tangents for 24 vertices. The error is raised inside the task and comes out when
    // Result is called.
    source.Tangents.pop_back();
    auto shared = std::make_shared<MeshMaker>(std::move(source));
    auto task = MeshExtensions::CutTaskAsync(shared, engine::Plane({1, 0, 0}, 0.0f), 1);
    EXPECT_THROW(task.Result(), std::out_of_range);
    EXPECT_TRUE(task.IsFaulted());
}

TEST(Cut, zero_area_uvs_give_a_finite_tangent) {
    Vector4 a, b, c;
    // Positions and uvs both lie on one line, so the uv area is 0 and dividing by it would give no
    // finite number. The tangent falls back to (0, 0, 0, 1).
    MeshExtensions::GetTangentsForTriangle({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0}, {1, 0}, {2, 0}, {0, 0, 1},
                                           {0, 0, 1}, {0, 0, 1}, a, b, c);
    for (Vector4 t : {a, b, c}) {
        EXPECT_EQ(t.x, 0.0f);
        EXPECT_EQ(t.y, 0.0f);
        EXPECT_EQ(t.z, 0.0f);
        EXPECT_EQ(t.w, 1.0f);
    }
    // Here u grows along x, so the tangent is +x. The first normal has length 2, and the tangent
    // still comes out with length 1.
    MeshExtensions::GetTangentsForTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0}, {1, 0}, {0, 1}, {0, 0, 2},
                                           {0, 0, 1}, {0, 0, 1}, a, b, c);
    EXPECT_NEAR(a.x, 1.0f, 1e-6f);
    EXPECT_NEAR(a.w, 1.0f, 1e-6f);
}

struct Host : engine::Behaviour {};

engine::Mesh CubeMesh() {
    auto mesh = Cube().GetMesh();
    return engine::Mesh(*mesh);
}

TEST(Cut, the_fronts_build_named_meshes_and_a_canceled_token_stops_them) {
    engine::testing::World world;
    auto mesh = std::make_shared<engine::Mesh>(CubeMesh());
    auto [left, right] = MeshExtensions::Cut(*mesh, engine::Plane({1, 0, 0}, 0.0f), 1);
    EXPECT_EQ(left->name, "Split Mesh Left");
    EXPECT_EQ(right->name, "Split Mesh Right");
    EXPECT_EQ(left->subMeshCount(), 2);
    EXPECT_EQ(right->uv2().size(), right->uv().size());

    auto& host = world.Create("Host").AddComponent<Host>();
    int calls = 0;
    auto count = [&calls](std::shared_ptr<engine::Mesh> l, std::shared_ptr<engine::Mesh> r) {
        ++calls;
        EXPECT_EQ(l->name, "Split Mesh Left");
        EXPECT_EQ(r->name, "Split Mesh Right");
    };
    host.StartRoutine(MeshExtensions::CutAndNotify(mesh, engine::Plane({1, 0, 0}, 0.0f), count, 1));
    // The cut may need several frames to finish, so this polls until the callback has run, and
    // gives up after 200 frames so that a lost callback can't hang the test.
    for (int i = 0; i < 200 && calls == 0; ++i) world.Frame();
    EXPECT_EQ(calls, 1);

    engine::CancellationTokenSource source;
    source.Cancel();
    EXPECT_THROW(MeshExtensions::Cut(*mesh, engine::Plane({1, 0, 0}, 0.0f), 1, source.Token()),
                 engine::OperationCanceledError);
    // The routine swallows the cancellation: 20 frames pass, no error surfaces here and the count
    // stays at 1, while the direct Cut above throws.
    host.StartRoutine(
        MeshExtensions::CutAndNotify(mesh, engine::Plane({1, 0, 0}, 0.0f), count, 1, source.Token()));
    world.Frame(20);
    EXPECT_EQ(calls, 1) << "a canceled cut calls nothing";
}

TEST(Cut, each_waiting_step_fails_on_a_canceled_token) {
    engine::CancellationTokenSource source;
    source.Cancel();
    auto token = source.Token();
    MeshMaker cube = Cube();
    auto other = std::make_shared<const MeshMaker>(Cube());
    EXPECT_THROW(cube.FlipTrianglesAsync(token), engine::OperationCanceledError);
    EXPECT_THROW(cube.AddAsync(other, token), engine::OperationCanceledError);
    EXPECT_THROW(cube.ExtractSubmeshesAsync(cube.Submeshes, token), engine::OperationCanceledError);
    EXPECT_THROW(cube.ExtractSubmeshes(cube.Submeshes, token), engine::OperationCanceledError);
    EXPECT_THROW(MeshExtensions::CutNow(cube, engine::Plane({1, 0, 0}, 0.0f), 1, token),
                 engine::OperationCanceledError);
    // Unlike the calls above, this one doesn't throw on a canceled token. It returns a task in the
    // canceled state.
    EXPECT_TRUE(MeshExtensions::CutTaskAsync(std::make_shared<MeshMaker>(Cube()),
                                             engine::Plane({1, 0, 0}, 0.0f), 1, token)
                    .IsCanceled());
}

}  // namespace
