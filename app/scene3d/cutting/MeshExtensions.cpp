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

// Writes a piece's vertices into lists already sized for the most it can get, without a
// capacity check per attribute; Finish trims the lists to what was written.
class PieceWriter {
public:
    PieceWriter(MeshMaker& mesh, size_t most) : mesh_(mesh) {
        mesh.Vertices.resize(most);
        mesh.Uvs.resize(most);
        mesh.Normals.resize(most);
        mesh.Tangents.resize(most);
        vertices_ = mesh.Vertices.data();
        uvs_ = mesh.Uvs.data();
        normals_ = mesh.Normals.data();
        tangents_ = mesh.Tangents.data();
    }

    int Append(Vector3 vertex, Vector2 uv, Vector3 normal, Vector4 tangent) {
        vertices_[count_] = vertex;
        uvs_[count_] = uv;
        normals_[count_] = normal;
        tangents_[count_] = tangent;
        return int(count_++);
    }

    void Finish() {
        mesh_.Vertices.resize(count_);
        mesh_.Uvs.resize(count_);
        mesh_.Normals.resize(count_);
        mesh_.Tangents.resize(count_);
    }

private:
    MeshMaker& mesh_;
    Vector3* vertices_;
    Vector2* uvs_;
    Vector3* normals_;
    Vector4* tangents_;
    size_t count_ = 0;
};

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
    const size_t vertexCount = source.Vertices.size();
    const size_t submeshCount = source.Submeshes.size();

    // Every source vertex lies on one side, so it goes to one piece only: one side flag and one
    // piece index per vertex serve both pieces.
    std::vector<unsigned char> positive(vertexCount);
    for (size_t v = 0; v < vertexCount; ++v) positive[v] = blade.GetSide(source.Vertices[v]) ? 1 : 0;
    auto side = [&](int index) -> bool {
        if (size_t(index) >= vertexCount) source.VertexAt(index);  // throws
        return positive[size_t(index)] != 0;
    };

    // A first look at every triangle sizes the pieces' lists, so none of them grows while filled.
    std::vector<size_t> leftIndices(submeshCount), rightIndices(submeshCount);
    size_t splits = 0, positives = 0;
    for (size_t s = 0; s < submeshCount; ++s) {
        Check(cancellationToken);
        const std::vector<int>& triangles = source.Submeshes[s];
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            int sum = int(side(triangles[i])) + int(side(triangles[i + 1])) + int(side(triangles[i + 2]));
            if (sum == 3) {
                rightIndices[s] += 3;
            } else if (sum == 0) {
                leftIndices[s] += 3;
            } else {
                ++splits;
                // The lone vertex's side gets one triangle, the other side two.
                (sum == 2 ? leftIndices : rightIndices)[s] += 3;
                (sum == 2 ? rightIndices : leftIndices)[s] += 6;
            }
        }
    }
    for (unsigned char p : positive) positives += p;

    // Each cut point is new to both pieces; a polygon of m points caps with 3 (m - 2) corners and
    // a chain has about one point per split.
    const size_t newVertices = 2 * splits + 3 * splits + 8;
    auto leftSide = std::make_shared<MeshMaker>();
    auto rightSide = std::make_shared<MeshMaker>();
    for (auto* piece : {leftSide.get(), rightSide.get()}) {
        size_t room = (piece == rightSide.get() ? positives : vertexCount - positives) + newVertices;
        piece->Vertices.reserve(room);
        piece->Uvs.reserve(room);
        piece->Normals.reserve(room);
        piece->Tangents.reserve(room);
        piece->Submeshes.resize(submeshCount);
    }
    for (size_t s = 0; s < submeshCount; ++s) {
        leftSide->Submeshes[s].resize(leftIndices[s]);
        rightSide->Submeshes[s].resize(rightIndices[s]);
    }
    // Each split gives both pieces its two cut points.
    PieceWriter left(*leftSide, vertexCount - positives + 2 * splits);
    PieceWriter right(*rightSide, positives + 2 * splits);

    // The pieces are built as the triangles are sorted: a vertex joins its piece where it is first
    // used, in the order the sides' index lists would list it.
    const bool complete = source.Uvs.size() >= vertexCount && source.Normals.size() >= vertexCount &&
                          source.Tangents.size() >= vertexCount;
    std::vector<int> mapped(vertexCount, -1);
    auto firstUse = [&](PieceWriter& piece, int index) {
        size_t at = size_t(index);
        int slot = complete ? piece.Append(source.Vertices[at], source.Uvs[at], source.Normals[at],
                                           source.Tangents[at])
                            : piece.Append(source.Vertices[at], source.UvAt(index), source.NormalAt(index),
                                           source.TangentAt(index));
        mapped[at] = slot;
        return slot;
    };
    auto map = [&](PieceWriter& piece, int index) {
        int slot = mapped[size_t(index)];
        return slot >= 0 ? slot : firstUse(piece, index);
    };
    MeshMaker cutPoints;
    cutPoints.Vertices.reserve(2 * splits);
    cutPoints.Uvs.reserve(2 * splits);
    cutPoints.Normals.reserve(2 * splits);
    cutPoints.Tangents.reserve(2 * splits);
    // Appends cut point `at` to `piece`.
    auto addCutPoint = [&](PieceWriter& piece, size_t at) {
        return piece.Append(cutPoints.Vertices[at], cutPoints.Uvs[at], cutPoints.Normals[at],
                            cutPoints.Tangents[at]);
    };
    for (size_t s = 0; s < submeshCount; ++s) {
        Check(cancellationToken);
        const std::vector<int>& triangles = source.Submeshes[s];
        // The lists have their final sizes: the triangles are written in place.
        int* leftOut = leftSide->Submeshes[s].data();
        int* rightOut = rightSide->Submeshes[s].data();
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            // A triangle is a few dozen nanoseconds of work: checking every 64th bounds the delay.
            if (i % (3 * 64) == 0) Check(cancellationToken);
            int i0 = triangles[i], i1 = triangles[i + 1], i2 = triangles[i + 2];
            bool s0 = side(i0);
            bool s1 = side(i1);
            bool s2 = side(i2);
            if (s0 && s1 && s2) {
                rightOut[0] = map(right, i0);
                rightOut[1] = map(right, i1);
                rightOut[2] = map(right, i2);
                rightOut += 3;
                continue;
            }
            if (!s0 && !s1 && !s2) {
                leftOut[0] = map(left, i0);
                leftOut[1] = map(left, i1);
                leftOut[2] = map(left, i2);
                leftOut += 3;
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
            PieceWriter& lonePiece = lonePositive ? right : left;
            PieceWriter& otherPiece = lonePositive ? left : right;
            int*& loneSide = lonePositive ? rightOut : leftOut;
            int*& otherSide = lonePositive ? leftOut : rightOut;
            // (L, X1, X2) on the lone vertex's side, (X1, A, B, B, X2, X1) on the other.
            int l = map(lonePiece, lone);
            size_t x1 = cutPoints.Vertices.size();
            AddCutPoint(source, cutPoints, lone, a, blade);
            AddCutPoint(source, cutPoints, lone, b, blade);
            loneSide[0] = l;
            loneSide[1] = addCutPoint(lonePiece, x1);
            loneSide[2] = addCutPoint(lonePiece, x1 + 1);
            loneSide += 3;
            int x1Other = addCutPoint(otherPiece, x1);
            int ma = map(otherPiece, a), mb = map(otherPiece, b);
            int x2Other = addCutPoint(otherPiece, x1 + 1);
            otherSide[0] = x1Other;
            otherSide[1] = ma;
            otherSide[2] = mb;
            otherSide[3] = mb;
            otherSide[4] = x2Other;
            otherSide[5] = x1Other;
            otherSide += 6;
        }
    }
    left.Finish();
    right.Finish();
    // A piece's submesh list ends at its last submesh that received a triangle.
    for (auto* piece : {leftSide.get(), rightSide.get()})
        while (!piece->Submeshes.empty() && piece->Submeshes.back().empty()) piece->Submeshes.pop_back();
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
