/*
 * Builds one circle from a radius and the inherited offset; the setter and the default sizing only
 * store the radius and mark the shape, and BuildParts makes the geometry at the next rebuild.
 */
#include "engine/physics2d/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/physics2d/ShapeGeometry2D.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void CircleCollider2D::SetRadius(float value) {
    radius_ = value;
    MarkShapeAssigned();
    MarkShapeChanged();
}

void CircleCollider2D::BuildParts(const Affine2D& toBody, std::vector<ShapePart2D>& out) const {
    // Radius 0.5 under scale (2, 3) becomes 1.5.
    float scale = std::max(toBody.ScaleX(), toBody.ScaleY());
    ShapeGeometry2D::AddCircle(toBody.Apply(offset()), std::fabs(radius_) * scale, out);
}

void CircleCollider2D::ApplyDefaultSize(const Rect& localRect) {
    // The longer side is the diameter: a 2 x 1 rectangle gives radius 1.
    radius_ = std::max(std::fabs(localRect.width), std::fabs(localRect.height)) * 0.5f;
    if (!offsetAssigned()) SetDefaultOffset(localRect.center());
    MarkShapeChanged();
}

ENGINE_REFLECT(CircleCollider2D, "engine.CircleCollider2D") {
    type.Base<Collider2D>();
    type.Property("radius", &CircleCollider2D::radius, &CircleCollider2D::SetRadius);
}

}  // namespace engine
