/*
 * Receives dragged objects in two phases. While a drag goes on, OnHandlingHoverObject starts a
 * hover and Update keeps it alive or ends it by testing the overlap each frame. On release,
 * OnHandlingObject closes any hover, then parents, places, scales and rotates the object. The
 * hover state is held in two collider references: equal means idle, different means something
 * hovers.
 */
#include "app/YolBase/GameUtils/Scripts/Basic/Container.h"

#include "app/YolBase/GameUtils/Scripts/Basic/Draggable.h"
#include "app/extensions/Collider2DExtension.h"
#include "app/extensions/Vector3Extension.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenControl.h"

namespace YolBase::GameUtils::Scripts::Basic {
namespace tw = engine::tween;

// Both references start on the container's own collider, which is the idle state.
void Container::OnCreated() {
    Entity::OnCreated();
    _selfCollider = _interactionCollider2D;
    _hoverCollider = _interactionCollider2D;
}

bool Container::isHovering() const {
    // A hover whose draggable died still counts, so the frame check ends it with an exit.
    return _hoverCollider.get() != _selfCollider.get() || _hoverCollider.IsDestroyed();
}

void Container::EndHover() {
    _hoverCollider = _selfCollider;
}

// The result tells the dragging side whether to stop searching, not whether a hover began: it is
// also true while another draggable is already tracked, and then no second enter event is raised.
bool Container::OnHandlingHoverObject(Draggable& draggable) {
    if (!acceptObjects || draggable.tagToCompare != tagToCompare) return false;
    if (isHovering()) return true;
    engine::Collider2D* other = draggable.GetInteractionCollider();
    // Storing the container's own collider would read as idle, so no hover is started.
    if (!other || other == _selfCollider.get()) return true;  // nothing to follow
    // Set before the event, so a listener already sees isHovering() as true.
    _hoverCollider = engine::Ref<engine::Collider2D>(other);
    OnHoverEnterEvent.Invoke();
    return true;
}

void Container::Update() {
    if (!isHovering()) return;
    engine::Collider2D* hover = _hoverCollider.get();
    engine::Collider2D* self = _selfCollider.get();
    // A missing collider on either side counts as no overlap and ends the hover.
    if (hover && self && Library::Extensions::Collider2DExtension::IsOverlapping(*hover, *self)) {
        OnHoverStayEvent.Invoke();
        return;
    }
    // State goes back to idle before listeners run, so one of them may start a new hover without
    // losing it here.
    EndHover();
    OnHoverExitEvent.Invoke();
}

bool Container::OnHandlingObject(Draggable& draggable) {
    // A refusal changes nothing, so a hover in progress is left to Update.
    if (!acceptObjects || draggable.tagToCompare != tagToCompare) return false;
    // Closing the hover here pairs the enter event with an exit before the object is placed, and
    // keeps Update from raising another.
    if (isHovering()) {
        EndHover();
        OnHoverExitEvent.Invoke();
    }
    engine::Transform& object = draggable.transform();
    // The callbacks may run after the draggable is gone, so they hold a reference they can test.
    engine::Ref<Draggable> placed(draggable);
    // Both layer settings are read when this runs, so an animated placement uses their values at
    // that later moment.
    auto applySortingLayer = [this, placed] {
        if (!setSortingLayer || !placed) return;
        if (Scripts::SpriteRendererGroup* group = placed->SpriteRendererGroup())
            group->SetSortingLayer(sortingLayer);
    };
    if (engine::Transform* parent = storageParent.get()) {
        // Parenting comes first because the targets below are local to the new parent.
        object.SetParent(parent, true);
        if (setPositionOnHandle) {
            // Draggable::OnPointerUp has just started a move on this transform. Left running, it
            // would compete with the placement for the position.
            tw::Kill(object);
            engine::Vector3 target;
            if (useFixedPositions && !fixedPositions.empty()) {
                // With 3 slots, counts 0, 1, 2, 3 give slots 0, 1, 2, 0. The empty check above
                // keeps the divisor from being zero.
                target = fixedPositions[size_t(_positionIndex) % fixedPositions.size()];
            } else {
                target = Library::Extensions::Vector3Extension::Random(
                    object.localPosition(), minStoragePosition, maxStoragePosition);
            }
            // Random placements count too, so switching to fixed slots later continues from the
            // running count.
            ++_positionIndex;
            if (!animate) {
                // No tween runs here, so onHandleTweenCompletion is not raised.
                object.SetLocalPosition(target);
            } else if (animationType == AnimationType::Linear) {
                // The layer changes on landing, just before the completion event. The link to this
                // container matters because the callbacks use its members.
                tw::NewSequence()
                    .Append(tw::LocalMoveTo(object, target, animDuration))
                    .AppendCallback([this, applySortingLayer] {
                        applySortingLayer();
                        onHandleTweenCompletion.Invoke();
                    })
                    .SetTarget(object)
                    .SetLink(*this);
            } else {
                engine::Ref<engine::Transform> moved(object);
                // The layer changes halfway, at 0.25 s for a duration of 0.5, while the object is
                // in the air. The last callback sets the exact target before reporting completion.
                tw::NewSequence()
                    .Append(tw::LocalJump(object, target, jumpHeight, 1, animDuration))
                    .InsertCallback(animDuration / 2, applySortingLayer)
                    .InsertCallback(animDuration,
                                    [this, moved, target] {
                                        if (moved) moved->SetLocalPosition(target);
                                        onHandleTweenCompletion.Invoke();
                                    })
                    .SetTarget(object)
                    .SetLink(*this);
            }
        }
    }
    // Scale and rotation apply even without a storage parent. They must start after the Kill
    // above, which would stop them.
    if (setScaleOnHandle) tw::ScaleTo(object, childLocalScale, scalingDuration);
    if (setRotationOnHandle)
        tw::LocalRotateTo(object, childLocalRotation, rotationDuration, tw::RotateMode::Fast);
    // Only for placement without animation; the sequences above change the layer in their own
    // callbacks.
    if (setSortingLayer && !animate) applySortingLayer();
    // Raised at once, so an animated object is still on its way when listeners run.
    onHandleInteraction.Invoke(&object);
    return true;
}

void Container::ResetComponent() {
    acceptObjects = true;
    setSortingLayer = false;
    sortingLayer.clear();
    storageParent = {};
    onHandleInteraction = {};
    onHandleTweenCompletion = {};
    OnHoverEnterEvent = {};
    OnHoverStayEvent = {};
    OnHoverExitEvent = {};
    OnHoverInteractionEvent = {};
    setPositionOnHandle = true;
    useFixedPositions = false;
    fixedPositions.clear();
    minStoragePosition = {};
    maxStoragePosition = {};
    animDuration = 0.5f;
    jumpHeight = 1.0f;
    animate = false;
    animationType = AnimationType::Linear;
    setScaleOnHandle = false;
    // If setScaleOnHandle is turned on again while this is 0, accepted objects shrink to nothing.
    childLocalScale = 0.0f;
    scalingDuration = 0.5f;
    setRotationOnHandle = false;
    childLocalRotation = {};
    rotationDuration = 0.5f;
}

// The numbers must stay equal to the enum's values in the header.
ENGINE_REFLECT_ENUM(Container::AnimationType, "YolBase.GameUtils.Scripts.Basic.Container.AnimationType",
                    {{"Linear", 0}, {"Jump", 1}});

// The slot counter and the two collider references are runtime state and are not registered.
ENGINE_REFLECT(Container, "YolBase.GameUtils.Scripts.Basic.Container") {
    using T = Container;
    type.Base<Scripts::Entity>();
    type.Field("acceptObjects", &T::acceptObjects);
    type.Field("setSortingLayer", &T::setSortingLayer);
    type.Field("sortingLayer", &T::sortingLayer);
    type.Field("storageParent", &T::storageParent);
    type.Field("onHandleInteraction", &T::onHandleInteraction);
    type.Field("onHandleTweenCompletion", &T::onHandleTweenCompletion);
    type.Field("OnHoverEnterEvent", &T::OnHoverEnterEvent);
    type.Field("OnHoverStayEvent", &T::OnHoverStayEvent);
    type.Field("OnHoverExitEvent", &T::OnHoverExitEvent);
    type.Field("OnHoverInteractionEvent", &T::OnHoverInteractionEvent);
    type.Field("setPositionOnHandle", &T::setPositionOnHandle);
    type.Field("useFixedPositions", &T::useFixedPositions);
    type.Field("fixedPositions", &T::fixedPositions);
    type.Field("minStoragePosition", &T::minStoragePosition);
    type.Field("maxStoragePosition", &T::maxStoragePosition);
    type.Field("animate", &T::animate);
    type.Field("animationType", &T::animationType);
    type.Field("animDuration", &T::animDuration);
    type.Field("jumpHeight", &T::jumpHeight);
    type.Field("setScaleOnHandle", &T::setScaleOnHandle);
    type.Field("childLocalScale", &T::childLocalScale);
    type.Field("scalingDuration", &T::scalingDuration);
    type.Field("setRotationOnHandle", &T::setRotationOnHandle);
    type.Field("childLocalRotation", &T::childLocalRotation);
    type.Field("rotationDuration", &T::rotationDuration);
    type.Method("SetAcceptObjects", &T::SetAcceptObjects);
    type.Method("ResetComponent", &T::ResetComponent);
}

}  // namespace YolBase::GameUtils::Scripts::Basic
