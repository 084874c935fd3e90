/*
 * Checks that mesh data can be indexed without leaving its vertex array, and registers its fields
 * for reflection.
 */
#include "engine/physics3d/ColliderMeshData.h"

#include <cmath>

#include "engine/reflect/Codec.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

std::string ColliderMeshData::Validate() const {
    // An empty mesh passes every check, so code that needs geometry must test for emptiness
    // itself.
    if (triangles.size() % 3 != 0) {
        return "triangle index count " + std::to_string(triangles.size()) + " is not a multiple of 3";
    }
    for (size_t i = 0; i < triangles.size(); ++i) {
        // With 4 vertices the accepted indices are 0 to 3; a 4 or a -1 is reported with its
        // position in the list.
        if (triangles[i] < 0 || triangles[i] >= int(vertices.size())) {
            return "triangle index " + std::to_string(triangles[i]) + " at " + std::to_string(i) +
                   " is outside the " + std::to_string(vertices.size()) + " vertices";
        }
    }
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vector3& v = vertices[i];
        // One NaN or infinite coordinate rejects the whole mesh.
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            return "vertex " + std::to_string(i) + " is not finite";
        }
    }
    return "";
}

// Inline meshes in data: {"vertices": [[x, y, z], ...], "triangles": [0, 1, 2, ...], "uv": [[u, v], ...]}.
ENGINE_REFLECT(ColliderMeshData, "engine.ColliderMeshData") {
    type.Field("vertices", &ColliderMeshData::vertices);
    type.Field("triangles", &ColliderMeshData::triangles);
    type.Field("uv", &ColliderMeshData::uv);
}

}  // namespace engine
