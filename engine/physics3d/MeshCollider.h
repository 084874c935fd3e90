#pragma once
#include <memory>
#include <vector>

#include "engine/physics3d/Collider.h"
#include "engine/physics3d/ColliderMeshData.h"

namespace engine {

// A collider shaped by a triangle mesh: as given (non-convex: exact triangles, hit from both
// sides, no volume) or as the convex hull of its vertices (`convex`). Setting the mesh or the
// convex flag re-reads the mesh; that may happen every frame. Re-reading or moving a static
// mesh collider updates its bounds and wakes the bodies resting on it. Only a convex mesh
// collider belongs on a dynamic Rigidbody.
class MeshCollider : public Collider {
public:
    // The mesh as last set; empty until one is set.
    const ColliderMeshData& sharedMesh() const { return *mesh_; }
    // Copies the mesh. A malformed mesh (see ColliderMeshData::Validate) logs an error and the
    // collider then has no shape: it collides with nothing and no query hits it.
    void SetSharedMesh(const ColliderMeshData& mesh);
    // Shares the caller's mesh instead of copying it; it must not change afterwards.
    void SetSharedMesh(std::shared_ptr<const ColliderMeshData> mesh);
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles, std::vector<Vector2> uvs = {});
    // A copy of the mesh, for scene data and cloning ("meshData").
    ColliderMeshData meshData() const { return *mesh_; }
    bool convex() const { return convex_; }
    void SetConvex(bool value);

    // Weights and UV0 at a world point on triangle `triangleIndex` (index / 3 in the mesh), for
    // the collider's current placement. False when the index is out of range.
    bool SurfaceCoordinates(int triangleIndex, Vector3 worldPoint, Vector3& barycentric, Vector2& uv) const;

protected:
    std::unique_ptr<physics3d::ColliderShape> BuildShape(Vector3 scale) const override;

private:
    // Shared so that Instantiate and copies between colliders do not duplicate large meshes.
    std::shared_ptr<const ColliderMeshData> mesh_ = std::make_shared<ColliderMeshData>();
    bool convex_ = false;
    bool meshValid_ = true;
};

}  // namespace engine
