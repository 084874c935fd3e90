/*
 * Turns triangle data into a Bullet shape, either a convex hull or an exact triangle mesh. Every
 * way of setting the mesh ends in the shared-pointer setter, which validates it, stores it and
 * marks the shape dirty; BuildShape later reads the stored mesh at the given scale.
 * SurfaceCoordinates works from the same mesh to turn a hit triangle and point into weights and
 * texture coordinates.
 */
#include "engine/physics3d/MeshCollider.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/PhysicsWorld.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void MeshCollider::SetSharedMesh(const ColliderMeshData& mesh) {
    SetSharedMesh(std::make_shared<const ColliderMeshData>(mesh));
}

void MeshCollider::SetSharedMesh(std::shared_ptr<const ColliderMeshData> mesh) {
    // Null becomes an empty mesh, so mesh_ can be dereferenced everywhere without a check. An
    // empty mesh is valid, so clearing logs no error.
    if (!mesh) mesh = std::make_shared<const ColliderMeshData>();
    std::string problem = mesh->Validate();
    meshValid_ = problem.empty();
    if (!meshValid_) {
        std::string where = awoken() ? gameObject().HierarchyPath() : name;
        Log::Error("MeshCollider on " + where + ": " + problem +
                   "; the collider has no shape until a valid mesh is set");
    }
    // A malformed mesh is stored too and sharedMesh() returns it; meshValid_ alone keeps it out of
    // BuildShape.
    mesh_ = std::move(mesh);
    MarkShapeDirty();
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles,
                           std::vector<Vector2> uvs) {
    auto mesh = std::make_shared<ColliderMeshData>();
    mesh->vertices = std::move(vertices);
    mesh->triangles = std::move(triangles);
    mesh->uv = std::move(uvs);
    SetSharedMesh(std::shared_ptr<const ColliderMeshData>(std::move(mesh)));
}

void MeshCollider::SetConvex(bool value) {
    convex_ = value;
    MarkShapeDirty();
}

std::unique_ptr<physics3d::ColliderShape> MeshCollider::BuildShape(Vector3 scale) const {
    const ColliderMeshData& mesh = *mesh_;
    // A hull needs only vertices, so a mesh without triangles has a shape when convex and none
    // otherwise.
    if (!meshValid_ || mesh.vertices.empty() || (!convex_ && mesh.triangles.empty())) return nullptr;
    auto shape = std::make_unique<physics3d::ColliderShape>();
    if (convex_) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vector3& v : mesh.vertices)
            hull->addPoint(btVector3(v.x * scale.x, v.y * scale.y, v.z * scale.z), false);
        // The points were added with recalculation off, so the box is computed once here rather
        // than once per vertex.
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        // The hull's margin pads it outward; keep it within the contact offset.
        hull->setMargin(physics3d::PhysicsWorld::CONTACT_OFFSET);
        // Both the optimized points and the new margin affect the cached box, so it is computed
        // again after them.
        hull->recalcLocalAabb();
        shape->boundsInset = hull->getMargin();
        shape->shape = std::move(hull);
        return shape;
    }
    shape->vertices.reserve(mesh.vertices.size() * 3);
    for (const Vector3& v : mesh.vertices) {
        // Scale is baked into the vertices: (1, 2, 3) at scale (2, 1, -1) is stored as 2, 2, -3.
        shape->vertices.push_back(v.x * scale.x);
        shape->vertices.push_back(v.y * scale.y);
        shape->vertices.push_back(v.z * scale.z);
    }
    shape->indices = mesh.triangles;
    // Bullet keeps these pointers and copies nothing, so both arrays live in the shape and must
    // not be resized afterwards.
    shape->meshInterface = std::make_unique<btTriangleIndexVertexArray>(
        mesh.triangleCount(), shape->indices.data(), int(3 * sizeof(int)), int(mesh.vertices.size()),
        shape->vertices.data(), int(3 * sizeof(float)));
    // The constructor builds the triangle tree at once, so the vertices and indices must already
    // be filled in.
    shape->shape = std::make_unique<btBvhTriangleMeshShape>(shape->meshInterface.get(), true, true);
    shape->concave = true;
    return shape;
}

bool MeshCollider::SurfaceCoordinates(int triangleIndex, Vector3 worldPoint, Vector3& barycentric,
                                      Vector2& uv) const {
    const ColliderMeshData& mesh = *mesh_;
    // On false, neither output is written.
    if (triangleIndex < 0 || triangleIndex >= mesh.triangleCount()) return false;
    const Transform& t = transform();
    Vector3 scale = t.lossyScale();
    Quaternion rotation = t.rotation();
    Vector3 origin = t.position();
    int i0 = mesh.triangles[triangleIndex * 3], i1 = mesh.triangles[triangleIndex * 3 + 1],
        i2 = mesh.triangles[triangleIndex * 3 + 2];
    auto place = [&](int i) { return origin + rotation * Vector3::Scale(mesh.vertices[i], scale); };
    // Weights are kept by any affine map, so the placed triangle gives the mesh's own weights.
    Vector3 a = place(i0), b = place(i1), c = place(i2);
    Vector3 e0 = b - a, e1 = c - a, p = worldPoint - a;
    float d00 = Vector3::Dot(e0, e0), d01 = Vector3::Dot(e0, e1), d11 = Vector3::Dot(e1, e1);
    float d20 = Vector3::Dot(p, e0), d21 = Vector3::Dot(p, e1);
    float denominator = d00 * d11 - d01 * d01;
    // The denominator is the squared length of the edges' cross product, near zero for a collapsed
    // triangle. All weight then goes to the first vertex instead of dividing by it.
    if (std::abs(denominator) < 1e-20f) {
        barycentric = Vector3(1, 0, 0);
    } else {
        // For a = (0,0,0), b = (2,0,0), c = (0,2,0) and the point (0.5,1,0), the denominator is
        // 16, v = 4/16 = 0.25 and w = 8/16 = 0.5, which leaves 0.25 for a. An offset along the
        // triangle's normal does not change the weights.
        float v = (d11 * d20 - d01 * d21) / denominator;
        float w = (d00 * d21 - d01 * d20) / denominator;
        barycentric = Vector3(1.0f - v - w, v, w);
    }
    uv = Vector2::zero;
    if (mesh.hasUv()) {
        uv = mesh.uv[i0] * barycentric.x + mesh.uv[i1] * barycentric.y + mesh.uv[i2] * barycentric.z;
    }
    return true;
}

ENGINE_REFLECT(MeshCollider, "engine.MeshCollider") {
    type.Base<Collider>();
    type.Property("convex", &MeshCollider::convex, &MeshCollider::SetConvex);
    // The cast picks the copying overload, so reflected data goes through the same validation.
    type.Property("meshData", &MeshCollider::meshData,
                  static_cast<void (MeshCollider::*)(const ColliderMeshData&)>(&MeshCollider::SetSharedMesh));
}

}  // namespace engine
