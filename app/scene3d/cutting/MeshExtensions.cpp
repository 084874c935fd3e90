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

// The same check as ThrowIfCancellationRequested, without a call for a token that can never fire.
inline void Check(const engine::CancellationToken& token) {
    if (token.CanBeCanceled()) token.ThrowIfCancellationRequested();
}

// A side's extraction gets a worker of its own only when it is big enough to pay for the hand-off
// while the cut's worker extracts the other side; below that the cut's worker does both.
constexpr size_t OWN_TASK_INDICES = size_t(1) << 17;

// The cut point on edge from -> to: every attribute interpolated by where the plane crosses it.
void AddCutPoint(const MeshMaker& mesh, MeshMaker& points, int from, int to, const engine::Plane& blade) {
    Vector3 origin = mesh.VertexAt(from);
    Vector3 edge = mesh.VertexAt(to) - origin;
    float distance = 0.0f;
    blade.Raycast(engine::Ray(origin, edge.normalized()), distance);
    float t = engine::Mathf::Clamp01(distance / edge.magnitude());
    points.AddValues(Vector3::LerpUnclamped(origin, mesh.VertexAt(to), t),
                     Vector2::LerpUnclamped(mesh.UvAt(from), mesh.UvAt(to), t),
                     Vector3::LerpUnclamped(mesh.NormalAt(from), mesh.NormalAt(to), t),
                     Vector4::LerpUnclamped(mesh.TangentAt(from), mesh.TangentAt(to), t));
}

