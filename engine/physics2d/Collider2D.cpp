/*
 * Holds the settings shared by the 2D colliders and passes world queries on to PhysicsWorld2D.
 * Enabling registers the collider with the world and disabling removes it; a negative
 * registryIndex_ means it is not registered, and queries then return an empty result. Setters that
 * affect the shape bump a version instead of rebuilding, so bounds and shapeCount call
 * SyncCollider before they read the built parts or fixtures. Awake gives a collider without an
 * assigned shape its default size.
 */
#include "engine/physics2d/Collider2D.h"

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/reflect/TypeRegistry.h"
// The math codecs build on the registry, so they come after it.
#include "engine/reflect/MathCodecs.h"

namespace engine {

Collider2D::~Collider2D() {
    // Covers a collider destroyed while still registered, which would leave the world with a
    // dangling pointer. Find is checked for null because the world may be gone by now.
    if (registryIndex_ >= 0) {
        if (PhysicsWorld2D* world = PhysicsWorld2D::Find()) world->RemoveCollider(*this, false);
    }
}

void Collider2D::SetIsTrigger(bool value) {
    // Writing the same value again costs no rebuild.
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    MarkShapeChanged();
}

void Collider2D::SetOffset(const Vector2& value) {
    offset_ = value;
    offsetAssigned_ = true;
    MarkShapeChanged();
}

// Leaves offsetAssigned_ false, so a later default sizing may still move the offset, while one set
// through SetOffset is kept.
void Collider2D::SetDefaultOffset(Vector2 value) {
    offset_ = value;
    MarkShapeChanged();
}

void Collider2D::SetDensity(float value) {
    density_ = value;
    MarkShapeChanged();
}

// Does not bump the shape version: the material last built is tracked apart from it, in
// builtMaterial_ and builtMaterialVersion_.
void Collider2D::SetSharedMaterial(const Ref<PhysicsMaterial2D>& material) {
    material_ = material;
}

// The first material found wins: the collider's own, then the attached body's, then the default
// constant. bounciness() follows the same order.
float Collider2D::friction() const {
    if (const PhysicsMaterial2D* m = material_.get()) return m->friction();
    if (Rigidbody2D* rb = attachedRigidbody(); rb && rb->sharedMaterial())
        return rb->sharedMaterial()->friction();
    return PhysicsMaterial2D::DEFAULT_FRICTION;
}

float Collider2D::bounciness() const {
    if (const PhysicsMaterial2D* m = material_.get()) return m->bounciness();
    if (Rigidbody2D* rb = attachedRigidbody(); rb && rb->sharedMaterial())
        return rb->sharedMaterial()->bounciness();
    return PhysicsMaterial2D::DEFAULT_BOUNCINESS;
}

// Walks from the collider's own object up to the root on each call. A Rigidbody2D that is not
// registered with the world is passed over, so the search can end at a body further up.
Rigidbody2D* Collider2D::attachedRigidbody() const {
    for (const Transform* at = &transform(); at; at = at->parent()) {
        for (auto& component : at->gameObject().components()) {
            auto* rb = dynamic_cast<Rigidbody2D*>(component.get());
            if (rb && rb->registryIndex_ >= 0) return rb;
        }
    }
    return nullptr;
}

Bounds Collider2D::bounds() const {
    if (registryIndex_ < 0) return Bounds();
    // Must come before body_ and parts_ are read, since pending shape changes are applied only
    // here or at the next step or query.
    PhysicsWorld2D::Get().SyncCollider(*this);
    if (!body_ || parts_.empty()) return Bounds();
    const b2Transform& xf = body_->GetTransform();
    // Starting from inverted infinities lets the first point set both corners.
    Vector2 lo(Mathf::Infinity, Mathf::Infinity), hi(Mathf::NegativeInfinity, Mathf::NegativeInfinity);
    auto grow = [&](Vector2 p, float r) {
        b2Vec2 w = b2Mul(xf, b2Vec2(p.x, p.y));
        lo = Vector2::Min(lo, Vector2(w.x - r, w.y - r));
        hi = Vector2::Max(hi, Vector2(w.x + r, w.y + r));
    };
    for (const ShapePart2D& part : parts_) {
        // A circle stores only its centre, so the box grows by its radius: centre (2, 1) with
        // radius 0.5 spans (1.5, 0.5) to (2.5, 1.5). Other kinds are bounded by their points
        // alone.
        float r = part.kind == ShapePart2D::Kind::Circle ? part.radius : 0.0f;
        for (Vector2 p : part.points) grow(p, r);
    }
    float z = transform().position().z;
    Bounds result;
    result.SetMinMax(Vector3(lo.x, lo.y, z), Vector3(hi.x, hi.y, z));
    return result;
}

int Collider2D::shapeCount() const {
    if (registryIndex_ < 0) return 0;
    PhysicsWorld2D::Get().SyncCollider(*this);
    return int(fixtures_.size());
}

bool Collider2D::OverlapPoint(const Vector2& point) const {
    if (registryIndex_ < 0) return false;
    return PhysicsWorld2D::Get().TestPoint(*this, point);
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    return registryIndex_ >= 0 && PhysicsWorld2D::Get().IsTouching(*this, other);
}

bool Collider2D::IsTouching(const Collider2D& other, const ContactFilter2D& filter) const {
    return IsTouching(other) && !filter.IsFiltering(other);
}

bool Collider2D::IsTouching(const ContactFilter2D& filter) const {
    std::vector<Collider2D*> touching;
    GetContacts(touching);
    for (Collider2D* other : touching) {
        if (!filter.IsFiltering(*other)) return true;
    }
    return false;
}

bool Collider2D::IsTouchingLayers(int layerMask) const {
    std::vector<Collider2D*> touching;
    GetContacts(touching);
    for (Collider2D* other : touching) {
        // The layer number picks one bit, so layer 3 matches a mask containing 8. The & 31 keeps
        // the shift within the 32 bits of the mask.
        if (layerMask & (1 << (other->gameObject().layer & 31))) return true;
    }
    return false;
}

int Collider2D::GetContacts(std::vector<Collider2D*>& results) const {
    results.clear();
    if (registryIndex_ >= 0) PhysicsWorld2D::Get().TouchingOf(*this, results);
    return int(results.size());
}

ColliderDistance2D Collider2D::Distance(const Collider2D& other) const {
    if (registryIndex_ < 0 || other.registryIndex_ < 0) return ColliderDistance2D();
    return PhysicsWorld2D::Get().Distance(*this, other);
}

int Collider2D::OverlapCollider(const ContactFilter2D& filter, std::vector<Collider2D*>& results) const {
    return Physics2D::OverlapCollider(*this, filter, results);
}

void Collider2D::Awake() {
    // A size set before Awake, for example by scene data, must not be overwritten by the default
    // one.
    if (shapeAssigned_) return;
    std::optional<Rect> rect;
    if (defaultSizeProvider) rect = defaultSizeProvider(gameObject());
    ApplyDefaultSize(rect ? *rect : Rect(-0.5f, -0.5f, 1.0f, 1.0f));
}

void Collider2D::OnEnable() {
    PhysicsWorld2D::Get().AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (PhysicsWorld2D* world = PhysicsWorld2D::Find()) world->RemoveCollider(*this);
}

void Collider2D::OnDestroy() {
    if (PhysicsWorld2D* world = PhysicsWorld2D::Find()) world->RemoveCollider(*this);
}

// A new parent chain can have a different nearest body, so the attachment is worked out again.
void Collider2D::OnTransformParentChanged() {
    if (registryIndex_ >= 0) PhysicsWorld2D::Get().ReattachCollider(*this);
}

// Properties are written through the setters, so values set by reflection also mark the shape and
// the offset as the setters do.
ENGINE_REFLECT(Collider2D, "engine.Collider2D") {
    type.Base<Behaviour>();
    type.Property("isTrigger", &Collider2D::isTrigger, &Collider2D::SetIsTrigger);
    type.Property("offset", &Collider2D::offset, &Collider2D::SetOffset);
    type.Property("density", &Collider2D::density, &Collider2D::SetDensity);
    type.Property("sharedMaterial", &Collider2D::sharedMaterial, &Collider2D::SetSharedMaterial);
    type.Method("SetIsTrigger", &Collider2D::SetIsTrigger);
}

}  // namespace engine
