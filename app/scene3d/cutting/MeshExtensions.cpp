#include "app/scene3d/cutting/MeshExtensions.h"

#include "app/scene3d/cutting/MathExtensions.h"
#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"

namespace CuttingGame::Extensions {

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using Objects::MeshMaker;

std::shared_ptr<MeshMaker> MeshExtensions::ToMeshMaker(const engine::Mesh& mesh) {
    auto maker = std::make_shared<MeshMaker>();
    maker->Vertices = mesh.vertices();
    maker->Uvs = mesh.uv();
    maker->Normals = mesh.normals();
    maker->Tangents = mesh.tangents();
    maker->Submeshes.reserve(size_t(mesh.subMeshCount()));
    for (int s = 0; s < mesh.subMeshCount(); ++s) maker->Submeshes.push_back(mesh.GetTriangles(s));
    return maker;
}

bool MeshExtensions::TriangleNormalCheck(Vector3 v1, Vector3 v2, Vector3 v3, Vector3 normal) {
    return Vector3::Dot(Vector3::Cross(v2 - v1, v3 - v1), normal) > 0.0f;
}

void MeshExtensions::GetTangentsForTriangle(Vector3 vertice_1, Vector3 vertice_2, Vector3 vertice_3,
                                            Vector2 uv_1, Vector2 uv_2, Vector2 uv_3, Vector3 normal_1,
                                            Vector3 normal_2, Vector3 normal_3, Vector4& tangent_1,
                                            Vector4& tangent_2, Vector4& tangent_3) {
    Vector3 e1 = vertice_2 - vertice_1;
    Vector3 e2 = vertice_3 - vertice_1;
    Vector2 d1 = uv_2 - uv_1;
    Vector2 d2 = uv_3 - uv_1;
    float determinant = d1.x * d2.y - d2.x * d1.y;
    Vector3 sdir = Vector3::zero;
    Vector3 tdir = Vector3::zero;
    // Zero-area cap triangles have no UV direction: leave sdir and tdir at zero.
    if (determinant != 0.0f) {
        float r = 1.0f / determinant;
        sdir = (e1 * d2.y - e2 * d1.y) * r;
        tdir = (e2 * d1.x - e1 * d2.x) * r;
    }
    auto corner = [&](Vector3 normal) {
        Vector3 n = normal.normalized();
        Vector3 t = (sdir - n * Vector3::Dot(n, sdir)).normalized();
        float w = Vector3::Dot(Vector3::Cross(n, t), tdir) < 0.0f ? -1.0f : 1.0f;
        return Vector4(t.x, t.y, t.z, w);
    };
    tangent_1 = corner(normal_1);
    tangent_2 = corner(normal_2);
    tangent_3 = corner(normal_3);
}

namespace {

// The cut point on edge from -> to: every attribute interpolated by where the plane crosses it.
int AddCutPoint(MeshMaker& mesh, int from, int to, const engine::Plane& blade) {
    Vector3 origin = mesh.VertexAt(from);
    Vector3 edge = mesh.VertexAt(to) - origin;
    float distance = 0.0f;
    blade.Raycast(engine::Ray(origin, edge.normalized()), distance);
    float t = engine::Mathf::Clamp01(distance / edge.magnitude());
    return mesh.AddValues(Vector3::LerpUnclamped(origin, mesh.VertexAt(to), t),
                          Vector2::LerpUnclamped(mesh.UvAt(from), mesh.UvAt(to), t),
                          Vector3::LerpUnclamped(mesh.NormalAt(from), mesh.NormalAt(to), t),
                          Vector4::LerpUnclamped(mesh.TangentAt(from), mesh.TangentAt(to), t));
}

std::vector<std::vector<Vector3>> ChainPolygons(std::vector<Vector3> points,
                                                const engine::CancellationToken& cancellationToken) {
    std::vector<std::vector<Vector3>> polygons;
    size_t at = 0;  // points before `at` are used; segments are the pairs after it
    auto remaining = [&] { return points.size() - at; };
    while (remaining() >= 2) {
        cancellationToken.ThrowIfCancellationRequested();
        std::vector<Vector3> polygon;
        polygon.reserve(remaining());
        polygon.push_back(points[at]);
        polygon.push_back(points[at + 1]);
        at += 2;
        bool closed = false;
        auto closeWhenMet = [&] {
            if (!closed && polygon.size() >= 1 && polygon.front() == polygon.back()) {
                polygon.erase(polygon.begin());
                closed = true;
            }
        };
        closeWhenMet();
        while (!closed) {
            cancellationToken.ThrowIfCancellationRequested();
            if (remaining() == 0) break;
            bool matched = false;
            for (size_t i = at; i + 1 < points.size(); i += 2) {
                cancellationToken.ThrowIfCancellationRequested();
                Vector3 p = points[i];
                Vector3 q = points[i + 1];
                Vector3 first = polygon.front();
                Vector3 last = polygon.back();
                if (p == last)
                    polygon.push_back(q);
                else if (q == last)
                    polygon.push_back(p);
                else if (p == first)
                    polygon.insert(polygon.begin(), q);
                else if (q == first)
                    polygon.insert(polygon.begin(), p);
                else
                    continue;
                // Move the matched segment out of the remaining range, keeping the rest in order.
                points.erase(points.begin() + std::ptrdiff_t(i), points.begin() + std::ptrdiff_t(i + 2));
                matched = true;
                break;
            }
            closeWhenMet();
            if (!matched) break;
        }
        closeWhenMet();
        if (polygon.size() >= 3) polygons.push_back(std::move(polygon));
    }
    return polygons;
}

}  // namespace

MeshMakerPair MeshExtensions::CutNow(MeshMaker& source, engine::Plane blade, int capSubMeshIndex,
                                     const engine::CancellationToken& cancellationToken) {
    cancellationToken.ThrowIfCancellationRequested();
    Vector3 n = blade.normal;
    std::vector<std::vector<int>> leftSubmeshes;
    std::vector<std::vector<int>> rightSubmeshes;
    leftSubmeshes.reserve(source.Submeshes.size());
    rightSubmeshes.reserve(source.Submeshes.size());
    int newPoints = 0;
    for (size_t s = 0; s < source.Submeshes.size(); ++s) {
        cancellationToken.ThrowIfCancellationRequested();
        // Copied: appending cut points never touches the index lists, but the lists are ours to read.
        const std::vector<int> triangles = source.Submeshes[s];
        auto& left = leftSubmeshes.emplace_back();
        auto& right = rightSubmeshes.emplace_back();
        left.reserve(triangles.size());
        right.reserve(triangles.size());
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            cancellationToken.ThrowIfCancellationRequested();
            int i0 = triangles[i], i1 = triangles[i + 1], i2 = triangles[i + 2];
            bool s0 = blade.GetSide(source.VertexAt(i0));
            bool s1 = blade.GetSide(source.VertexAt(i1));
            bool s2 = blade.GetSide(source.VertexAt(i2));
            if (s0 && s1 && s2) {
                right.insert(right.end(), {i0, i1, i2});
                continue;
            }
            if (!s0 && !s1 && !s2) {
                left.insert(left.end(), {i0, i1, i2});
                continue;
            }
            int lone, a, b;
            if (s1 == s2)
                lone = i0, a = i1, b = i2;
            else if (s0 == s1)
                lone = i2, a = i0, b = i1;
            else
                lone = i1, a = i2, b = i0;
            int x1 = AddCutPoint(source, lone, a, blade);
            int x2 = AddCutPoint(source, lone, b, blade);
            newPoints += 2;
            bool lonePositive = blade.GetSide(source.VertexAt(lone));
            auto& loneSide = lonePositive ? right : left;
            auto& otherSide = lonePositive ? left : right;
            loneSide.insert(loneSide.end(), {lone, x1, x2});
            otherSide.insert(otherSide.end(), {x1, a, b, b, x2, x1});
        }
    }

