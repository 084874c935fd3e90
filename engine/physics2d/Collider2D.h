#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/physics2d/Affine2D.h"
#include "engine/physics2d/ColliderDistance2D.h"
#include "engine/physics2d/ContactFilter2D.h"
#include "engine/physics2d/PhysicsMaterial2D.h"
#include "engine/physics2d/ShapePart2D.h"

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;

// Base of the 2D colliders. A collider belongs to the nearest Rigidbody2D on its object or an
// ancestor; without one it belongs to a static body of its own that follows its transform.
// Its shape follows the transform's world scale (negative scale mirrors it). Shapes are (re)built
// lazily, before the next physics step or query, so changes made now are seen by the next query.
// Sizes and offsets are in the object's local space (world units before scale, see
// engine/math/Units.h).
class Collider2D : public Behaviour {
public:
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);
    Vector2 offset() const { return offset_; }
    void SetOffset(const Vector2& value);
    // Mass per unit area, used when the body's useAutoMass is on.
    float density() const { return density_; }
    void SetDensity(float value);
    // The collider's own material; when unset the body's, else the defaults (0.4, 0).
    Ref<PhysicsMaterial2D> sharedMaterial() const { return material_; }
    void SetSharedMaterial(const Ref<PhysicsMaterial2D>& material);
    float friction() const;
    float bounciness() const;

    // The body this collider is part of, or nullptr (a static collider).
    Rigidbody2D* attachedRigidbody() const;
    // World-space box around the shape at the current transforms; empty (zero centre and
    // size) while the collider is disabled or its object inactive, as the platform reports.
    Bounds bounds() const;
    // Number of Box2D fixtures the shape currently uses (0: disabled, empty or degenerate).
    int shapeCount() const;

    // Whether the world point lies inside the shape (current transforms).
    bool OverlapPoint(const Vector2& point) const;
    // Touching as of the last physics step: a contact or trigger overlap that produces reports.
    bool IsTouching(const Collider2D& other) const;
    bool IsTouching(const Collider2D& other, const ContactFilter2D& filter) const;
    bool IsTouching(const ContactFilter2D& filter) const;
    bool IsTouchingLayers(int layerMask = ~0) const;
    // Colliders touching this one as of the last step; returns their number.
    int GetContacts(std::vector<Collider2D*>& results) const;
    // Closest points (or penetration) between the two shapes at the current transforms.
    ColliderDistance2D Distance(const Collider2D& other) const;
    // Colliders whose shapes overlap this one now, in the order the broad phase yields them;
    // results is cleared first. Returns the count.
    int OverlapCollider(const ContactFilter2D& filter, std::vector<Collider2D*>& results) const;

    // Sizes a collider added at run time: the render module installs a provider that returns the
    // local rectangle of the object's sprite (or mesh); without one, or when it returns nothing,
    // colliders take a 1 x 1 unit square centred on the object. Called from Awake only when no
    // size was set before (scene data and clones set theirs first).
    static inline std::function<std::optional<Rect>(const GameObject& object)> defaultSizeProvider;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformParentChanged() override;

protected:
    Collider2D() = default;
    // Appends the convex pieces of the shape mapped into body space by `toBody`, which takes
    // the object's local space (offset not applied) to the body's.
    virtual void BuildParts(const Affine2D& toBody, std::vector<ShapePart2D>& out) const = 0;
    // Gives a run-time collider the size of `localRect` (see defaultSizeProvider).
    virtual void ApplyDefaultSize(const Rect& localRect) = 0;
    // Subtypes call these from their setters: the shape is rebuilt before the next step or query.
    void MarkShapeChanged() { ++shapeVersion_; }
    void MarkShapeAssigned() { shapeAssigned_ = true; }
    bool offsetAssigned() const { return offsetAssigned_; }
    // Sets the offset without marking it as assigned (default sizing).
    void SetDefaultOffset(Vector2 value);

private:
    friend class PhysicsWorld2D;
    friend class Rigidbody2D;

    bool isTrigger_ = false;
    Vector2 offset_;
    float density_ = 1.0f;
    Ref<PhysicsMaterial2D> material_;
    bool shapeAssigned_ = false;
    bool offsetAssigned_ = false;
    uint32_t shapeVersion_ = 0;

    // Physics world state, managed by PhysicsWorld2D (the world owns bodies and fixtures).
    int registryIndex_ = -1;
    bool needsAttach_ = true;
    Rigidbody2D* attached_ = nullptr;  // non-owning; cleared by the body when it leaves
    b2Body* body_ = nullptr;
    bool ownsBody_ = false;
    std::vector<b2Fixture*> fixtures_;
    std::vector<ShapePart2D> parts_;  // body space, as built into fixtures_
    Affine2D builtAffine_;
    uint32_t builtVersion_ = ~0u;
    int builtMaterial_ = 0;  // instance id, 0 for none
    uint32_t builtMaterialVersion_ = 0;
    int builtLayer_ = -1;
    Vector2 lastPosition_;  // own static body: transform pose it was last placed at
    float lastAngle_ = 0.0f;
};

}  // namespace engine