// Consecutive pairs of `points` are the cut segments. Each chain takes the first remaining segment,
// then grows by the first remaining segment (in list order) that meets one of its ends.
std::vector<std::vector<Vector3>> ChainPolygons(const std::vector<Vector3>& points,
                                                const engine::CancellationToken& cancellationToken) {
    std::vector<std::vector<Vector3>> polygons;
    const int segments = int(points.size() / 2);
    // The remaining segments as a list in their original order: taking one out keeps the rest's order.
    std::vector<int> nextOf(size_t(segments) + 1);
    for (int i = 0; i < segments; ++i) nextOf[size_t(i)] = i + 1;
    const int END = segments;
    int head = 0;
    int remaining = segments;
    std::vector<Vector3> front;  // the points before the first segment, nearest first
    std::vector<Vector3> back;   // the first segment and what grew after it
    while (remaining > 0) {
        Check(cancellationToken);
        front.clear();
        back.clear();
        back.push_back(points[size_t(2 * head)]);
        back.push_back(points[size_t(2 * head + 1)]);
        head = nextOf[size_t(head)];
        --remaining;
        bool closed = false;
        auto first = [&]() -> Vector3 { return front.empty() ? back.front() : front.back(); };
        auto closeWhenMet = [&] {
            if (closed || first() != back.back()) return;
            if (front.empty())
                back.erase(back.begin());
            else
                front.pop_back();
            closed = true;
        };
        closeWhenMet();
        while (!closed) {
            Check(cancellationToken);
            if (remaining == 0) break;
            bool matched = false;
            Vector3 start = first();
            Vector3 last = back.back();
            for (int i = head, before = -1; i != END; before = i, i = nextOf[size_t(i)]) {
                Check(cancellationToken);
                Vector3 p = points[size_t(2 * i)];
                Vector3 q = points[size_t(2 * i + 1)];
                if (p == last)
                    back.push_back(q);
                else if (q == last)
                    back.push_back(p);
                else if (p == start)
                    front.push_back(q);
                else if (q == start)
                    front.push_back(p);
                else
                    continue;
                (before < 0 ? head : nextOf[size_t(before)]) = nextOf[size_t(i)];
                --remaining;
                matched = true;
                break;
            }
            closeWhenMet();
            if (!matched) break;
        }
        closeWhenMet();
        if (front.size() + back.size() >= 3) {
            std::vector<Vector3> polygon;
            polygon.reserve(front.size() + back.size());
            polygon.insert(polygon.end(), front.rbegin(), front.rend());
            polygon.insert(polygon.end(), back.begin(), back.end());
            polygons.push_back(std::move(polygon));
        }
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
    // Cut points gather here and join the source after the pass, so the pass reads the source's
    // lists while they stay where they are; their indices follow the source's vertices.
    MeshMaker cutPoints;
    const int firstCutPoint = int(source.Vertices.size());
    const Vector3* positions = source.Vertices.data();
    const size_t positionCount = source.Vertices.size();
    auto side = [&](int index) {
        if (size_t(index) >= positionCount) source.VertexAt(index);  // throws
        return blade.GetSide(positions[size_t(index)]);
    };
    for (size_t s = 0; s < source.Submeshes.size(); ++s) {
        Check(cancellationToken);
        // Cut points go to `cutPoints`, so the index lists stay untouched while they are read.
        const std::vector<int>& triangles = source.Submeshes[s];
        auto& left = leftSubmeshes.emplace_back();
        auto& right = rightSubmeshes.emplace_back();
        left.reserve(triangles.size());
        right.reserve(triangles.size());
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            Check(cancellationToken);
            int i0 = triangles[i], i1 = triangles[i + 1], i2 = triangles[i + 2];
            bool s0 = side(i0);
            bool s1 = side(i1);
            bool s2 = side(i2);
            if (s0 && s1 && s2) {
                right.insert(right.end(), {i0, i1, i2});
                continue;
            }
            if (!s0 && !s1 && !s2) {
                left.insert(left.end(), {i0, i1, i2});
                continue;
            }
            int lone, a, b;
            bool lonePositive;
            if (s1 == s2)
                lone = i0, a = i1, b = i2, lonePositive = s0;
            else if (s0 == s1)
                lone = i2, a = i0, b = i1, lonePositive = s2;
            else
                lone = i1, a = i2, b = i0, lonePositive = s1;
            int x1 = firstCutPoint + int(cutPoints.Vertices.size());
            AddCutPoint(source, cutPoints, lone, a, blade);
            int x2 = x1 + 1;
            AddCutPoint(source, cutPoints, lone, b, blade);
            auto& loneSide = lonePositive ? right : left;
            auto& otherSide = lonePositive ? left : right;
            loneSide.insert(loneSide.end(), {lone, x1, x2});
            otherSide.insert(otherSide.end(), {x1, a, b, b, x2, x1});
        }
    }
    source.Add(cutPoints, cancellationToken);

    auto polygons = ChainPolygons(cutPoints.Vertices, cancellationToken);

    auto capMesh = std::make_shared<MeshMaker>();
    size_t capCorners = 0;
    for (const auto& polygon : polygons) capCorners += 3 * (polygon.size() - 2);
    capMesh->Vertices.reserve(capCorners);
    capMesh->Uvs.reserve(capCorners);
    capMesh->Normals.reserve(capCorners);
    capMesh->Tangents.reserve(capCorners);
    std::vector<Vector2> polygon2D;
    for (const auto& polygon : polygons) {
        Check(cancellationToken);
        Vector3 centre = Vector3::zero;
        for (Vector3 point : polygon) centre += point;
        centre /= float(polygon.size());
        Vector3 u = (polygon[0] - centre).normalized();
        Vector3 v = Vector3::Cross(u, n);
        polygon2D.clear();
        polygon2D.reserve(polygon.size());
        for (Vector3 point : polygon) {
            Check(cancellationToken);
            Vector3 offset = point - centre;
            polygon2D.emplace_back(Vector3::Dot(v, offset) + 0.5f, Vector3::Dot(u, offset) + 0.5f);
        }
        // The triangulation's own task would only be waited for here: it runs on this worker.
        cancellationToken.ThrowIfCancellationRequested();
        std::vector<int> triangles =
            MathExtensions::Geometry::TriangulateNonConvexPolygon(polygon2D, cancellationToken);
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

    // Each side is extracted with room for the cap. A big right side goes to a worker of its own
    // while this one takes the left; it reads `source` and `rightSubmeshes`, so it is waited for
    // before they can go.
    const size_t spare = capMesh->Vertices.size();
    size_t indices = 0;
    for (const auto& list : rightSubmeshes) indices += list.size();
    cancellationToken.ThrowIfCancellationRequested();
    std::shared_ptr<MeshMaker> leftSide, rightSide;
    if (indices >= OWN_TASK_INDICES) {
        auto rightTask = engine::TaskPool::Run(
            [&source, &rightSubmeshes, cancellationToken, spare] {
                return source.ExtractSubmeshesNow(rightSubmeshes, cancellationToken, spare);
            },
            cancellationToken);
        try {
            leftSide = source.ExtractSubmeshesNow(leftSubmeshes, cancellationToken, spare);
        } catch (...) {
            rightTask.Wait();
            throw;
        }
        rightSide = rightTask.Result();
    } else {
        leftSide = source.ExtractSubmeshesNow(leftSubmeshes, cancellationToken, spare);
        cancellationToken.ThrowIfCancellationRequested();
        rightSide = source.ExtractSubmeshesNow(rightSubmeshes, cancellationToken, spare);
    }
    // The merges and the flip are small and strictly one after another: this worker does them,
    // checking the token where each would have been awaited.
    cancellationToken.ThrowIfCancellationRequested();
    leftSide->Add(*capMesh, cancellationToken);
    cancellationToken.ThrowIfCancellationRequested();
    capMesh->FlipTriangles(cancellationToken);
    cancellationToken.ThrowIfCancellationRequested();
    rightSide->Add(*capMesh, cancellationToken);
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
