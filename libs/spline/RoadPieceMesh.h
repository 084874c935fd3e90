#pragma once
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace libs::spline {

// The mesh of one road piece as plain arrays, for the render module's meshes and the 3D physics
// module's mesh colliders. Vertices and normals are in the piece object's local space; each
// triangle is three indexes into them, front faces wound clockwise seen from the front (the
// engine's convention: the face normal is Cross(b - a, c - a)). uv.x runs 0 to 1 from the left
// edge to the right edge, uv.y grows with the distance along the road (continuous across pieces).
struct RoadPieceMesh {
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector3> normals;
    std::vector<engine::Vector2> uvs;
    std::vector<int> triangles;

    bool empty() const { return triangles.empty(); }
    friend bool operator==(const RoadPieceMesh& a, const RoadPieceMesh& b);
};

}  // namespace libs::spline
