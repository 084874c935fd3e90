// Connects spline lines to line renderers and road pieces to meshes and mesh colliders.
#include "engine/core/GameObject.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "libs/spline/RoadBuilder.h"
#include "libs/spline/SplineLine.h"

namespace libs::spline {
namespace {
// Initialising this constant runs the lambda, which installs both defaults as a side effect; its
// value carries no information.
const bool installed = [] {
    SplineLine::SetDefaultSinkFactory([](SplineLine& line) -> SplineLine::Sink {
        engine::Ref<engine::LineRenderer> renderer(line.GetComponent<engine::LineRenderer>());
        if (!renderer) return nullptr;
        return [renderer](const std::vector<engine::Vector3>& points) {
            // The sink outlives this lookup, so the reference is tested again on each call in case
            // the renderer has gone by then.
            if (renderer) renderer->SetPositions(points);
        };
    });
    RoadBuilder::SetDefaultPieceHook([](engine::GameObject& piece, const RoadPieceMesh& data) {
        // The filter and the collider are looked up separately, so a piece may carry either, both
        // or neither.
        if (auto* filter = piece.GetComponent<engine::MeshFilter>()) {
            engine::Mesh& mesh = filter->mesh();
            mesh.SetVertices(data.vertices);
            mesh.SetNormals(data.normals);
            mesh.SetUV(data.uvs);
            mesh.SetTriangles(data.triangles);
            // Comes last because the bounds depend on the vertices set above.
            mesh.RecalculateBounds();
        }
        if (auto* collider = piece.GetComponent<engine::MeshCollider>()) {
            collider->SetMesh(data.vertices, data.triangles, data.uvs);
        }
    });
    return true;
}();
}  // namespace
}  // namespace libs::spline
