#pragma once
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

class Camera;
class RectTransform;

// Conversions between screen pixels (origin bottom-left) and rect transforms. A null camera
// means a screen-space overlay canvas, whose world space is screen pixels: its rays run along
// +z through the pixel, and a rect is hit wherever it lies in depth. With a camera, rays start
// at the camera and only meet rects in front of it. Rects tilted about x or y are hit where the
// ray meets their plane, so they foreshorten as they draw.
class RectTransformUtility {
public:
    static Ray ScreenPointToRay(const Camera* camera, Vector2 screenPoint);
    // Where the ray through the point meets the rect's plane, in world space; false when it
    // runs parallel to the plane or (with a camera) meets it behind the camera.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector3& worldPoint);
    // The same point in the rect's local space (the pivot at the origin).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
    // True when the point falls inside the rect shrunk by `padding` (left, bottom, right, top).
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                             const Camera* camera, Vector4 padding = Vector4(0, 0, 0, 0));
    static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint);
};

}  // namespace engine
