#pragma once
#include <map>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace libs::paint {

class PaintManager;

// Turns touches and calls into brush stamps on its surface. Strokes are kept per finger; a
// stroke's moves are joined by stamps spaced a quarter of the brush radius apart.
class PaintInput {
public:
    explicit PaintInput(PaintManager& owner) : owner_(&owner) {}

    // While true the surface takes touches from the painting input controller.
    bool processInput = true;

    // One stamp centred on a layer pixel (row 0 at the bottom); it reaches the layer at the next
    // render (the surface renders at the end of every frame, and FinishPainting renders first).
    void DrawPoint(engine::Vector2 texturePixel, float pressure = 1.0f, int fingerId = 0);
    // Renders what is queued and ends that finger's stroke (recording it in the undo history
    // when the history is enabled). Harmless without a stroke.
    void FinishPainting(int fingerId = 0);

    // A pointer at a screen position (pixels, origin bottom-left) seen through the main camera.
    void OnPointerDown(engine::Vector3 screenPosition, int fingerId = 0, float pressure = 1.0f);
    void OnPointerHeld(engine::Vector3 screenPosition, int fingerId = 0, float pressure = 1.0f);
    void OnPointerUp(engine::Vector3 screenPosition, int fingerId = 0, float pressure = 1.0f);

    bool IsPainting(int fingerId) const { return strokes_.count(fingerId) > 0; }
    // Forgets every stroke without rendering (dispose and re-init).
    void Reset() { strokes_.clear(); }

private:
    struct Stroke {
        engine::Vector2 last;
    };
    PaintManager* owner_;  // the surface that owns this input
    std::map<int, Stroke> strokes_;
};

}  // namespace libs::paint