    std::vector<Vector3> cutPoints(source.Vertices.end() - newPoints, source.Vertices.end());
    auto polygons = ChainPolygons(std::move(cutPoints), cancellationToken);

    auto capMesh = std::make_shared<MeshMaker>();
    for (const auto& polygon : polygons) {
        cancellationToken.ThrowIfCancellationRequested();
        Vector3 centre = Vector3::zero;
        for (Vector3 point : polygon) centre += point;
        centre /= float(polygon.size());
        Vector3 u = (polygon[0] - centre).normalized();
        Vector3 v = Vector3::Cross(u, n);
        std::vector<Vector2> polygon2D;
        polygon2D.reserve(polygon.size());
        for (Vector3 point : polygon) {
            cancellationToken.ThrowIfCancellationRequested();
            Vector3 offset = point - centre;
            polygon2D.emplace_back(Vector3::Dot(v, offset) + 0.5f, Vector3::Dot(u, offset) + 0.5f);
        }
        std::vector<int> triangles =
            MathExtensions::Geometry::TriangulateNonConvexPolygonAsync(polygon2D, cancellationToken).Result();
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            size_t a = size_t(triangles[i]), b = size_t(triangles[i + 1]), c = size_t(triangles[i + 2]);
            if (!TriangleNormalCheck(polygon[a], polygon[b], polygon[c], n)) std::swap(a, c);
            Vector4 ta, tb, tc;
            GetTangentsForTriangle(polygon[a], polygon[b], polygon[c], polygon2D[a], polygon2D[b],
                                   polygon2D[c], n, n, n, ta, tb, tc);
            int ia = capMesh->AddValues(polygon[a], polygon2D[a], n, ta);
            int ib = capMesh->AddValues(polygon[b], polygon2D[b], n, tb);
            int ic = capMesh->AddValues(polygon[c], polygon2D[c], n, tc);
            capMesh->AddTriangle(ia, ib, ic, capSubMeshIndex);
        }
    }

    auto leftSide = source.ExtractSubmeshes(std::move(leftSubmeshes), cancellationToken);
    auto rightSide = source.ExtractSubmeshes(std::move(rightSubmeshes), cancellationToken);
    leftSide->AddAsync(capMesh, cancellationToken).Result();
    capMesh->FlipTrianglesAsync(cancellationToken).Result();
    rightSide->AddAsync(capMesh, cancellationToken).Result();
    return {leftSide, rightSide};
}

