#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/Gradient.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"

namespace engine {

// A strip behind a moving object: while `emitting`, the object's world position is recorded
// (at LateUpdate, once it has moved minVertexDistance world units) and each point lives `time`
// seconds of game time. Width and colour run from the head (0, the object) to the tail (1, points
// `time` old): startWidth..endWidth or widthCurve, startColor..endColor or colorGradient, as
// LineRenderer. Clear drops every point.
class TrailRenderer : public Renderer {
public:
    float time = 5.0f;
    float minVertexDistance = 0.1f;
    bool emitting = true;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    AnimationCurve widthCurve;
    float widthMultiplier = 1.0f;
    Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color endColor{1.0f, 1.0f, 1.0f, 1.0f};
    Gradient colorGradient;
    LineTextureMode textureMode = LineTextureMode::Stretch;

    void Clear() { points_.clear(); }
    // Recorded points, oldest first (the head is the object's position and is not among them).
    int positionCount() const { return int(points_.size()); }
    Vector3 GetPosition(int index) const;

    float WidthAt(float t) const;
    Color ColorAt(float t) const;

    void LateUpdate() override;
    Bounds bounds() const override;
    void Render(RenderContext& context) override;

private:
    struct TrailPoint {
        Vector3 position;
        float time;
    };
    void DropExpired();

    std::vector<TrailPoint> points_;
    std::vector<DrawVertex> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace engine
