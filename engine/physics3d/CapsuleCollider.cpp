/*
 * Builds a Bullet capsule along one of three local axes from a radius, a full height and the
 * object's scale. Setters store raw values and mark the shape dirty; signs and minimum sizes are
 * dealt with in BuildShape.
 */
#include "engine/physics3d/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/physics3d/PhysicsWorld.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void CapsuleCollider::SetCenter(const Vector3& value) {
    center_ = value;
    MarkShapeDirty();
}

void CapsuleCollider::SetRadius(float value) {
    radius_ = value;
    MarkShapeDirty();
}

void CapsuleCollider::SetHeight(float value) {
    height_ = value;
    MarkShapeDirty();
}

void CapsuleCollider::SetDirection(int axis) {
    // BuildShape uses direction_ as an index into a three-element array, so a value out of range
    // must never be stored.
    if (axis < 0 || axis > 2) {
        Log::Error("CapsuleCollider: direction " + std::to_string(axis) + " is not 0 (x), 1 (y) or 2 (z)");
        return;
    }
    direction_ = axis;
    MarkShapeDirty();
}

std::unique_ptr<physics3d::ColliderShape> CapsuleCollider::BuildShape(Vector3 scale) const {
    float s[3] = {std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)};
    // The modulo picks the two axes across the capsule: direction 2 gives 0 and 1.
    float across = std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
    float radius = std::max(std::abs(radius_) * across, 1e-4f);
    // Bullet's height leaves out the caps, so both are subtracted. With radius 0.5, height 2,
    // direction 1 and scale (1, 2, 3), the radius is 1.5 and the cylinder 4 - 3 = 1. Stopping at 0
    // gives the sphere case.
    float cylinder = std::max(std::abs(height_) * s[direction_] - 2.0f * radius, 0.0f);
    auto shape = std::make_unique<physics3d::ColliderShape>();
    if (direction_ == 0)
        shape->shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
    else if (direction_ == 2)
        shape->shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    else
        shape->shape = std::make_unique<btCapsuleShape>(radius, cylinder);
    return shape;
}

ENGINE_REFLECT(CapsuleCollider, "engine.CapsuleCollider") {
    type.Base<Collider>();
    type.Property("center", &CapsuleCollider::center, &CapsuleCollider::SetCenter);
    type.Property("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius);
    type.Property("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight);
    type.Property("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection);
}

}  // namespace engine
