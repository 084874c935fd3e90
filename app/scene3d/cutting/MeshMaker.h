#pragma once
#include <memory>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/render/Mesh.h"
#include "engine/routine/CancellationToken.h"
#include "engine/routine/TaskPool.h"

namespace CuttingGame::Objects {

// An editable mesh held as plain lists, for work off the main thread. One task at a time may
// use it. Reads of the per-vertex lists are checked: a mesh lacking a UV, normal or tangent for
// a vertex fails the operation with an error instead of reading past a list.
class MeshMaker {
public:
    std::vector<engine::Vector3> Vertices;
    std::vector<engine::Vector2> Uvs;
    std::vector<engine::Vector3> Normals;
    std::vector<engine::Vector4> Tangents;
    std::vector<std::vector<int>> Submeshes;

    // Returns the new vertex's index.
    int AddValues(engine::Vector3 vertex, engine::Vector2 uv, engine::Vector3 normal,
                  engine::Vector4 tangent);
    // Adds empty submeshes first when `submesh` is past the last one.
    void AddTriangle(int index1, int index2, int index3, int submesh);

    // Each starts on a worker; a token already canceled throws here, before any work.
    engine::WorkerTask<void> FlipTrianglesAsync(engine::CancellationToken cancellationToken = {});
    engine::WorkerTask<std::shared_ptr<MeshMaker>> ExtractSubmeshesAsync(
        std::vector<std::vector<int>> submeshes, engine::CancellationToken cancellationToken = {});
    // Blocks until the extraction on a worker is done.
    std::shared_ptr<MeshMaker> ExtractSubmeshes(std::vector<std::vector<int>> submeshes,
                                                engine::CancellationToken cancellationToken = {});
    // `sourceMesh` must stay unchanged until the task ends.
    engine::WorkerTask<void> AddAsync(std::shared_ptr<const MeshMaker> sourceMesh,
                                      engine::CancellationToken cancellationToken = {});

    // Main thread only.
    std::shared_ptr<engine::Mesh> GetMesh() const;

    // The checked per-vertex reads.
    engine::Vector3 VertexAt(int index) const;
    engine::Vector2 UvAt(int index) const;
    engine::Vector3 NormalAt(int index) const;
    engine::Vector4 TangentAt(int index) const;

    // The bodies of the tasks above, on the calling thread.
    void FlipTriangles(const engine::CancellationToken& cancellationToken);
    // `spareVertices` is room kept in the new mesh's lists for a later Add.
    std::shared_ptr<MeshMaker> ExtractSubmeshesNow(const std::vector<std::vector<int>>& submeshes,
                                                   const engine::CancellationToken& cancellationToken,
                                                   size_t spareVertices = 0) const;
    void Add(const MeshMaker& sourceMesh, const engine::CancellationToken& cancellationToken);
};

}  // namespace CuttingGame::Objects
