#pragma once
#include "engine/math/Vector2.h"

namespace engine {

class Camera;

// A component that can veto pointer hits on its object's graphics and those of its descendants
// (canvas groups, masks, alpha-tested images). `screenPoint` is in pixels, origin bottom-left;
// `eventCamera` is nullptr for overlay canvases.
class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) const = 0;
};

}  // namespace engine
