#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/ICanvasRaycastFilter.h"

namespace engine {

class Graphic;
class RectTransform;

// Clips its object's descendants to the shape of the graphic on its object. Pointer hits on
// them count only inside this object's rect; drawing the clip is the drawing code's (it reads
// MaskEnabled and showMaskGraphic). Without a graphic on the object the mask does nothing.
class Mask : public Behaviour, public ICanvasRaycastFilter {
public:
    // Draw the mask's own graphic, or only use it as the clip shape.
    bool showMaskGraphic = true;

    Graphic* graphic() const;
    RectTransform* rectTransform() const;
    bool MaskEnabled() const;

    bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) const override;
};

}  // namespace engine
