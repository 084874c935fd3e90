/*
 * Turns a size, a direction and the inherited offset into convex pieces: a rectangle with a circle
 * at each end, or one circle when no straight part is left. The setters only store values and mark
 * the shape; BuildParts reads them later, when the shape is rebuilt. ApplyDefaultSize fills the
 * same fields from a rectangle when Awake finds no assigned size.
 */
#include "engine/physics2d/CapsuleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/physics2d/ShapeGeometry2D.h"
#include "engine/reflect/TypeRegistry.h"
// The math codecs build on the registry, so they come after it.
#include "engine/reflect/MathCodecs.h"

namespace engine {

void CapsuleCollider2D::SetSize(const Vector2& value) {
    size_ = value;
    MarkShapeAssigned();
    MarkShapeChanged();
}

// Leaves the assigned flag alone: only a size stops Awake from fitting the capsule, and that fit
// picks the direction again.
void CapsuleCollider2D::SetDirection(CapsuleDirection2D value) {
    direction_ = value;
    MarkShapeChanged();
}

void CapsuleCollider2D::BuildParts(const Affine2D& toBody, std::vector<ShapePart2D>& out) const {
    // Sized in scaled space, so uneven scale stretches the straight part, not the round ends.
    float sx = toBody.ScaleX(), sy = toBody.ScaleY();
    // A zero scale leaves no column to normalise, so a unit axis stands in and the division by
    // zero is avoided.
    Vector2 axisX = sx > 0 ? toBody.col0 / sx : Vector2::right;
    Vector2 axisY = sy > 0 ? toBody.col1 / sy : Vector2::up;
    float width = std::fabs(size_.x) * sx, height = std::fabs(size_.y) * sy;
    bool vertical = direction_ == CapsuleDirection2D::Vertical;
    float along = vertical ? height : width;
    float across = vertical ? width : height;
    Vector2 axis = vertical ? axisY : axisX;
    float radius = std::min(along, across) * 0.5f;
    // Size (1, 3), vertical, at scale 1 gives radius 0.5 and half 1: the circles sit 1 either side
    // of the centre and the total length is 3. Size (3, 1) gives half 0, a circle of radius 0.5.
    float half = std::max(0.0f, along * 0.5f - radius);
    Vector2 center = toBody.Apply(offset());
    if (half < ShapeGeometry2D::MIN_EDGE) {
        ShapeGeometry2D::AddCircle(center, radius, out);
        return;
    }
    Vector2 side = Vector2::Perpendicular(axis) * radius;
    Vector2 a = center - axis * half, b = center + axis * half;
    ShapeGeometry2D::AddConvex({a - side, a + side, b + side, b - side}, out);
    ShapeGeometry2D::AddCircle(a, radius, out);
    ShapeGeometry2D::AddCircle(b, radius, out);
}

void CapsuleCollider2D::ApplyDefaultSize(const Rect& localRect) {
    size_ = Vector2(std::fabs(localRect.width), std::fabs(localRect.height));
    direction_ = size_.x > size_.y ? CapsuleDirection2D::Horizontal : CapsuleDirection2D::Vertical;
    if (!offsetAssigned()) SetDefaultOffset(localRect.center());
    MarkShapeChanged();
}

ENGINE_REFLECT_ENUM(CapsuleDirection2D, "engine.CapsuleDirection2D", {{"Vertical", 0}, {"Horizontal", 1}});

ENGINE_REFLECT(CapsuleCollider2D, "engine.CapsuleCollider2D") {
    type.Base<Collider2D>();
    type.Property("size", &CapsuleCollider2D::size, &CapsuleCollider2D::SetSize);
    type.Property("direction", &CapsuleCollider2D::direction, &CapsuleCollider2D::SetDirection);
}

}  // namespace engine
