#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Canvas;
}

namespace TraceCurve {

class GeometryContainer;
class TraceFiller;
class TraceInput;

// Keeps a shape on a UI canvas in step with the canvas scale: when the canvas scale or the
// container's position changes, it rescales this object and re-samples the shape in that frame.
// The input's progress ranges are built once and are not refreshed here.
class TraceCanvasScaler : public engine::Behaviour {
public:
    engine::Ref<engine::Canvas> Canvas;
    engine::Ref<GeometryContainer> Container;
    engine::Ref<TraceInput> Input;
    engine::Ref<TraceFiller> Filler;
    float PixelsPerUnit = 100.0f;

    void UpdateScaler();

    void OnEnable() override { Forget(); }
    void OnDisable() override { Forget(); }
    void Update() override;

private:
    void Forget() { previousCanvasScale = previousGeometryPosition = engine::Vector3{}; }

    engine::Vector3 previousCanvasScale;
    engine::Vector3 previousGeometryPosition;
};

}  // namespace TraceCurve
