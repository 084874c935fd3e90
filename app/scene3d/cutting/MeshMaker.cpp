#include "app/scene3d/cutting/MeshMaker.h"

#include <stdexcept>
#include <string>

namespace CuttingGame::Objects {

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace {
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

int MeshMaker::AddValues(Vector3 vertex, Vector2 uv, Vector3 normal, Vector4 tangent) {
    int index = int(Vertices.size());
    Vertices.push_back(vertex);
    Uvs.push_back(uv);
    Normals.push_back(normal);
    Tangents.push_back(tangent);
    return index;
}

void MeshMaker::AddTriangle(int index1, int index2, int index3, int submesh) {
    while (Submeshes.size() < size_t(submesh) + 1) Submeshes.emplace_back();
    auto& list = Submeshes[size_t(submesh)];
    list.push_back(index1);
    list.push_back(index2);
    list.push_back(index3);
}

void MeshMaker::FlipTriangles(const engine::CancellationToken&) {
    for (auto& list : Submeshes)
        for (size_t i = 0; i + 2 < list.size(); i += 3) std::swap(list[i], list[i + 2]);
    for (auto& normal : Normals) normal = -normal;
}

engine::WorkerTask<void> MeshMaker::FlipTrianglesAsync(engine::CancellationToken cancellationToken) {
    cancellationToken.ThrowIfCancellationRequested();
    return engine::TaskPool::Run([this, cancellationToken] { FlipTriangles(cancellationToken); },
                                 cancellationToken);
}

std::shared_ptr<MeshMaker> MeshMaker::ExtractSubmeshesNow(
    const std::vector<std::vector<int>>& submeshes,
    const engine::CancellationToken& cancellationToken) const {
    size_t total = 0;
    for (const auto& list : submeshes) {
        cancellationToken.ThrowIfCancellationRequested();
        total += list.size();
    }
    auto mesh = std::make_shared<MeshMaker>();
    std::unordered_map<int, int> mapped;
    mapped.reserve(total);
    for (const auto& list : submeshes) {
        for (int index : list) {
            cancellationToken.ThrowIfCancellationRequested();
            if (mapped.count(index)) continue;
            mapped.emplace(index,
                           mesh->AddValues(VertexAt(index), UvAt(index), NormalAt(index), TangentAt(index)));
        }
    }
    for (size_t j = 0; j < submeshes.size(); ++j) {
        const auto& list = submeshes[j];
        for (size_t i = 0; i + 2 < list.size(); i += 3) {
            cancellationToken.ThrowIfCancellationRequested();
            mesh->AddTriangle(mapped[size_t(list[i])], mapped[size_t(list[i + 1])],
                              mapped[size_t(list[i + 2])], int(j));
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
    auto task = engine::TaskPool::Run(
        [this, submeshes = std::move(submeshes), cancellationToken]() mutable {
            return ExtractSubmeshesAsync(std::move(submeshes), cancellationToken).Result();
        },
        cancellationToken);
    return task.Result();
}

void MeshMaker::Add(const MeshMaker& sourceMesh, const engine::CancellationToken&) {
    int offset = int(Vertices.size());
    size_t count = sourceMesh.Vertices.size();
    for (size_t i = 0; i < count; ++i) {
        int index = int(i);
        AddValues(sourceMesh.VertexAt(index), sourceMesh.UvAt(index), sourceMesh.NormalAt(index),
                  sourceMesh.TangentAt(index));
    }
    for (size_t s = 0; s < sourceMesh.Submeshes.size(); ++s) {
        const auto& list = sourceMesh.Submeshes[s];
        for (size_t i = 0; i + 2 < list.size(); i += 3)
            AddTriangle(list[i] + offset, list[i + 1] + offset, list[i + 2] + offset, int(s));
    }
}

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
    mesh->SetUV2(Uvs);
    mesh->SetTangents(Tangents);
    mesh->SetSubMeshCount(int(Submeshes.size()));
    for (size_t s = 0; s < Submeshes.size(); ++s) mesh->SetTriangles(Submeshes[s], int(s));
    return mesh;
}

}  // namespace CuttingGame::Objects