engine::WorkerTask<MeshMakerPair> MeshExtensions::CutTaskAsync(std::shared_ptr<MeshMaker> sourceMesh,
                                                               engine::Plane blade, int capSubMeshIndex,
                                                               engine::CancellationToken cancellationToken) {
    return engine::TaskPool::Run(
        [sourceMesh, blade, capSubMeshIndex, cancellationToken] {
            return CutNow(*sourceMesh, blade, capSubMeshIndex, cancellationToken);
        },
        cancellationToken);
}

namespace {
MeshPair BuildMeshes(const MeshMakerPair& pieces) {
    auto left = pieces.first->GetMesh();
    auto right = pieces.second->GetMesh();
    left->name = "Split Mesh Left";
    right->name = "Split Mesh Right";
    return {left, right};
}
}  // namespace

MeshPair MeshExtensions::Cut(const engine::Mesh& mesh, engine::Plane blade, int capSubMeshIndex,
                             engine::CancellationToken cancellationToken) {
    auto source = ToMeshMaker(mesh);
    auto task = CutTaskAsync(source, blade, capSubMeshIndex, cancellationToken);
    return BuildMeshes(task.Result());
}

engine::Routine MeshExtensions::CutAndNotify(std::shared_ptr<const engine::Mesh> mesh, engine::Plane blade,
                                             CutCallback callback, int capSubMeshIndex,
                                             engine::CancellationToken cancellationToken) {
    if (!mesh) co_return;
    auto task = CutTaskAsync(ToMeshMaker(*mesh), blade, capSubMeshIndex, cancellationToken);
    std::function<void(const MeshMakerPair&)> done = [callback](const MeshMakerPair& pieces) {
        auto meshes = BuildMeshes(pieces);
        if (callback) callback(meshes.first, meshes.second);
    };
    engine::Routine wait = EngineExtensions::WaitForTask(task, done);
    co_await std::move(wait);
}

}  // namespace CuttingGame::Extensions
