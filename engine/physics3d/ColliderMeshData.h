#pragma once
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// The geometry a MeshCollider reads: the minimal part of a render mesh that physics needs, so
// the render module can hand its meshes over without physics depending on it. Vertices are in
// the collider's local space (world units before the transform's scale).
struct ColliderMeshData {
    std::vector<Vector3> vertices;
    // Three vertex indices per triangle; a triangle's index in RaycastHit is its position here / 3.
    std::vector<int> triangles;
    // Optional texture coordinates (UV0), one per vertex when present; RaycastHit::textureCoord
    // interpolates them. Any other count is treated as absent.
    std::vector<Vector2> uv;

    int triangleCount() const { return int(triangles.size() / 3); }
    bool hasUv() const { return !uv.empty() && uv.size() == vertices.size(); }
    // "" when usable, else what is wrong (index count not a multiple of 3, an index out of
    // range, a vertex that is not finite).
    std::string Validate() const;
};

}  // namespace engine
