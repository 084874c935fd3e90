#pragma once
#include "engine/physics3d/Collider.h"

namespace engine {

// A capsule around `center` (local space): `height` is the full length including both caps,
// along the local axis `direction` (0 = x, 1 = y, 2 = z). A height below twice the radius
// gives a sphere. The radius follows the larger scale of the two other axes.
class CapsuleCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& value);
    float radius() const { return radius_; }
    void SetRadius(float value);
    float height() const { return height_; }
    void SetHeight(float value);
    int direction() const { return direction_; }
    // Values outside 0..2 log an error and keep the old axis.
    void SetDirection(int axis);

protected:
    std::unique_ptr<physics3d::ColliderShape> BuildShape(Vector3 scale) const override;
    Vector3 ShapeCenter() const override { return center_; }

private:
    Vector3 center_ = Vector3::zero;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
