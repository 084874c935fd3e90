#pragma once
#include "engine/physics3d/Collider.h"

namespace engine {

// A sphere of `radius` around `center` (local space). Under a non-uniform scale the radius
// follows the largest scale component.
class SphereCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& value);
    float radius() const { return radius_; }
    void SetRadius(float value);

protected:
    std::unique_ptr<physics3d::ColliderShape> BuildShape(Vector3 scale) const override;
    Vector3 ShapeCenter() const override { return center_; }

private:
    Vector3 center_ = Vector3::zero;
    float radius_ = 0.5f;
};

}  // namespace engine
