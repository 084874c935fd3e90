#pragma once
#include <functional>
#include <memory>
#include <utility>

#include "app/scene3d/cutting/MeshMaker.h"
#include "engine/math/Plane.h"
#include "engine/render/Mesh.h"
#include "engine/routine/CancellationToken.h"
#include "engine/routine/Routine.h"
#include "engine/routine/TaskPool.h"

namespace CuttingGame::Extensions {

using MeshMakerPair = std::pair<std::shared_ptr<Objects::MeshMaker>, std::shared_ptr<Objects::MeshMaker>>;
using MeshPair = std::pair<std::shared_ptr<engine::Mesh>, std::shared_ptr<engine::Mesh>>;
using CutCallback = std::function<void(std::shared_ptr<engine::Mesh>, std::shared_ptr<engine::Mesh>)>;

// Plane cuts: a mesh and a plane in the mesh's own space give the part on the negative side
// ("left") and on the positive side ("right"), each closed over the cut by a cap in submesh
// `capSubMeshIndex`, facing out of its piece. The cut runs on workers; only the conversions
// from and to engine meshes need the main thread.
struct MeshExtensions {
    // Main thread only.
    static std::shared_ptr<Objects::MeshMaker> ToMeshMaker(const engine::Mesh& mesh);

    // Runs on a worker and may block it on its own sub-tasks. Appends the cut points to
    // `sourceMesh`. A canceled token or a source lacking a UV, normal or tangent for a split or
    // kept vertex ends the task canceled or faulted.
    static engine::WorkerTask<MeshMakerPair> CutTaskAsync(std::shared_ptr<Objects::MeshMaker> sourceMesh,
                                                          engine::Plane blade, int capSubMeshIndex,
                                                          engine::CancellationToken cancellationToken = {});
    // The cut's body, on the calling thread (a worker: it waits on pool tasks).
    static MeshMakerPair CutNow(Objects::MeshMaker& sourceMesh, engine::Plane blade, int capSubMeshIndex,
                                const engine::CancellationToken& cancellationToken);

    // Blocks the calling thread until the cut is done; a canceled or failed cut throws.
    static MeshPair Cut(const engine::Mesh& mesh, engine::Plane blade, int capSubMeshIndex,
                        engine::CancellationToken cancellationToken = {});
    // A routine that converts on the main thread, cuts on a worker and calls `callback` with
    // (left, right) once the cut succeeded; a canceled or failed cut calls nothing.
    static engine::Routine CutAndNotify(std::shared_ptr<const engine::Mesh> mesh, engine::Plane blade,
                                        CutCallback callback, int capSubMeshIndex,
                                        engine::CancellationToken cancellationToken = {});

    static bool TriangleNormalCheck(engine::Vector3 v1, engine::Vector3 v2, engine::Vector3 v3,
                                    engine::Vector3 normal);
    // Per-triangle tangents (Lengyel). A triangle whose UVs span no area gets the tangent
    // (0, 0, 0, 1) at each corner rather than infinities.
    static void GetTangentsForTriangle(engine::Vector3 vertice_1, engine::Vector3 vertice_2,
                                       engine::Vector3 vertice_3, engine::Vector2 uv_1, engine::Vector2 uv_2,
                                       engine::Vector2 uv_3, engine::Vector3 normal_1,
                                       engine::Vector3 normal_2, engine::Vector3 normal_3,
                                       engine::Vector4& tangent_1, engine::Vector4& tangent_2,
                                       engine::Vector4& tangent_3);
};

struct EngineExtensions {
    // Tests the task once a frame; when it ran to completion, calls `callback` with its result on
    // the main thread. A canceled or failed task calls nothing and is not rethrown.
    template <class T>
    static engine::Routine WaitForTask(engine::WorkerTask<T> task, std::function<void(const T&)> callback) {
        engine::WaitUntil finished([task] { return task.IsCompleted(); });
        co_await finished;
        if (task.IsCompletedSuccessfully() && callback) callback(task.Result());
    }
};

}  // namespace CuttingGame::Extensions
