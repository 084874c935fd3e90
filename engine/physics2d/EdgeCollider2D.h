#pragma once
#include "engine/physics2d/Collider2D.h"

namespace engine {

// An open polyline of two-sided segments through `points` (local units, offset added). It
// has no inside: points never overlap it, but bodies collide with it and rays hit it.
class EdgeCollider2D : public Collider2D {
public:
    std::vector<Vector2> points() const { return points_; }
    // Fewer than two points is refused with a logged error and leaves the points unchanged.
    void SetPoints(const std::vector<Vector2>& value);
    int pointCount() const { return int(points_.size()); }
    int edgeCount() const { return points_.empty() ? 0 : int(points_.size()) - 1; }

protected:
    void BuildParts(const Affine2D& toBody, std::vector<ShapePart2D>& out) const override;
    void ApplyDefaultSize(const Rect& localRect) override;

private:
    std::vector<Vector2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};

}  // namespace engine
