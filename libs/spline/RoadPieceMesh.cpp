/*
 * Compares two road meshes element by element, which lets RoadBuilder skip the hook for a piece
 * that did not change.
 */
#include "libs/spline/RoadPieceMesh.h"

namespace libs::spline {

namespace {
// Exact: a piece is sent again only when its geometry really changed.
bool Same(const engine::Vector2& a, const engine::Vector2& b) {
    return a.x == b.x && a.y == b.y;
}
bool Same(const engine::Vector3& a, const engine::Vector3& b) {
    // NaN differs from itself, so a mesh containing one counts as changed.
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

template <class T>
bool SameAll(const std::vector<T>& a, const std::vector<T>& b) {
    // Must come first, because the loop indexes b by the size of a.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!Same(a[i], b[i])) return false;
    }
    return true;
}
}  // namespace

bool operator==(const RoadPieceMesh& a, const RoadPieceMesh& b) {
    return a.triangles == b.triangles && SameAll(a.vertices, b.vertices) && SameAll(a.normals, b.normals) &&
           SameAll(a.uvs, b.uvs);
}

}  // namespace libs::spline
