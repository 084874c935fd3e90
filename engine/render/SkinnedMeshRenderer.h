#pragma once
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws `sharedMesh` deformed by its blend shapes, each weighted 0..100 (values outside are
// clamped), under the object's world matrix, with materials as MeshRenderer. Bone skinning is not
// supported: meshes draw in their bind pose, moved only by the object's transform.
class SkinnedMeshRenderer : public Renderer {
public:
    Ref<Mesh> sharedMesh;

    float GetBlendShapeWeight(int index) const;
    // An index outside the mesh's shapes logs an error.
    void SetBlendShapeWeight(int index, float weight);
    std::vector<float> blendShapeWeights() const { return weights_; }
    void SetBlendShapeWeights(const std::vector<float>& weights);

    // Writes the mesh as currently deformed into `mesh` (vertices, normals, uv, colours, submeshes).
    void BakeMesh(Mesh& mesh) const;

    Bounds bounds() const override;
    void Render(RenderContext& context) override;

protected:
    Material& DefaultMaterial() const override { return Material::defaultMeshMaterial(); }

private:
    std::vector<float> weights_;
    std::vector<DrawVertex> vertices_;
};

}  // namespace engine
