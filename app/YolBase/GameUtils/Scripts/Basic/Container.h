#pragma once
#include <string>
#include <vector>

#include "app/YolBase/GameUtils/Scripts/Basic/Entity.h"
#include "engine/event/Event.h"
#include "engine/math/Vector3.h"

namespace YolBase::GameUtils::Scripts::Basic {

class Draggable;

// The entity that receives draggables: it takes one whose tagToCompare equals its own while it
// accepts objects, parks it under `storageParent` (at the next fixed slot, cycling, or at a
// random local point between the two corners), optionally animated, scaled and rotated, and
// raises onHandleInteraction. It also follows one hovering draggable at a time.
class Container : public Scripts::Entity {
public:
    enum class AnimationType { Linear = 0, Jump = 1 };

    bool acceptObjects = true;
    bool setSortingLayer = false;
    std::string sortingLayer;
    engine::Ref<engine::Transform> storageParent;
    engine::Event<engine::Transform*> onHandleInteraction;
    engine::Event<> onHandleTweenCompletion;
    engine::Event<> OnHoverEnterEvent;
    // Every frame the hovering draggable still overlaps (bounds test).
    engine::Event<> OnHoverStayEvent;
    engine::Event<> OnHoverExitEvent;
    // Raised by the timer tool when its hold time over this container is reached.
    engine::Event<> OnHoverInteractionEvent;
    bool setPositionOnHandle = true;
    bool useFixedPositions = false;
    // Local slots under storageParent.
    std::vector<engine::Vector3> fixedPositions;
    engine::Vector3 minStoragePosition;
    engine::Vector3 maxStoragePosition;
    bool animate = false;
    AnimationType animationType = AnimationType::Linear;
    float animDuration = 0.5f;
    // Height of the jump arc, in the storage parent's local units.
    float jumpHeight = 1.0f;
    bool setScaleOnHandle = false;
    // Uniform local scale for accepted objects (0 unless scene data sets it).
    float childLocalScale = 0.0f;
    float scalingDuration = 0.5f;
    bool setRotationOnHandle = false;
    // Local angles, degrees.
    engine::Vector3 childLocalRotation;
    float rotationDuration = 0.5f;

    void SetAcceptObjects(bool value) { acceptObjects = value; }
    // Whether the container took the draggable (see the class comment). Called on release.
    virtual bool OnHandlingObject(Draggable& draggable);
    // Whether a matching draggable hovers; the first one starts the tracked hover.
    bool OnHandlingHoverObject(Draggable& draggable);
    // Restores the defaults (fresh events drop every listener); the tag, the slot counter and
    // the hover state stay, and the creation step is not rerun.
    void ResetComponent();
    // Hover tracking.
    void Update() override;

    // Objects placed so far; only grows, so fixed slots are reused in a cycle.
    int positionIndex() const { return _positionIndex; }
    bool isHovering() const;

protected:
    void OnCreated() override;

private:
    void EndHover();

    int _positionIndex = 0;
    engine::Ref<engine::Collider2D> _hoverCollider;
    engine::Ref<engine::Collider2D> _selfCollider;
};

}  // namespace YolBase::GameUtils::Scripts::Basic
