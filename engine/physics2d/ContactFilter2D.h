#pragma once
#include <limits>

#include "engine/math/Vector2.h"

namespace engine {

class Collider2D;
class GameObject;

// What a query or a touching test lets through: trigger colliders, a layer mask, a depth band
// (world z of the collider's object) and a band of normal angles (degrees, counter-clockwise
// from +x; applied to ray cast hits). A default filter filters nothing but triggers; NoFilter()
// filters nothing at all. A plain value: queries do not keep it.
struct ContactFilter2D {
    bool useTriggers = false;  // false: trigger colliders are left out
    bool useLayerMask = false;
    int layerMask = ~0;
    bool useDepth = false;
    bool useOutsideDepth = false;
    float minDepth = -std::numeric_limits<float>::infinity();
    float maxDepth = std::numeric_limits<float>::infinity();
    bool useNormalAngle = false;
    bool useOutsideNormalAngle = false;
    float minNormalAngle = 0.0f;
    float maxNormalAngle = 359.9999f;

    static ContactFilter2D NoFilter();
    ContactFilter2D& SetLayerMask(int mask);
    ContactFilter2D& ClearLayerMask();
    ContactFilter2D& SetDepth(float min, float max);
    ContactFilter2D& ClearDepth();
    ContactFilter2D& SetNormalAngle(float minDegrees, float maxDegrees);
    ContactFilter2D& ClearNormalAngle();
    bool isFiltering() const { return !useTriggers || useLayerMask || useDepth || useNormalAngle; }

    // True when the filter leaves the collider (or the object, or a hit normal) out.
    bool IsFilteringTrigger(const Collider2D& collider) const;
    bool IsFilteringLayerMask(const GameObject& object) const;
    bool IsFilteringDepth(const GameObject& object) const;
    bool IsFilteringNormalAngle(Vector2 normal) const;
    bool IsFilteringNormalAngle(float angleDegrees) const;
    // All of the collider tests at once (not the normal angle).
    bool IsFiltering(const Collider2D& collider) const;
};

}  // namespace engine
