#pragma once
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "libs/spline/RoadPiece.h"
#include "libs/spline/RoadPieceMesh.h"
#include "libs/spline/Spline.h"

namespace libs::spline {

// Builds a road along a spline as one piece per spline piece ("libs.spline.RoadBuilder"): piece
// i covers control point i to i + 1, is a child of `segmentParent` (children in driving order)
// and carries a RoadPiece with its mesh. In LateUpdate, when the spline changed, pieces whose
// mesh changed get the new one, new pieces are made and pieces past the end are destroyed; a
// piece destroyed by someone else is made again.
//
// Meshes, renderers and mesh colliders belong to the render and 3D physics modules: a piece
// object comes from `pieceTemplate` (which can carry them, with a Segment-like component) or is
// empty, and every new or changed mesh is handed to the piece hook (`onPieceMesh`, else the
// default hook those modules install) to put into the piece's mesh filter and collider.
class RoadBuilder : public engine::Behaviour {
public:
    // Called with the piece object and its new mesh; the mesh reference is valid during the call.
    using PieceHook = std::function<void(engine::GameObject& piece, const RoadPieceMesh& mesh)>;

    struct MeshSettings {
        float width = 1.0f;            // world units across the road
        float thickness = 0.0f;        // world units below the surface; 0 makes a flat strip
        int rowsPerPiece = 8;          // cross-sections along a piece, after its first
        float heightOffset = 0.0f;     // lifts the surface along the spline's up (world units)
        float uvTilingPerUnit = 1.0f;  // uv.y per world unit along the road
    };

    // The road's centre line; when unset, the Spline on this object (looked up at Awake).
    engine::Ref<Spline> spline;
    // Parent of the pieces; when unset, this object.
    engine::Ref<engine::Transform> segmentParent;
    // Optional template cloned for each piece (kept by its asset or scene, not owned here).
    engine::Ref<engine::GameObject> pieceTemplate;
    float width = 1.0f;
    float thickness = 0.0f;
    int rowsPerPiece = 8;
    float heightOffset = 0.0f;
    float uvTilingPerUnit = 1.0f;
    // Off: pieces change only when Rebuild is called.
    bool autoRebuild = true;
    // Takes precedence over the default hook for this builder's pieces.
    PieceHook onPieceMesh;

    // Brings the pieces in line with the spline now.
    void Rebuild();
    // Destroys every piece this builder made (deferred, as Destroy is); with autoRebuild the next
    // LateUpdate builds the road again from whatever the spline holds then.
    void Clear();
    // The live pieces in driving order.
    std::vector<RoadPiece*> pieces() const;
    MeshSettings settings() const;

    // Installed once by the modules that own meshes and mesh colliders; not reset between runs,
    // as it is a registration like a type.
    static void SetDefaultPieceHook(PieceHook hook);

    // The mesh of the stretch [startDistance, endDistance] of `curve` (world space), with
    // vertices expressed in `pieceSpace` (nullptr: world space).
    static RoadPieceMesh BuildPieceMesh(const SegmentedCurve& curve, float startDistance, float endDistance,
                                        const MeshSettings& settings, const engine::Transform* pieceSpace);

    void Awake() override;
    void LateUpdate() override;

private:
    RoadPiece& CreatePiece(engine::Transform& parent, int index);
    bool NeedsRebuild() const;

    std::vector<engine::Ref<RoadPiece>> pieces_;
    engine::Ref<Spline> builtSpline_;
    int builtVersion_ = -1;
    MeshSettings builtSettings_;
};

}  // namespace libs::spline
