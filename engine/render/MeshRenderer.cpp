/*
 * Draws the mesh found through the object's MeshFilter. Render builds the vertices once, then
 * DrawMesh issues one draw per non-empty submesh, all sharing that vertex list and differing in
 * indices, material and state.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MeshFilter.h"

namespace engine {

Bounds MeshRenderer::bounds() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
    // Without a mesh the bounds shrink to a zero-size box at the object's position.
    if (!mesh) return Bounds(transform().position(), Vector3::zero);
    return TransformBounds(mesh->bounds(), transform().localToWorldMatrix());
}

void MeshRenderer::DrawMesh(const Renderer& renderer, const Mesh& mesh,
                            const std::vector<DrawVertex>& vertices, const Matrix4x4& localToWorld,
                            RenderContext& context) {
    const int slots = renderer.materialCount();
    for (int submesh = 0; submesh < mesh.subMeshCount(); ++submesh) {
        // Zero slots must not stop the loop, as MaterialAt is then still asked for each submesh.
        if (slots > 0 && submesh >= slots) break;
        const auto& indices = mesh.SubmeshIndices(submesh);
        if (indices.empty()) continue;
        const Material& material = renderer.MaterialAt(submesh);
        RenderState state;
        state.blend = material.blendMode;
        state.cull = material.cullMode;
        state.depthTest = true;
        state.depthWrite = material.IsOpaqueQueue();
        context.Draw(vertices, indices, localToWorld, material, state);
    }
}

void MeshRenderer::Render(RenderContext& context) {
    MeshFilter* filter = GetComponent<MeshFilter>();
    Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
    if (!mesh || mesh->vertexCount() == 0) return;
    // No weights are passed, so blend shapes have no effect here. The vertex list is a member,
    // reused from call to call.
    mesh->BuildDrawVertices(vertices_);
    DrawMesh(*this, *mesh, vertices_, transform().localToWorldMatrix(), context);
}

ENGINE_REFLECT(MeshRenderer, "engine.MeshRenderer") {
    type.Base<Renderer>();
}

}  // namespace engine
