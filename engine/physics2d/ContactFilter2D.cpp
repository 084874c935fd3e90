/*
 * Decides whether a collider, an object or a hit normal is left out of a query. Each test is
 * switched by its own flag, and each Is... function returns true for what must be dropped. The Set
 * functions store a range or mask and turn its flag on; the Clear functions only turn the flag
 * off. Both return the filter itself, so calls can be chained.
 */
#include "engine/physics2d/ContactFilter2D.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/reflect/TypeRegistry.h"
// The math codecs build on the registry, so they come after it.
#include "engine/reflect/MathCodecs.h"

namespace engine {

// Triggers are the one thing a default filter drops, so this flag is all that has to change.
ContactFilter2D ContactFilter2D::NoFilter() {
    ContactFilter2D filter;
    filter.useTriggers = true;
    return filter;
}

ContactFilter2D& ContactFilter2D::SetLayerMask(int mask) {
    useLayerMask = true;
    layerMask = mask;
    return *this;
}

ContactFilter2D& ContactFilter2D::ClearLayerMask() {
    useLayerMask = false;
    return *this;
}

ContactFilter2D& ContactFilter2D::SetDepth(float min, float max) {
    useDepth = true;
    minDepth = min;
    maxDepth = max;
    return *this;
}

ContactFilter2D& ContactFilter2D::ClearDepth() {
    useDepth = false;
    return *this;
}

ContactFilter2D& ContactFilter2D::SetNormalAngle(float minDegrees, float maxDegrees) {
    useNormalAngle = true;
    minNormalAngle = minDegrees;
    maxNormalAngle = maxDegrees;
    return *this;
}

ContactFilter2D& ContactFilter2D::ClearNormalAngle() {
    useNormalAngle = false;
    return *this;
}

bool ContactFilter2D::IsFilteringTrigger(const Collider2D& collider) const {
    return !useTriggers && collider.isTrigger();
}

bool ContactFilter2D::IsFilteringLayerMask(const GameObject& object) const {
    return useLayerMask && (layerMask & (1 << (object.layer & 31))) == 0;
}

// Both ends of the band belong to it. useOutsideDepth inverts the answer, so objects within the
// band are dropped instead.
bool ContactFilter2D::IsFilteringDepth(const GameObject& object) const {
    if (!useDepth) return false;
    float z = object.transform().position().z;
    bool inside = z >= minDepth && z <= maxDepth;
    return useOutsideDepth ? inside : !inside;
}

bool ContactFilter2D::IsFilteringNormalAngle(Vector2 normal) const {
    // atan2 gives -180 to 180 degrees; the overload folds that into 0 to 360, so a normal of (0,
    // -1) goes from -90 to 270.
    return IsFilteringNormalAngle(std::atan2(normal.y, normal.x) * Mathf::Rad2Deg);
}

bool ContactFilter2D::IsFilteringNormalAngle(float angleDegrees) const {
    if (!useNormalAngle) return false;
    float angle = std::fmod(angleDegrees, 360.0f);
    if (angle < 0) angle += 360.0f;
    // The limits are folded like the angle. A maximum of 360 would become 0, which is why a full
    // circle is written as 0 to 359.9999.
    float lo = std::fmod(minNormalAngle, 360.0f), hi = std::fmod(maxNormalAngle, 360.0f);
    if (lo < 0) lo += 360.0f;
    if (hi < 0) hi += 360.0f;
    // When lo is above hi the band crosses 0 degrees. Limits -45 and 45 become 315 and 45: 350 is
    // inside because it is at least 315, while 180 meets neither test.
    bool inside = lo <= hi ? (angle >= lo && angle <= hi) : (angle >= lo || angle <= hi);
    return useOutsideNormalAngle ? inside : !inside;
}

bool ContactFilter2D::IsFiltering(const Collider2D& collider) const {
    return IsFilteringTrigger(collider) || IsFilteringLayerMask(collider.gameObject()) ||
           IsFilteringDepth(collider.gameObject());
}

// These are plain fields, so writing layerMask through reflection does not turn useLayerMask on as
// SetLayerMask does.
ENGINE_REFLECT(ContactFilter2D, "engine.ContactFilter2D") {
    type.Field("useTriggers", &ContactFilter2D::useTriggers);
    type.Field("useLayerMask", &ContactFilter2D::useLayerMask);
    type.Field("layerMask", &ContactFilter2D::layerMask);
    type.Field("useDepth", &ContactFilter2D::useDepth);
    type.Field("useOutsideDepth", &ContactFilter2D::useOutsideDepth);
    type.Field("minDepth", &ContactFilter2D::minDepth);
    type.Field("maxDepth", &ContactFilter2D::maxDepth);
    type.Field("useNormalAngle", &ContactFilter2D::useNormalAngle);
    type.Field("useOutsideNormalAngle", &ContactFilter2D::useOutsideNormalAngle);
    type.Field("minNormalAngle", &ContactFilter2D::minNormalAngle);
    type.Field("maxNormalAngle", &ContactFilter2D::maxNormalAngle);
}

}  // namespace engine
