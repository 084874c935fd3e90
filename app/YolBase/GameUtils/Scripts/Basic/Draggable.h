#pragma once
#include <string>

#include "app/YolBase/GameUtils/Scripts/Basic/Entity.h"
#include "app/YolBase/GameUtils/Scripts/Basic/SpriteRendererGroup.h"
#include "engine/audio/AudioClip.h"
#include "engine/event/Event.h"
#include "engine/input/IDragHandler.h"
#include "engine/input/IPointerDownHandler.h"
#include "engine/input/IPointerUpHandler.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/tween/Ease.h"

namespace YolBase::GameUtils::Scripts::Basic {

namespace HoverAction {
class HoverAction;
}
class Container;

// An entity that follows the finger and is offered, on release, to the containers its
// interaction collider overlaps; the first that accepts takes it. Otherwise it goes back by
// `onIncorrectHandle` (by default a shake, then a move back). While held it is drawn on the
// "Selection" sorting layer. With `isHover` it drives the HoverAction on its object.
// Input is ignored while `isDraggable` is off, which also covers the reset moves.
class Draggable : public Scripts::Entity,
                  public engine::IPointerDownHandler,
                  public engine::IDragHandler,
                  public engine::IPointerUpHandler {
public:
    // What a rejected drop does.
    enum class ObjectResetType { None = 0, ResetPosition = 1, ShakeAndResetPosition = 2 };
    // Where the tongs tools hold an item.
    enum class AnchorDirection {
        TopLeft = 0,
        TopCenter = 1,
        TopRight = 2,
        MiddleLeft = 3,
        MiddleCenter = 4,
        MiddleRight = 5,
        BottomLeft = 6,
        BottomCenter = 7,
        BottomRight = 8
    };

    // Each follow move lasts dragDelay x 0.5 s.
    float dragDelay = 0.6f;
    bool isDraggable = true;
    ObjectResetType onIncorrectHandle = ObjectResetType::ShakeAndResetPosition;
    // Seconds of the move back.
    float resetDuration = 0.5f;
    bool isHover = false;
    engine::Event<> onPointerDownEvent;
    engine::Event<> onDragEvent;
    engine::Event<> onCorrectHandledEvent;
    // Its first code listener is the built-in reset.
    engine::Event<> onIncorrectHandledEvent;
    // Raised on every accepted release, before the correct or incorrect event.
    engine::Event<> onPointerUpEvent;
    engine::Event<> onHoverEvent;
    engine::Ref<engine::AudioClip> correctFeedbackClip;
    engine::Ref<engine::AudioClip> incorrectFeedbackClip;
    bool playCorrectFeedbackSound = false;
    bool playIncorrectFeedbackSound = false;
    bool shouldScale = false;
    // Local scale x and y while dragged (z becomes 1).
    float draggingScale = 1.0f;
    float scalingDuration = 0.5f;
    engine::tween::Ease scalingEase = engine::tween::Ease::InOutCubic;
    bool shouldRotate = false;
    // World z angle, degrees, while dragged.
    float rotationAngle = 1.0f;
    float rotationDuration = 0.5f;
    engine::tween::Ease rotationEase = engine::tween::Ease::InOutCubic;
    // Area the object may not leave; its collider is switched off at start so it catches no
    // touches, and its bounds are taken once, at creation.
    engine::Ref<engine::BoxCollider2D> boundingBox;
    bool useSelectionLayer = true;
    // Axis locks. A locked value is the local coordinate remembered at the press, applied as a
    // world coordinate (objects rely on a parent at the origin with unit scale).
    bool restrictXAxis = false;
    bool restrictYAxis = false;

    void Start() override;

    void SetIsDraggable(bool value) { isDraggable = value; }
    // Local position at the press.
    engine::Vector3 InitialPos() const { return _initialPos; }
    void SetInitialPos(const engine::Vector3& value) { _initialPos = value; }
    Scripts::SpriteRendererGroup* SpriteRendererGroup() const { return _spriteRendererGroup.get(); }
    bool isPointerDown() const { return _isPointerDown; }

    // ResetPosition(onIncorrectHandle, duration).
    void ResetPosition(float duration);
    // Blocks dragging and sends the object back by `resetType`; dragging returns when the
    // moves end (for None on a later frame, or after the scale back).
    void ResetPosition(ObjectResetType resetType, float duration);
    // Restores the defaults (fresh events drop scene-bound listeners too), keeps the axis
    // locks, the selection-layer switch and the tag, and reruns the creation and start steps.
    void ResetComponent();

    void OnPointerDown(engine::PointerEventData& eventData) final;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

protected:
    void OnCreated() override;

private:
    void StartStep();
    void CalculateBoundingBox();
    engine::Vector3 PointerWorldPoint(const engine::PointerEventData& eventData) const;
    engine::Vector3 TargetPoint(const engine::PointerEventData& eventData) const;
    void HandleMovementAndScale(float moveDuration);
    void RestoreSortingLayer();

    engine::Ref<engine::Camera> _camera;
    std::string _prevSortingLayer;
    engine::Vector3 _initialPos;
    float _initialRotation = 0.0f;
    engine::Vector3 _posDelta;
    engine::Ref<Scripts::SpriteRendererGroup> _spriteRendererGroup;
    engine::Bounds _boundingBoxBounds;
    engine::Bounds _bounds;
    bool _hasBounds = false;
    engine::Vector3 _initialScale{1, 1, 1};
    bool _isPointerDown = false;
    engine::Ref<HoverAction::HoverAction> _hoverAction;
};

}  // namespace YolBase::GameUtils::Scripts::Basic
