/*
 * Deforms a mesh by its blend shape weights and draws the result, measures it or bakes it into
 * another mesh. Render, bounds and BakeMesh each rebuild the vertices from weights_, so a changed
 * weight takes effect at the next call with no cache to invalidate. The weight list may be shorter
 * than the mesh's shape list; GetBlendShapeWeight reads a missing entry as 0.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    return index >= 0 && index < int(weights_.size()) ? weights_[index] : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    Mesh* mesh = sharedMesh.get();
    // The upper limit applies only when a mesh is set; without one, weights can be given in
    // advance for any index from 0 up.
    if (index < 0 || (mesh && index >= mesh->blendShapeCount())) {
        Log::Error("SkinnedMeshRenderer.SetBlendShapeWeight: no blend shape " + std::to_string(index) +
                   " on '" + gameObject().name + "'");
        return;
    }
    // Grows only as far as needed: setting index 3 on an empty list gives four weights, the first
    // three of them 0.
    if (index >= int(weights_.size())) weights_.resize(index + 1, 0.0f);
    weights_[index] = std::clamp(weight, 0.0f, 100.0f);
}

void SkinnedMeshRenderer::SetBlendShapeWeights(const std::vector<float>& weights) {
    // Replaces the whole list, whatever its length; it is not compared with the mesh's shape
    // count.
    weights_ = weights;
    for (float& w : weights_) w = std::clamp(w, 0.0f, 100.0f);
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    Mesh* mesh = sharedMesh.get();
    // Clearing comes before the source is read, so `out` must not be sharedMesh itself. With no
    // mesh the caller gets an empty one.
    out.Clear();
    if (!mesh) return;
    std::vector<DrawVertex> vertices;
    mesh->BuildDrawVertices(vertices, weights_);
    std::vector<Vector3> positions, normals;
    for (const DrawVertex& v : vertices) positions.push_back(v.position), normals.push_back(v.normal);
    out.SetVertices(std::move(positions));
    out.SetNormals(std::move(normals));
    // UVs, colours and triangles are copied as they are, so the deformed vertices must match the
    // mesh's own in count and order.
    out.SetUV(mesh->uv());
    out.SetUV2(mesh->uv2());
    out.SetColors(mesh->colors());
    out.SetSubMeshCount(mesh->subMeshCount());
    for (int s = 0; s < mesh->subMeshCount(); ++s) out.SetTriangles(mesh->GetTriangles(s), s, false);
    out.RecalculateBounds();
}

Bounds SkinnedMeshRenderer::bounds() const {
    Mesh* mesh = sharedMesh.get();
    if (!mesh) return Bounds(transform().position(), Vector3::zero);
    // Blend shapes may push vertices past the rest pose: measure the deformed vertices.
    std::vector<DrawVertex> vertices;
    mesh->BuildDrawVertices(vertices, weights_);
    if (vertices.empty()) return Bounds(transform().position(), Vector3::zero);
    // Starts at a real vertex, because a box started at the origin would always include the
    // origin.
    Bounds local(vertices[0].position, Vector3::zero);
    for (const DrawVertex& v : vertices) local.Encapsulate(v.position);
    return TransformBounds(local, transform().localToWorldMatrix());
}

void SkinnedMeshRenderer::Render(RenderContext& context) {
    Mesh* mesh = sharedMesh.get();
    if (!mesh || mesh->vertexCount() == 0) return;
    // This buffer is a member so its storage can be reused between draws; the const methods build
    // into locals.
    mesh->BuildDrawVertices(vertices_, weights_);
    MeshRenderer::DrawMesh(*this, *mesh, vertices_, transform().localToWorldMatrix(), context);
}

ENGINE_REFLECT(SkinnedMeshRenderer, "engine.SkinnedMeshRenderer") {
    type.Base<Renderer>();
    type.Field("sharedMesh", &SkinnedMeshRenderer::sharedMesh);
    type.Property("blendShapeWeights", &SkinnedMeshRenderer::blendShapeWeights,
                  &SkinnedMeshRenderer::SetBlendShapeWeights);
}

}  // namespace engine
