#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderAsset.h"
#include "engine/render/Texture.h"

namespace TraceCurve {

// The two materials of a painter: the stamp material drawn into the mask and the picture's mask
// material that reads it. Owned by its TracePainter; the materials are engine objects destroyed
// with it.
class TraceBrush {
public:
    static constexpr const char* MaskTexProperty = "_MaskTex";

    engine::Ref<engine::Material> Brush;
    engine::Ref<engine::Material> Mask;

    TraceBrush() = default;
    TraceBrush(const TraceBrush&) = delete;
    TraceBrush& operator=(const TraceBrush&) = delete;
    ~TraceBrush();

    engine::Material* BrushMaterial() const { return Brush.get(); }
    // Makes both materials and puts the mask material on the trace object's renderer or UI image
    // (logged as an error when it has neither).
    void Init(engine::Component* traceObject, const engine::ShaderAsset* brushShader,
              const engine::ShaderAsset* maskShader);
    void SetBrushTexture(engine::Texture* texture);
    void SetMaskTexture(engine::Texture* renderTexture);
};

}  // namespace TraceCurve
