#pragma once
#include <vector>

#include "engine/input/BaseRaycaster.h"
#include "engine/math/Vector2.h"

namespace engine {

class Canvas;
class Graphic;

// The pointer raycaster of a canvas (on the canvas's object): hits the canvas's raycast-target
// graphics under the pointer, topmost first, including those of nested canvases without a
// raycaster of their own. An overlay canvas ranks above everything cameras draw (by its sort
// order, then its drawing order); a camera or world canvas ranks by its camera's depth, then by
// sorting layer, order and distance like the sprites it draws with.
class GraphicRaycaster : public BaseRaycaster {
public:
    // Skips graphics that face away from the camera (or, in an overlay, from the screen).
    bool ignoreReversedGraphics = true;

    void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& results) override;
    Camera* eventCamera() const override;
    std::optional<float> eventCameraDepth() const override;
    int sortOrderPriority() const override;
    int renderOrderPriority() const override;

    // Every UI hit under a screen point from every enabled graphic raycaster, topmost first,
    // whatever lies above it (not just the best hit). `results` is cleared first.
    static void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results);

private:
    Canvas* canvas() const;
    void RaycastPoint(Vector2 screenPoint, std::vector<RaycastResult>& results);
};

}  // namespace engine
