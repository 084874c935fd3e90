#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector4.h"
#include "engine/ui/ICanvasRaycastFilter.h"

namespace engine {

class RectTransform;

// Clips its object's descendants to its own rect shrunk by `padding` (left, bottom, right,
// top, rect units), with no graphic needed. Pointer hits on them count only inside that area;
// drawing the clip (with `softness`, pixels of fade) is the drawing code's.
class RectMask2D : public Behaviour, public ICanvasRaycastFilter {
public:
    Vector4 padding{0.0f, 0.0f, 0.0f, 0.0f};
    Vector2Int softness{0, 0};

    RectTransform* rectTransform() const;
    // The clip area in this object's local space.
    Rect clipRect() const;

    bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) const override;
};

}  // namespace engine
