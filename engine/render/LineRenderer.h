#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/Gradient.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class LineTextureMode {
    Stretch,               // u runs 0..1 over the whole line
    Tile,                  // u is the distance along the line in world units
    DistributePerSegment,  // u runs 0..1 over the points, evenly per segment
    RepeatPerSegment,      // u is the point index
};

// A polyline drawn as a strip facing the camera. Positions are world points (useWorldSpace) or
// points in the object's space; `loop` joins the last to the first. Width (world units) and colour
// run along the line from its start (0) to its end (1): startWidth..endWidth, or widthCurve when it
// has keys, times widthMultiplier; startColor..endColor, or colorGradient when it has keys.
class LineRenderer : public Renderer {
public:
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    AnimationCurve widthCurve;
    float widthMultiplier = 1.0f;
    Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color endColor{1.0f, 1.0f, 1.0f, 1.0f};
    Gradient colorGradient;
    LineTextureMode textureMode = LineTextureMode::Stretch;

    int positionCount() const { return int(positions_.size()); }
    // New points are (0, 0, 0).
    void SetPositionCount(int count);
    Vector3 GetPosition(int index) const;
    // An index outside 0..positionCount-1 logs an error.
    void SetPosition(int index, Vector3 position);
    std::vector<Vector3> GetPositions() const { return positions_; }
    void SetPositions(const std::vector<Vector3>& positions) { positions_ = positions; }

    // Width and colour at `t` along the line, 0..1.
    float WidthAt(float t) const;
    Color ColorAt(float t) const;

    Bounds bounds() const override;
    void Render(RenderContext& context) override;

private:
    std::vector<Vector3> WorldPoints() const;

    std::vector<Vector3> positions_;
    std::vector<DrawVertex> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace engine
