#pragma once
#include <memory>
#include <optional>
#include <vector>
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"

#include "app/tracing/TraceBrush.h"
#include "app/tracing/TraceBrushRenderer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace TraceCurve {

// Owns the one-channel mask that reveals the traced part of a picture: the picture's material reads
// it, and brush stamps are drawn into it along the runs the input and the filler queue. Positions
// handed in are world points (screen pixels on an overlay canvas); queued runs are picture pixels,
// origin at the picture's lower left corner.
class TracePainter : public engine::Behaviour {
public:
    enum class Quality { High = 1, Medium = 2, Low = 4 };  // divisor of the mask resolution

    Quality RenderTextureQuality = Quality::High;
    engine::Ref<engine::RenderTexture> RenderTexture;  // made at start
    engine::Ref<engine::Transform> TraceObject;        // sprite or mesh renderer, or UI image
    engine::Ref<engine::Transform> BrushObject;
    engine::Ref<engine::Texture> BrushTexture;
    engine::Vector2 BrushScale{1.0f, 1.0f};  // stamp size = brush texture size x this, picture pixels
    engine::Vector2 BrushExtraBounds;        // world units added to the brush's hit area
    engine::Ref<engine::ShaderAsset> BrushShader;
    engine::Ref<engine::ShaderAsset> MaskShader;
    bool UpdateOnce = false;  // draw once in the next frame even when the brush has not moved

    bool CanDraw() const { return canDraw; }
    // Writing false also drops the pending brush-movement line.
    void SetCanDraw(bool value);
    bool CanFillByPositions() const { return canFillByPositions; }
    void SetCanFillByPositions(bool value);
    bool SetBrushAngleFollowPath() const { return setBrushAngleFollowPath; }
    void SetSetBrushAngleFollowPath(bool value) { setBrushAngleFollowPath = value; }
    float BrushAngleOffset() const { return brushAngleOffset; }
    void SetBrushAngleOffset(float value) { brushAngleOffset = value; }
    engine::RectTransform* BrushRectTransform() const { return brushRectTransform.get(); }
    engine::Vector2 BrushBoundsSize() const { return brushBoundsSize; }
    bool IsCanvasOverlay() const { return isCanvasOverlay; }

    // Converts the run to picture pixels in place and queues it; runs of fewer than two are ignored.
    void AddToRenderQueue(std::vector<engine::Vector2>& positions);
    void AddToRenderQueue(std::vector<engine::Vector2>&& positions) { AddToRenderQueue(positions); }
    void Fill();   // the whole picture shows at once
    void Clear();  // the mask is cleared at the next update
    engine::Vector2 GetDrawPosition(engine::Vector2 position) const;

    TraceBrush& traceBrushObject() { return *traceBrush; }
    TraceBrushRenderer& traceBrushRendererObject() { return *traceBrushRenderer; }
    const std::vector<std::vector<engine::Vector2>>& RenderPositionsQueue() const {
        return renderPositionsQueue;
    }
    engine::Vector2 ImageSize() const { return imageSize; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    // Serialized state (data may set the flags).
    bool canDraw = true;
    bool canFillByPositions = false;
    bool setBrushAngleFollowPath = false;
    float brushAngleOffset = 0.0f;  // degrees

private:
    void GetBounds();
    void CreateRenderTexture();
    void UpdatePositions();
    void OnDraw(engine::Vector3 position);

    engine::Ref<engine::RectTransform> brushRectTransform;
    engine::Vector2 brushBoundsSize;
    bool isCanvasOverlay = false;
    std::unique_ptr<TraceBrush> traceBrush;
    std::unique_ptr<TraceBrushRenderer> traceBrushRenderer;
    engine::Ref<engine::Renderer> traceRenderer;
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::Texture> previousBrushTexture;
    std::vector<std::vector<engine::Vector2>> renderPositionsQueue;
    engine::Vector2 boundsSize, halfBoundsSize;  // world
    engine::Vector3 prevBrushObjectPosition;
    engine::Vector2 previousBrushScale{1.0f, 1.0f};
    engine::Vector2 imageSize;
    engine::Vector2 drawStartPosition;
    std::optional<engine::Vector2> drawEndPosition;
    engine::Vector2 drawPosition;
    bool shouldUpdate = false;
    bool isStartPosition = true;
};

}  // namespace TraceCurve
