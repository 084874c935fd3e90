#pragma once
#include <functional>
#include <vector>
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/render/CommandBuffer.h"

namespace TraceCurve {

// Turns runs of positions (picture pixels, origin bottom-left) into rows of textured quads and
// draws them into the one-channel mask through a command list: one mesh and one draw per run,
// one stamp per mask pixel of travel. Owned by its TracePainter; the materials, target and meshes
// it uses are engine objects (the meshes it makes are destroyed with it).
class TraceBrushRenderer {
public:
    static constexpr int MAX_STAMPS = 16384;  // per call

    std::function<void()> OnUpdate;  // run once per frame after the clear
    engine::Ref<engine::Mesh> mesh;  // the last run of stamps
    engine::Ref<engine::Mesh> quadMesh;
    engine::Ref<engine::Material> brush;
    engine::CommandBuffer commandBuffer;
    engine::Ref<engine::RenderTexture> rti;
    engine::Vector2 brushScale{1.0f, 1.0f};
    engine::Vector2 imageSize;  // picture pixels
    bool isFirstFrame = true;   // clear the mask at the next update
    int lastFrameId = -1;
    int renderTextureQuality = 1;

    TraceBrushRenderer() = default;
    TraceBrushRenderer(const TraceBrushRenderer&) = delete;
    TraceBrushRenderer& operator=(const TraceBrushRenderer&) = delete;
    ~TraceBrushRenderer();

    void Init(int quality, engine::Material* brushMaterial);
    void SetBrushScale(engine::Vector2 scale) { brushScale = scale; }
    void SetImage(engine::Vector2 size) { imageSize = size; }
    void SetTexture(engine::RenderTexture* renderTexture) { rti = renderTexture; }
    // The per-frame step: works at most once per engine frame.
    void Update();
    void Fill();
    void Clear() { isFirstFrame = true; }
    void DrawHole(engine::Vector2 drawPosition);
    void DrawLine(engine::Vector2 drawStartPosition, engine::Vector2 drawEndPosition);
    void DrawLines(const std::vector<engine::Vector2>& lines);

    // Stamps in the last run mesh (for tests and benchmarks).
    int lastStampCount() const { return lastStampCount_; }

private:
    void ClearTarget(engine::Color color);
    void AddStamp(std::vector<engine::Vector3>& vertices, engine::Vector2 center) const;
    void DrawStamps(const std::vector<engine::Vector2>& centers);
    void DrawMesh(engine::Mesh& stamps);
    engine::Vector2 StampSize() const;

    int lastStampCount_ = 0;
};

}  // namespace TraceCurve
