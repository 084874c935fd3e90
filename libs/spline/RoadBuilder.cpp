/*
 * Keeps a row of road objects in step with a spline, one per curve piece, and generates their
 * meshes. LateUpdate asks NeedsRebuild to compare the spline, its version, the settings and the
 * pieces with what the last Rebuild recorded. Rebuild trims surplus pieces, then samples the curve
 * for each remaining one, creates missing objects and passes a mesh to the hook when the object is
 * new or the mesh differs. BuildPieceMesh is static and reads no builder state, so it also works
 * on its own.
 */
#include "libs/spline/RoadBuilder.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/reflect/TypeRegistry.h"

namespace libs::spline {

using engine::Vector2;
using engine::Vector3;

namespace {
// A function-local static is constructed on first use, so a static initialiser in another source
// file can install the hook regardless of initialisation order.
RoadBuilder::PieceHook& DefaultHook() {
    static RoadBuilder::PieceHook hook;
    return hook;
}

// A field added to MeshSettings must be compared here too, or changing it will not trigger a
// rebuild.
bool SameSettings(const RoadBuilder::MeshSettings& a, const RoadBuilder::MeshSettings& b) {
    return a.width == b.width && a.thickness == b.thickness && a.rowsPerPiece == b.rowsPerPiece &&
           a.heightOffset == b.heightOffset && a.uvTilingPerUnit == b.uvTilingPerUnit;
}

// Adds a quad strip along the rows: a[r], b[r] are the two edges of row r, all with `normal`
// per row. Triangles (a0, a1, b1) and (a0, b1, b0) face the normal when b lies at
// Cross(normal, forward) of a, i.e. to the right when looking along the road from the normal's side.
void AddStrip(RoadPieceMesh& mesh, const std::vector<Vector3>& a, const std::vector<Vector3>& b,
              const std::vector<Vector3>& normals, const std::vector<float>& v, float uA, float uB) {
    // Indexes count from the vertices already in the mesh, so strips can be appended one after
    // another. Strips share no vertices, which lets each face keep its own normals along the
    // edges.
    int base = int(mesh.vertices.size());
    for (size_t r = 0; r < a.size(); ++r) {
        mesh.vertices.push_back(a[r]);
        mesh.vertices.push_back(b[r]);
        mesh.normals.push_back(normals[r]);
        mesh.normals.push_back(normals[r]);
        mesh.uvs.push_back({uA, v[r]});
        mesh.uvs.push_back({uB, v[r]});
    }
    for (int r = 0; r + 1 < int(a.size()); ++r) {
        // Vertices alternate a, b per row: with base 0, row 1 has a0 = 2, b0 = 3, a1 = 4 and b1 =
        // 5, giving triangles (2, 4, 5) and (2, 5, 3).
        int a0 = base + 2 * r, b0 = a0 + 1, a1 = a0 + 2, b1 = a0 + 3;
        mesh.triangles.insert(mesh.triangles.end(), {a0, a1, b1, a0, b1, b0});
    }
}

// A quad a-b-c-d given in clockwise order seen from its front.
void AddQuad(RoadPieceMesh& mesh, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
             const Vector3& normal) {
    int base = int(mesh.vertices.size());
    for (const Vector3& p : {a, b, c, d}) {
        mesh.vertices.push_back(p);
        mesh.normals.push_back(normal);
    }
    mesh.uvs.insert(mesh.uvs.end(), {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)});
    mesh.triangles.insert(mesh.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}
}  // namespace

namespace {
void DestroyPiece(const engine::Ref<RoadPiece>& piece) {
    // Destroys the whole object, not just the component; a reference that no longer resolves is
    // skipped.
    if (RoadPiece* live = piece.get()) engine::Object::Destroy(&live->gameObject());
}
}  // namespace

void RoadBuilder::SetDefaultPieceHook(PieceHook hook) {
    DefaultHook() = std::move(hook);
}

RoadBuilder::MeshSettings RoadBuilder::settings() const {
    return {width, thickness, rowsPerPiece, heightOffset, uvTilingPerUnit};
}

RoadPieceMesh RoadBuilder::BuildPieceMesh(const SegmentedCurve& curve, float startDistance, float endDistance,
                                          const MeshSettings& settings, const engine::Transform* pieceSpace) {
    RoadPieceMesh mesh;
    if (curve.segmentCount() == 0) return mesh;
    // The setting counts steps, so 8 gives 9 rows. Values below 1 act as 1, which leaves two rows
    // and keeps the division by rows - 1 valid.
    int rows = std::max(1, settings.rowsPerPiece) + 1;
    float half = settings.width * 0.5f;
    std::vector<Vector3> topLeft, topRight, bottomLeft, bottomRight, up, down, left, right;
    std::vector<float> v;
    Vector3 startForward, endForward;
    for (int r = 0; r < rows; ++r) {
        // From 10 to 18 with 9 rows, row 3 lies at 13. The last piece of a closed curve reaches
        // length(), which sampling wraps to the start point, while d itself stays unwrapped so
        // uv.y keeps growing.
        float d = startDistance + (endDistance - startDistance) * float(r) / float(rows - 1);
        CurveSample sample = curve.SampleAtDistance(d);
        Vector3 side = sample.right();
        Vector3 centre = sample.position + sample.up * settings.heightOffset;
        topLeft.push_back(centre - side * half);
        topRight.push_back(centre + side * half);
        bottomLeft.push_back(topLeft.back() - sample.up * settings.thickness);
        bottomRight.push_back(topRight.back() - sample.up * settings.thickness);
        up.push_back(sample.up);
        down.push_back(-sample.up);
        left.push_back(-side);
        right.push_back(side);
        v.push_back(d * settings.uvTilingPerUnit);
        if (r == 0) startForward = sample.tangent;
        endForward = sample.tangent;
    }
    AddStrip(mesh, topLeft, topRight, up, v, 0.0f, 1.0f);
    if (settings.thickness > 0.0f) {
        // AddStrip wants b on the right as seen from the normal's side, so the underside swaps
        // left and right. The uA and uB values are swapped as well, which keeps uv.x at 0 on the
        // left edge.
        AddStrip(mesh, bottomRight, bottomLeft, down, v, 1.0f, 0.0f);
        AddStrip(mesh, bottomLeft, topLeft, left, v, 0.0f, 1.0f);
        AddStrip(mesh, topRight, bottomRight, right, v, 1.0f, 0.0f);
        int last = rows - 1;
        // Both ends are capped on each thick piece, including where it meets a neighbour. The
        // corner order is mirrored between the two caps because they face opposite ways.
        AddQuad(mesh, bottomLeft[0], topLeft[0], topRight[0], bottomRight[0], -startForward);
        AddQuad(mesh, bottomRight[last], topRight[last], topLeft[last], bottomLeft[last], endForward);
    }
    // Everything above is computed in world space and converted once at the end. Normals take the
    // direction transform, since they must not pick up the piece's position.
    if (pieceSpace) {
        for (Vector3& p : mesh.vertices) p = pieceSpace->InverseTransformPoint(p);
        for (Vector3& n : mesh.normals) n = pieceSpace->InverseTransformDirection(n);
    }
    return mesh;
}

void RoadBuilder::Awake() {
    if (!spline.IsAssigned()) spline = GetComponent<Spline>();
}

bool RoadBuilder::NeedsRebuild() const {
    Spline* source = spline.get();
    if (source != builtSpline_.get() || !SameSettings(settings(), builtSettings_)) return true;
    if (source && source->version() != builtVersion_) return true;
    for (const auto& piece : pieces_) {
        // Destruction is deferred, so a piece can still resolve while already doomed; both tests
        // are needed to notice a lost one.
        if (!piece || piece->gameObject().IsDestroyRequested()) return true;
    }
    return false;
}

void RoadBuilder::LateUpdate() {
    // Checking once per frame lets several spline edits in the same frame cost a single rebuild.
    if (autoRebuild && NeedsRebuild()) Rebuild();
}

RoadPiece& RoadBuilder::CreatePiece(engine::Transform& parent, int index) {
    engine::GameObject* object = nullptr;
    if (engine::GameObject* original = pieceTemplate.get()) {
        object = &engine::Object::Instantiate(*original, &parent, false);
    } else {
        object = &engine::GameObject::Create("Road Piece");
        object->transform().SetParent(&parent, false);
    }
    // Keep driving order among the parent's children when a lost piece is made again.
    if (index + 1 < int(pieces_.size())) {
        if (RoadPiece* next = pieces_[index + 1].get(); next && next->transform().parent() == &parent) {
            object->transform().SetSiblingIndex(next->transform().GetSiblingIndex());
        }
    }
    // A template may already carry a RoadPiece, which is then reused instead of adding a second
    // one.
    RoadPiece* piece = object->GetComponent<RoadPiece>();
    return piece ? *piece : object->AddComponent<RoadPiece>();
}

void RoadBuilder::Rebuild() {
    Spline* source = spline.get();
    engine::Transform& parent = segmentParent ? *segmentParent : transform();
    MeshSettings mesh = settings();
    const SegmentedCurve* curve = source ? &source->curve() : nullptr;
    int count = curve ? curve->segmentCount() : 0;
    // Pieces past the end go first, so a shorter road never leaves stale pieces behind.
    for (size_t i = size_t(count); i < pieces_.size(); ++i) DestroyPiece(pieces_[i]);
    // Slots added by growing hold empty references, which the loop below fills with new pieces.
    pieces_.resize(size_t(count));
    // The default may be empty as well, hence the test before the call below.
    const PieceHook& hook = onPieceMesh ? onPieceMesh : DefaultHook();
    for (int i = 0; i < count; ++i) {
        RoadPiece* piece = pieces_[i].get();
        bool created = false;
        if (!piece || piece->gameObject().IsDestroyRequested()) {
            piece = &CreatePiece(parent, i);
            pieces_[i] = piece;
            created = true;
        }
        float start = curve->ControlPointDistance(i);
        // A closed curve with 4 pieces has 4 control points, so piece 3 has no point 4 to ask for
        // and ends at length() instead of back at distance 0.
        float end = i + 1 < curve->controlPointCount() ? curve->ControlPointDistance(i + 1) : curve->length();
        // Vertices are made relative to where the piece stands now, so the piece must exist before
        // its mesh can be built.
        RoadPieceMesh built = BuildPieceMesh(*curve, start, end, mesh, &piece->transform());
        // Written before the comparison below, so index and distances stay current even when the
        // mesh is unchanged.
        piece->index_ = i;
        piece->startDistance_ = start;
        piece->endDistance_ = end;
        // A new object skips this shortcut because its filter and collider have not received the
        // mesh yet.
        if (!created && built == piece->mesh_) continue;
        piece->mesh_ = std::move(built);
        if (hook) hook(piece->gameObject(), piece->mesh_);
    }
    // Recorded after the pieces are done; NeedsRebuild compares against these three values.
    builtSpline_ = source;
    builtVersion_ = source ? source->version() : -1;
    builtSettings_ = mesh;
}

void RoadBuilder::Clear() {
    for (const auto& piece : pieces_) DestroyPiece(piece);
    pieces_.clear();
    // With pieces_ empty, NeedsRebuild finds no lost piece, so the mismatch with this version is
    // what starts the next build.
    builtVersion_ = -1;
}

std::vector<RoadPiece*> RoadBuilder::pieces() const {
    std::vector<RoadPiece*> live;
    for (const auto& piece : pieces_) {
        // Lost pieces are left out, so a position in the result can differ from the piece's
        // index().
        if (RoadPiece* p = piece.get(); p && !p->gameObject().IsDestroyRequested()) live.push_back(p);
    }
    return live;
}

// The registered fields are the references and build settings; onPieceMesh and the recorded build
// state are not among them.
ENGINE_REFLECT(RoadBuilder, "libs.spline.RoadBuilder") {
    type.Base<engine::Behaviour>();
    type.Field("spline", &RoadBuilder::spline);
    type.Field("segmentParent", &RoadBuilder::segmentParent);
    type.Field("pieceTemplate", &RoadBuilder::pieceTemplate);
    type.Field("width", &RoadBuilder::width);
    type.Field("thickness", &RoadBuilder::thickness);
    type.Field("rowsPerPiece", &RoadBuilder::rowsPerPiece);
    type.Field("heightOffset", &RoadBuilder::heightOffset);
    type.Field("uvTilingPerUnit", &RoadBuilder::uvTilingPerUnit);
    type.Field("autoRebuild", &RoadBuilder::autoRebuild);
    type.Method("Rebuild", &RoadBuilder::Rebuild);
    type.Method("Clear", &RoadBuilder::Clear);
}

}  // namespace libs::spline
