/*
 * Checks how a spline is turned into road geometry, first the mesh of a single piece and then the
 * component that keeps one object per spline piece. The mesh test calls the builder's static
 * function on a straight curve, where positions, normals and texture coordinates are easy to
 * predict. The other tests add points to a spline, run frames so the builder can react, and look
 * at the child objects and at how often each piece's mesh was handed over. Changes take effect on
 * a frame, so assertions about pieces come after one.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "SplineExpect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/World.h"
#include "libs/spline/RoadBuilder.h"

using engine::GameObject;
using engine::Vector3;
using libs::spline::RoadBuilder;
using libs::spline::RoadPiece;
using libs::spline::RoadPieceMesh;
using libs::spline::SegmentedCurve;
using libs::spline::Spline;
using libs::spline::SplineSpace;
using spline_test::Near;

TEST(RoadMeshTest, EveryFaceOfASolidPieceWindsTowardsItsNormal) {
    // The road runs along z with up along y, so its left edge is at negative x.
    SegmentedCurve curve({libs::spline::CubicSegment::Line({0, 0, 0}, {0, 0, 10})}, false);
    RoadBuilder::MeshSettings settings;
    settings.width = 2.0f;
    settings.thickness = 0.5f;
    settings.rowsPerPiece = 4;
    settings.uvTilingPerUnit = 0.5f;
    // Zero gives a flat strip and 0.5 a solid slab; both have to meet the same rules.
    for (float thickness : {0.0f, 0.5f}) {
        settings.thickness = thickness;
        RoadPieceMesh mesh = RoadBuilder::BuildPieceMesh(curve, 0.0f, 10.0f, settings, nullptr);
        ASSERT_FALSE(mesh.empty());
        ASSERT_EQ(mesh.vertices.size(), mesh.normals.size());
        ASSERT_EQ(mesh.vertices.size(), mesh.uvs.size());
        ASSERT_EQ(mesh.triangles.size() % 3, 0u);
        for (size_t i = 0; i < mesh.triangles.size(); i += 3) {
            const Vector3& a = mesh.vertices[mesh.triangles[i]];
            const Vector3& b = mesh.vertices[mesh.triangles[i + 1]];
            const Vector3& c = mesh.vertices[mesh.triangles[i + 2]];
            // The cross product gives the side a triangle faces from its vertex order, and it must
            // agree with the normal stored at the first corner. A triangle with no area fails too,
            // because the product is then zero.
            Vector3 face = Vector3::Cross(b - a, c - a);
            EXPECT_GT(Vector3::Dot(face, mesh.normals[mesh.triangles[i]]), 0.0f) << "triangle " << i / 3;
        }
        for (size_t i = 0; i < mesh.vertices.size(); ++i) {
            EXPECT_NEAR(std::abs(mesh.vertices[i].x), 1.0f, 1e-5f) << "half the width either side";
            EXPECT_GE(mesh.vertices[i].y, -thickness - 1e-5f);
            EXPECT_LE(mesh.vertices[i].y, 1e-5f);
        }
        EXPECT_TRUE(Near(mesh.normals[0], {0, 1, 0}));
        EXPECT_NEAR(mesh.uvs[0].y, 0.0f, 1e-6f);
        // Rows hold two top vertices each, so index 8 opens the fifth and last row, at distance
        // 10. With a tiling of 0.5 per unit, v is 5 there.
        EXPECT_NEAR(mesh.uvs[2 * 4].y, 5.0f, 1e-4f) << "v grows with distance";
        EXPECT_EQ(mesh.uvs[0].x, 0.0f);
        EXPECT_TRUE(Near(mesh.vertices[0], {-1, 0, 0})) << "u = 0 is the left edge";
    }
}

namespace {
// The members depend on each other in order: the world makes the objects, and the road object then
// receives the spline and the builder.
struct RoadBuilderTest : ::testing::Test {
    engine::testing::World world;
    GameObject& road = world.Create("Road");
    GameObject& parent = world.Create("Pieces");
    Spline& spline = road.AddComponent<Spline>();
    RoadBuilder& builder = road.AddComponent<RoadBuilder>();
    std::map<int, int> meshesSent;  // piece index -> times its mesh was handed over

    RoadBuilderTest() {
        spline.SetSpace(SplineSpace::World);
        builder.segmentParent = &parent.transform();
        builder.width = 1.5f;
        builder.onPieceMesh = [this](GameObject& piece, const RoadPieceMesh& mesh) {
            // A failed assertion leaves the callback at once, so an empty mesh is not counted. The
            // index is read from the piece's own component, which must therefore be attached
            // before the mesh is sent.
            ASSERT_FALSE(mesh.empty());
            ++meshesSent[piece.GetComponent<RoadPiece>()->index()];
        };
    }
    // Each point is pinned to world up, so the road does not roll as it bends.
    void Draw(const Vector3& point) {
        int index = spline.AddControlPoint(point);
        spline.SetOrientationAnchor(index, true);
        spline.SetControlPointUp(index, Vector3::up);
    }
};
}  // namespace

TEST_F(RoadBuilderTest, OnePiecePerSplinePieceInDrivingOrderAndOnlyChangedPiecesAreResent) {
    Draw({0, 0, 0});
    world.Frame();
    EXPECT_EQ(parent.transform().childCount(), 0) << "one point is no road";
    Draw({0, 0, 5});
    Draw({5, 0, 10});
    world.Frame();
    ASSERT_EQ(parent.transform().childCount(), 2);
    // This is a copy of the list, which is what allows the comparison with the builder's current
    // pieces at the end of the test.
    auto pieces = builder.pieces();
    ASSERT_EQ(pieces.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        // Child order, list order and stored index must agree, so that walking the children
        // follows the road.
        EXPECT_EQ(&parent.transform().GetChild(i), &pieces[i]->transform());
        EXPECT_EQ(pieces[i]->index(), i);
        EXPECT_EQ(meshesSent[i], 1);
    }
    // Neighbouring pieces share their boundary distance, which leaves no gap or overlap, and the
    // last one ends with the spline.
    EXPECT_FLOAT_EQ(pieces[0]->endDistance(), pieces[1]->startDistance());
    EXPECT_FLOAT_EQ(pieces[1]->endDistance(), spline.length());

    world.Frame(3);
    EXPECT_EQ(meshesSent[0] + meshesSent[1], 2) << "an unchanged spline sends nothing";

    // A new point reshapes the end of the last piece and adds one; the first stays as it was.
    Draw({10, 0, 10});
    world.Frame();
    EXPECT_EQ(parent.transform().childCount(), 3);
    EXPECT_EQ(meshesSent[0], 1);
    // The second piece ends at (5, 0, 10), where the curve now has to lead on to a further point,
    // so its mesh is sent a second time.
    EXPECT_EQ(meshesSent[1], 2);
    EXPECT_EQ(meshesSent[2], 1);
    EXPECT_EQ(builder.pieces()[1], pieces[1]) << "a changed piece keeps its object";
}

TEST_F(RoadBuilderTest, ClearedSplinesRemoveThePiecesAndLostPiecesAreMadeAgain) {
    GameObject& piece = world.Create("Piece Template");
    piece.tag = "Road";
    builder.pieceTemplate = &piece;
    Draw({0, 0, 0});
    Draw({0, 0, 5});
    Draw({0, 0, 10});
    world.Frame();
    ASSERT_EQ(parent.transform().childCount(), 2);
    // The tag was set on the template only, so finding it on a piece shows where the piece came
    // from.
    EXPECT_EQ(parent.transform().GetChild(0).gameObject().tag, "Road") << "pieces are clones of the template";

    // The game's own reset: destroy the pieces and clear the spline, then draw a new road.
    for (int i = 0; i < parent.transform().childCount(); ++i) {
        // The pieces are destroyed without telling the builder, which has to cope with that and
        // with an emptied spline in the same frame.
        engine::Object::Destroy(&parent.transform().GetChild(i).gameObject());
    }
    spline.ClearControlPoints();
    world.Frame();
    EXPECT_EQ(parent.transform().childCount(), 0);
    EXPECT_TRUE(builder.pieces().empty());

    Draw({1, 0, 0});
    Draw({1, 0, 4});
    world.Frame();
    ASSERT_EQ(builder.pieces().size(), 1u);
    engine::Object::Destroy(&builder.pieces()[0]->gameObject());
    // Two frames give the builder time to notice the loss and make a replacement. One child
    // afterwards means that the old piece is gone and was not replaced twice.
    world.Frame(2);
    ASSERT_EQ(builder.pieces().size(), 1u) << "a piece destroyed by someone else comes back";
    EXPECT_EQ(parent.transform().childCount(), 1);
    // Clearing the builder leaves its input alone, so the next frame builds the road anew; only
    // clearing the spline removes it for good.
    builder.Clear();
    world.Frame();
    EXPECT_EQ(parent.transform().childCount(), 1) << "the spline is still there, so the road comes back";
    spline.ClearControlPoints();
    world.Frame();
    EXPECT_EQ(parent.transform().childCount(), 0) << "the builder's own pieces go with the spline";
}
