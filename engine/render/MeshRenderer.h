#pragma once
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws the mesh of the object's MeshFilter under the object's world matrix: submesh i with
// material i. Submeshes past the last material are not drawn, as on the platform; with no
// material at all every submesh draws with the default lit material. Opaque materials draw with
// the depth buffer (tested and written); transparent ones sort with the 2D renderers and only test it.
class MeshRenderer : public Renderer {
public:
    Bounds bounds() const override;
    void Render(RenderContext& context) override;

    // Draws `mesh` with this renderer's materials (SkinnedMeshRenderer shares it).
    static void DrawMesh(const Renderer& renderer, const Mesh& mesh, const std::vector<DrawVertex>& vertices,
                         const Matrix4x4& localToWorld, RenderContext& context);

protected:
    Material& DefaultMaterial() const override { return Material::defaultMeshMaterial(); }

private:
    std::vector<DrawVertex> vertices_;
};

}  // namespace engine
