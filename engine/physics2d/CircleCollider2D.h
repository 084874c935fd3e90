#pragma once
#include "engine/physics2d/Collider2D.h"

namespace engine {

// A circle of `radius` (local units) centred at the offset. It stays round under uneven
// scale, taking the larger of the two scale factors.
class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float value);

protected:
    void BuildParts(const Affine2D& toBody, std::vector<ShapePart2D>& out) const override;
    void ApplyDefaultSize(const Rect& localRect) override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
