/*
 * Turns a size and offset into one convex four-cornered part in body space. Corners are mapped one
 * by one, so scale and skew in the map reach the shape.
 */
#include "engine/physics2d/BoxCollider2D.h"

#include <cmath>

#include "engine/physics2d/ShapeGeometry2D.h"
#include "engine/reflect/TypeRegistry.h"
// The math codecs build on the registry, so they come after it.
#include "engine/reflect/MathCodecs.h"

namespace engine {

void BoxCollider2D::SetSize(const Vector2& value) {
    size_ = value;
    MarkShapeAssigned();
    MarkShapeChanged();
}

void BoxCollider2D::BuildParts(const Affine2D& toBody, std::vector<ShapePart2D>& out) const {
    // Half extents ignore the sign of the size: (2, -4) gives (1, 2), which keeps the corner order
    // below the same.
    Vector2 h(std::fabs(size_.x) * 0.5f, std::fabs(size_.y) * 0.5f);
    Vector2 o = offset();
    ShapeGeometry2D::AddConvex({toBody.Apply(o + Vector2(-h.x, -h.y)), toBody.Apply(o + Vector2(h.x, -h.y)),
                                toBody.Apply(o + Vector2(h.x, h.y)), toBody.Apply(o + Vector2(-h.x, h.y))},
                               out);
}

void BoxCollider2D::ApplyDefaultSize(const Rect& localRect) {
    size_ = localRect.size();
    // An offset that was already assigned is kept; only the size is replaced.
    if (!offsetAssigned()) SetDefaultOffset(localRect.center());
    MarkShapeChanged();
}

ENGINE_REFLECT(BoxCollider2D, "engine.BoxCollider2D") {
    type.Base<Collider2D>();
    type.Property("size", &BoxCollider2D::size, &BoxCollider2D::SetSize);
}

}  // namespace engine
