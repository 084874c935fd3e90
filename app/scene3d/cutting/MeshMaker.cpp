/*
 * Keeps a triangle mesh as four parallel per-vertex lists plus one index list per submesh, and
 * edits it with plain vector operations. A vertex number addresses the same slot in all four
 * lists, so whatever appends or copies vertices has to treat the lists alike. Extraction copies
 * the used vertices into a new mesh and renumbers them, merging appends another mesh with shifted
 * indices, and GetMesh hands the lists to the engine. The async forms run the same synchronous
 * bodies on the pool without locking, so nothing else may change the object until their task ends.
 */
#include "app/scene3d/cutting/MeshMaker.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace CuttingGame::Objects {

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace {
// ThrowIfCancellationRequested without a call for a token that can never fire.
inline void Check(const engine::CancellationToken& token) {
    if (token.CanBeCanceled()) token.ThrowIfCancellationRequested();
}

// Turns a missing attribute into an exception that names it, such as "MeshMaker: no UV for vertex
// 12", since an attribute list may be shorter than the vertex list.
template <class T>
const T& Checked(const std::vector<T>& list, int index, const char* what) {
    if (index < 0 || size_t(index) >= list.size())
        throw std::out_of_range(std::string("MeshMaker: no ") + what + " for vertex " +
                                std::to_string(index));
    return list[size_t(index)];
}
}  // namespace

Vector3 MeshMaker::VertexAt(int index) const {
    return Checked(Vertices, index, "position");
}
Vector2 MeshMaker::UvAt(int index) const {
    return Checked(Uvs, index, "UV");
}
Vector3 MeshMaker::NormalAt(int index) const {
    return Checked(Normals, index, "normal");
}
Vector4 MeshMaker::TangentAt(int index) const {
    return Checked(Tangents, index, "tangent");
}

// The returned index fits all four lists only if they had equal lengths before the call.
int MeshMaker::AddValues(Vector3 vertex, Vector2 uv, Vector3 normal, Vector4 tangent) {
    int index = int(Vertices.size());
    Vertices.push_back(vertex);
    Uvs.push_back(uv);
    Normals.push_back(normal);
    Tangents.push_back(tangent);
    return index;
}

// Creates empty submeshes up to the requested one: with one submesh present, asking for submesh 3
// adds 1, 2 and 3. The indices are stored unchecked.
void MeshMaker::AddTriangle(int index1, int index2, int index3, int submesh) {
    while (Submeshes.size() < size_t(submesh) + 1) Submeshes.emplace_back();
    auto& list = Submeshes[size_t(submesh)];
    list.push_back(index1);
    list.push_back(index2);
    list.push_back(index3);
}

// Swapping the outer corners turns (4, 5, 6) into (6, 5, 4), which reverses the winding; the
// normals are negated to match. The token is ignored, so a flip that has begun always covers the
// whole mesh.
void MeshMaker::FlipTriangles(const engine::CancellationToken&) {
    for (auto& list : Submeshes)
        for (size_t i = 0; i + 2 < list.size(); i += 3) std::swap(list[i], list[i + 2]);
    for (auto& normal : Normals) normal = -normal;
}

// A token that is already canceled throws here, in the caller, and no task is made. The job holds
// a bare `this`, so the object must outlive it.
engine::WorkerTask<void> MeshMaker::FlipTrianglesAsync(engine::CancellationToken cancellationToken) {
    cancellationToken.ThrowIfCancellationRequested();
    return engine::TaskPool::Run([this, cancellationToken] { FlipTriangles(cancellationToken); },
                                 cancellationToken);
}

// Works in two passes: the first numbers the vertices in order of first use and checks them, the
// second writes triangles with the new numbers. The source stays untouched.
std::shared_ptr<MeshMaker> MeshMaker::ExtractSubmeshesNow(const std::vector<std::vector<int>>& submeshes,
                                                          const engine::CancellationToken& cancellationToken,
                                                          size_t spareVertices) const {
    size_t total = 0;
    size_t lastWithTriangle = 0;
    for (size_t j = 0; j < submeshes.size(); ++j) {
        cancellationToken.ThrowIfCancellationRequested();
        total += submeshes[j].size();
        // List sizes 3, 0, 6, 2 give 3 here: the empty list in the middle keeps its place, so
        // later submeshes keep their numbers, and the last one is dropped.
        if (submeshes[j].size() >= 3) lastWithTriangle = j + 1;
    }
    // Old index -> new index, dense over the source: -1 until the vertex is first met.
    std::vector<int> mapped(Vertices.size(), -1);
    // The inverse of `mapped`, new index to old. Indices 7, 2, 7, 2, 9, 7 give the order 7, 2, 9
    // and come out as 0, 1, 0, 1, 2, 0.
    std::vector<int> order;
    order.reserve(std::min(total, Vertices.size()));
    for (const auto& list : submeshes) {
        for (int index : list) {
            Check(cancellationToken);
            if (index < 0 || size_t(index) >= Vertices.size()) VertexAt(index);  // throws
            int& slot = mapped[size_t(index)];
            if (slot >= 0) continue;
            // These calls are made for their exception alone; passing them lets the copy loop
            // below index all lists unchecked.
            if (size_t(index) >= Uvs.size()) UvAt(index);
            if (size_t(index) >= Normals.size()) NormalAt(index);
            if (size_t(index) >= Tangents.size()) TangentAt(index);
            slot = int(order.size());
            order.push_back(index);
        }
    }
    auto mesh = std::make_shared<MeshMaker>();
    const size_t count = order.size();
    // Reserving before the resize leaves room for `spareVertices` further vertices without a
    // reallocation.
    mesh->Vertices.reserve(count + spareVertices);
    mesh->Uvs.reserve(count + spareVertices);
    mesh->Normals.reserve(count + spareVertices);
    mesh->Tangents.reserve(count + spareVertices);
    mesh->Vertices.resize(count);
    mesh->Uvs.resize(count);
    mesh->Normals.resize(count);
    mesh->Tangents.resize(count);
    for (size_t i = 0; i < count; ++i) {
        size_t from = size_t(order[i]);
        mesh->Vertices[i] = Vertices[from];
        mesh->Uvs[i] = Uvs[from];
        mesh->Normals[i] = Normals[from];
        mesh->Tangents[i] = Tangents[from];
    }
    // Lists after the last one holding a triangle add no submesh of their own.
    mesh->Submeshes.resize(lastWithTriangle);
    for (size_t j = 0; j < lastWithTriangle; ++j) {
        const auto& list = submeshes[j];
        auto& out = mesh->Submeshes[j];
        // Rounds down to whole triangles: 7 indices reserve 6, and the loop skips the leftover
        // one.
        out.reserve(list.size() - list.size() % 3);
        for (size_t i = 0; i + 2 < list.size(); i += 3) {
            Check(cancellationToken);
            out.push_back(mapped[size_t(list[i])]);
            out.push_back(mapped[size_t(list[i + 1])]);
            out.push_back(mapped[size_t(list[i + 2])]);
        }
    }
    return mesh;
}

engine::WorkerTask<std::shared_ptr<MeshMaker>> MeshMaker::ExtractSubmeshesAsync(
    std::vector<std::vector<int>> submeshes, engine::CancellationToken cancellationToken) {
    cancellationToken.ThrowIfCancellationRequested();
    return engine::TaskPool::Run(
        [this, submeshes = std::move(submeshes), cancellationToken] {
            return ExtractSubmeshesNow(submeshes, cancellationToken);
        },
        cancellationToken);
}

std::shared_ptr<MeshMaker> MeshMaker::ExtractSubmeshes(std::vector<std::vector<int>> submeshes,
                                                       engine::CancellationToken cancellationToken) {
    // The lambda is mutable so that its captured lists can be moved into the inner call; in a
    // const lambda the move would copy them.
    auto task = engine::TaskPool::Run(
        [this, submeshes = std::move(submeshes), cancellationToken]() mutable {
            return ExtractSubmeshesAsync(std::move(submeshes), cancellationToken).Result();
        },
        cancellationToken);
    return task.Result();
}

// Submesh s of the source joins submesh s here. The token is ignored, so cancellation can't leave
// a merge half done.
void MeshMaker::Add(const MeshMaker& sourceMesh, const engine::CancellationToken&) {
    // Must be read before the vertices are appended: with 10 vertices already present, source
    // index 3 becomes 13.
    const int offset = int(Vertices.size());
    const size_t count = sourceMesh.Vertices.size();
    if (sourceMesh.Uvs.size() < count || sourceMesh.Normals.size() < count ||
        sourceMesh.Tangents.size() < count)
        for (size_t i = 0; i < count; ++i) {
            // Names the first vertex that lacks an attribute before anything is appended.
            int index = int(i);
            sourceMesh.UvAt(index);
            sourceMesh.NormalAt(index);
            sourceMesh.TangentAt(index);
        }
    Vertices.insert(Vertices.end(), sourceMesh.Vertices.begin(), sourceMesh.Vertices.end());
    // Copies only `count` entries, so surplus attributes in the source can't push the lists out of
    // step.
    Uvs.insert(Uvs.end(), sourceMesh.Uvs.begin(), sourceMesh.Uvs.begin() + std::ptrdiff_t(count));
    Normals.insert(Normals.end(), sourceMesh.Normals.begin(),
                   sourceMesh.Normals.begin() + std::ptrdiff_t(count));
    Tangents.insert(Tangents.end(), sourceMesh.Tangents.begin(),
                    sourceMesh.Tangents.begin() + std::ptrdiff_t(count));
    for (size_t s = 0; s < sourceMesh.Submeshes.size(); ++s) {
        const auto& list = sourceMesh.Submeshes[s];
        // A list without a full triangle is passed over before the submeshes grow, so it creates
        // none here.
        if (list.size() < 3) continue;
        while (Submeshes.size() < s + 1) Submeshes.emplace_back();
        auto& out = Submeshes[s];
        out.reserve(out.size() + list.size());
        for (size_t i = 0; i + 2 < list.size(); i += 3) {
            out.push_back(list[i] + offset);
            out.push_back(list[i + 1] + offset);
            out.push_back(list[i + 2] + offset);
        }
    }
}

// The job shares ownership of the source but holds only a bare pointer to this mesh, which the
// caller must keep alive.
engine::WorkerTask<void> MeshMaker::AddAsync(std::shared_ptr<const MeshMaker> sourceMesh,
                                             engine::CancellationToken cancellationToken) {
    cancellationToken.ThrowIfCancellationRequested();
    return engine::TaskPool::Run(
        [this, sourceMesh, cancellationToken] { Add(*sourceMesh, cancellationToken); }, cancellationToken);
}

std::shared_ptr<engine::Mesh> MeshMaker::GetMesh() const {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "Generated Mesh " + std::to_string(mesh->GetInstanceID());
    mesh->SetVertices(Vertices);
    mesh->SetNormals(Normals);
    mesh->SetUV(Uvs);
    // The second UV channel receives the same coordinates as the first.
    mesh->SetUV2(Uvs);
    mesh->SetTangents(Tangents);
    mesh->SetSubMeshCount(int(Submeshes.size()));
    for (size_t s = 0; s < Submeshes.size(); ++s) mesh->SetTriangles(Submeshes[s], int(s));
    return mesh;
}

}  // namespace CuttingGame::Objects
