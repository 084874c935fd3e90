/*
 * Lets the pointer pick up an object, drag it and drop it into a Container. A press records the
 * object's pose and sorting layer, a drag tweens it towards the pointer and reports hovers, and a
 * release offers it to the containers it overlaps. If none takes it, the incorrect event fires,
 * and a listener added in OnCreated sends the object back to the recorded pose. isDraggable is off
 * during that return and comes back on when it ends.
 */
#include "app/YolBase/GameUtils/Scripts/Basic/Draggable.h"

#include <algorithm>

#include "app/YolBase/GameUtils/Scripts/Basic/Container.h"
#include "app/YolBase/GameUtils/Scripts/Basic/HoverAction/HoverAction.h"
#include "app/YolBase/GameUtils/Scripts/Basic/SortingLayers.h"
#include "app/Zavrin/Modules/AudioHandler/AudioHandler.h"
#include "app/extensions/ComponentExtensions.h"
#include "engine/base/Error.h"
#include "engine/core/GameObject.h"
#include "engine/input/PointerEventData.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenControl.h"

namespace YolBase::GameUtils::Scripts::Basic {
namespace {
using Zavrin::Modules::AudioHandler::AudioHandler;
namespace tw = engine::tween;

// A clip of the draggable's own wins over the handler's standard right or wrong sound. Without an
// audio handler the call is silent.
void PlayFeedback(const engine::Ref<engine::AudioClip>& clip, bool right) {
    AudioHandler* audio = AudioHandler::Instance();
    if (!audio) return;
    if (engine::AudioClip* own = clip.get())
        audio->PlaySound(own);
    else if (right)
        audio->PlayRightSound();
    else
        audio->PlayWrongSound();
}
}  // namespace

void Draggable::OnCreated() {
    Entity::OnCreated();
    // The reset is an ordinary listener, so replacing the event object also removes it. It reads
    // the reset type and duration when the event fires, so later changes to them count.
    onIncorrectHandledEvent.AddListener(*this, [this] { ResetPosition(onIncorrectHandle, resetDuration); });
    // The box's bounds are copied now because StartStep disables the box; all later clamping works
    // from the copy.
    _hasBounds = bool(boundingBox);
    if (_hasBounds) {
        _boundingBoxBounds = boundingBox->bounds();
        CalculateBoundingBox();
    }
}

void Draggable::Start() {
    StartStep();
}

// Kept apart from Start so that ResetComponent can run it again.
void Draggable::StartStep() {
    _camera = engine::Ref<engine::Camera>(engine::Camera::main());
    if (_hasBounds && boundingBox) boundingBox->SetEnabled(false);
    // The sound flags are read only here, so switching one later has no effect until this step
    // runs again. The clip itself is read at play time.
    if (playCorrectFeedbackSound) {
        onCorrectHandledEvent.AddListener(*this, [this] { PlayFeedback(correctFeedbackClip, true); });
    }
    if (playIncorrectFeedbackSound) {
        onIncorrectHandledEvent.AddListener(*this, [this] { PlayFeedback(incorrectFeedbackClip, false); });
    }
    if (isHover)
        _hoverAction = engine::Ref<HoverAction::HoverAction>(GetComponent<HoverAction::HoverAction>());
    // An existing group is used as it is; only one added here is filled from the children.
    Scripts::SpriteRendererGroup* group = GetComponent<Scripts::SpriteRendererGroup>();
    if (!group) {
        group = &gameObject().AddComponent<Scripts::SpriteRendererGroup>();
        group->PopulateSpriteRenderersWithChildren();
    }
    _spriteRendererGroup = engine::Ref<Scripts::SpriteRendererGroup>(group);
}

// Shrinks the box by half the touch collider's size on each side so that the whole object stays
// inside, not just its centre. A box from -5 to 5 with a touch width of 2 leaves -4 to 4 for the
// position. The object is then moved inside at once.
void Draggable::CalculateBoundingBox() {
    engine::Vector3 size;
    if (engine::Collider2D* touch = _touchCollider2D.get()) size = touch->bounds().size();
    engine::Vector3 min = _boundingBoxBounds.min();
    engine::Vector3 max = _boundingBoxBounds.max();
    min.x += size.x / 2;
    min.y += size.y / 2;
    max.x -= size.x / 2;
    max.y -= size.y / 2;
    _bounds.SetMinMax(min, max);
    engine::Vector3 position = transform().position();
    // For an object larger than the box the shrunken edges cross, and std::clamp needs low <=
    // high. Raising the upper limit to the lower one pins the object to the lower edge.
    position.x = std::clamp(position.x, _bounds.min().x, std::max(_bounds.min().x, _bounds.max().x));
    position.y = std::clamp(position.y, _bounds.min().y, std::max(_bounds.min().y, _bounds.max().y));
    transform().SetPosition(position);
}

// Falls back to the current main camera when the stored one is gone, and to raw screen coordinates
// when there is none.
engine::Vector3 Draggable::PointerWorldPoint(const engine::PointerEventData& eventData) const {
    engine::Camera* camera = _camera.get();
    if (!camera) camera = engine::Camera::main();
    engine::Vector3 screen(eventData.position.x, eventData.position.y, 0.0f);
    return camera ? camera->ScreenToWorldPoint(screen) : screen;
}

engine::Vector3 Draggable::TargetPoint(const engine::PointerEventData& eventData) const {
    // The offset taken at the press keeps the grabbed spot under the pointer: an object at x 3
    // pressed at 2.5 has offset 0.5, so a pointer at 4 gives 4.5.
    engine::Vector3 target = PointerWorldPoint(eventData) + _posDelta;
    if (restrictXAxis && restrictYAxis)
        target = _initialPos;
    else if (restrictXAxis)
        target.x = _initialPos.x;
    else if (restrictYAxis)
        target.y = _initialPos.y;
    // Clamping comes last, so the box also limits an axis that is held by a restriction.
    if (_hasBounds) {
        target.x = std::clamp(target.x, _bounds.min().x, std::max(_bounds.min().x, _bounds.max().x));
        target.y = std::clamp(target.y, _bounds.min().y, std::max(_bounds.min().y, _bounds.max().y));
    }
    return target;
}

void Draggable::OnPointerDown(engine::PointerEventData& eventData) {
    if (!isDraggable) return;
    _isPointerDown = true;
    engine::Transform& t = transform();
    // The pose must be saved before the tweens below change it, since ResetPosition returns to
    // these values.
    _initialRotation = t.eulerAngles().z;
    _initialPos = t.localPosition();
    _initialScale = t.localScale();
    Scripts::SpriteRendererGroup* group = _spriteRendererGroup.get();
    // Read before the selection layer is set, or the reset would restore the selection layer.
    _prevSortingLayer = group ? group->SortingLayer() : std::string();
    if (useSelectionLayer && group) group->SetSortingLayer(Scripts::SortingLayers::Selection);
    _posDelta = t.position() - PointerWorldPoint(eventData);
    // Worked out again on each press because the touch collider's size can change, and before the
    // drag scaling starts, so the margin comes from the size at rest.
    if (_hasBounds) CalculateBoundingBox();
    onPointerDownEvent.Invoke();
    if (isHover && _hoverAction) _hoverAction->OnPointerDown(*this);
    if (shouldRotate) {
        tw::RotateTo(t, {0, 0, rotationAngle}, rotationDuration, tw::RotateMode::Fast).SetEase(rotationEase);
    }
    // draggingScale is an absolute scale, not a factor: an object at scale 2 with a value of 1.2
    // shrinks to 1.2 while held.
    if (shouldScale)
        tw::ScaleTo(t, engine::Vector3(draggingScale, draggingScale, 1), scalingDuration)
            .SetEase(scalingEase);
}

void Draggable::OnDrag(engine::PointerEventData& eventData) {
    // A drag counts only after a press that was accepted, so a press made while dragging was off
    // stays without effect.
    if (!isDraggable || !_isPointerDown) return;
    onDragEvent.Invoke();
    // Half of dragDelay is the tween time, 0.3 s for 0.6. OutBack runs slightly past the target
    // before settling.
    tw::MoveTo(transform(), TargetPoint(eventData), dragDelay * 0.5f).SetEase(tw::Ease::OutBack);
    if (!isHover) return;
    for (engine::Collider2D* hit : OverlappingInteractionColliders()) {
        // A collider that belongs to no container is passed over.
        Container* container = OwnerOfHit<Container>(*hit);
        if (!container) continue;
        if (!container->OnHandlingHoverObject(*this)) continue;
        if (HoverAction::HoverAction* hover = _hoverAction.get()) hover->OnDrag(*this, *container);
        onHoverEvent.Invoke();
        // The first container that accepts the hover ends the search, so one drag event reports at
        // most one hover.
        break;
    }
}

void Draggable::OnPointerUp(engine::PointerEventData& eventData) {
    if (!_isPointerDown) return;
    // Game code that switched dragging off mid-drag owns the object now: only the press ends.
    _isPointerDown = false;
    if (!isDraggable) return;

    // Stops the drag move and any unfinished press scaling or rotation. It must come before the
    // containers are asked, as an accepting one starts its own tweens on this transform.
    tw::Kill(transform());
    tw::MoveTo(transform(), TargetPoint(eventData), dragDelay * 0.5f).SetEase(tw::Ease::Linear);
    engine::Ref<Container> accepted;
    // Containers are asked in the order of the hits, and the first to accept takes the object.
    for (engine::Collider2D* hit : OverlappingInteractionColliders()) {
        Container* container = OwnerOfHit<Container>(*hit);
        if (!container) continue;
        if (container->OnHandlingObject(*this)) {
            accepted = engine::Ref<Container>(container);
            break;
        }
    }
    // Raised for both outcomes and ahead of the result event. The container has already raised its
    // own onHandleInteraction by now.
    onPointerUpEvent.Invoke();
    if (accepted) {
        onCorrectHandledEvent.Invoke();
        if (isHover && _hoverAction) _hoverAction->OnPointerUp(*this, accepted.get());
    } else {
        // This is what sends the object back, through the listener from OnCreated.
        onIncorrectHandledEvent.Invoke();
        if (isHover && _hoverAction) _hoverAction->OnPointerUp(*this, nullptr);
    }
}

void Draggable::ResetPosition(float duration) {
    ResetPosition(onIncorrectHandle, duration);
}

// Returns to the pose saved by the last accepted press, in the manner that resetType selects.
void Draggable::ResetPosition(ObjectResetType resetType, float duration) {
    // Blocks new presses during the return. One accepted midway would save a half-finished pose as
    // the new home.
    isDraggable = false;
    engine::Transform& t = transform();
    switch (resetType) {
        case ObjectResetType::ShakeAndResetPosition:
            tw::Kill(t);
            // The way home starts only when the shake completes, so the total time is the shake
            // plus the return.
            tw::PunchRotation(t, {0, 0, 30}, 0.5f, 10, 5.0f)
                .SetEase(tw::Ease::InOutSine)
                .SetLink(*this)
                .OnComplete([this, duration] { HandleMovementAndScale(duration); });
            break;
        case ObjectResetType::ResetPosition:
            tw::Kill(t);
            HandleMovementAndScale(duration);
            break;
        // The position is left alone, so the move begun at release runs on and the object stays
        // where it was dropped. Only layer, scale and rotation are restored.
        case ObjectResetType::None:
            RestoreSortingLayer();
            if (shouldScale) tw::ScaleTo(t, _initialScale, scalingDuration).SetEase(scalingEase);
            if (shouldRotate) {
                tw::RotateTo(t, {0, 0, _initialRotation}, rotationDuration, tw::RotateMode::Fast)
                    .SetEase(rotationEase);
            }
            // Dragging comes back once the scaling has had its time, or with zero delay when there
            // is none. The rotation is not waited for.
            Library::Extensions::ComponentExtensions::Invoke(
                *this, [this] { isDraggable = true; }, shouldScale ? scalingDuration : 0.0f, false);
            break;
        default:
            throw engine::ArgumentOutOfRangeError("resetType: unknown Draggable.ObjectResetType " +
                                                  std::to_string(int(resetType)));
    }
}

void Draggable::HandleMovementAndScale(float moveDuration) {
    engine::Transform& t = transform();
    // _initialPos was saved as a local position, so it holds only while the parent is the same as
    // at the press.
    tw::Tween move = tw::LocalMoveTo(t, _initialPos, moveDuration).SetEase(tw::Ease::InOutSine);
    if (shouldRotate) {
        tw::RotateTo(t, {0, 0, _initialRotation}, rotationDuration, tw::RotateMode::Fast)
            .SetEase(rotationEase);
    }
    // Stays empty without scaling; the choice below tests shouldScale first and so never picks the
    // empty tween.
    tw::Tween scale;
    if (shouldScale) scale = tw::ScaleTo(t, _initialScale, scalingDuration).SetEase(scalingEase);
    // The finishing work runs once, when the later of the move and the scale ends.
    tw::Tween& last = shouldScale && moveDuration <= scalingDuration ? scale : move;
    // With scaling on, a move of 0.5 s and a scale of 0.5 s finish through the scale, while a move
    // of 0.8 s finishes through the move. The rotation has no say in it.
    last.SetLink(*this).OnComplete([this] {
        RestoreSortingLayer();
        isDraggable = true;
    });
}

void Draggable::RestoreSortingLayer() {
    if (Scripts::SpriteRendererGroup* group = _spriteRendererGroup.get())
        group->SetSortingLayer(_prevSortingLayer);
}

// Restores defaults and then repeats both setup steps. The selection layer flag and the axis
// restrictions keep their values.
void Draggable::ResetComponent() {
    dragDelay = 0.6f;
    isDraggable = true;
    onIncorrectHandle = ObjectResetType::ShakeAndResetPosition;
    resetDuration = 0.5f;
    isHover = false;
    // The events must be emptied before OnCreated runs below, or its reset listener would be
    // attached twice.
    onPointerDownEvent = {};
    onDragEvent = {};
    onCorrectHandledEvent = {};
    onIncorrectHandledEvent = {};
    onPointerUpEvent = {};
    onHoverEvent = {};
    correctFeedbackClip = {};
    incorrectFeedbackClip = {};
    playCorrectFeedbackSound = false;
    playIncorrectFeedbackSound = false;
    shouldScale = false;
    shouldRotate = false;
    scalingEase = engine::tween::Ease::InOutCubic;
    rotationEase = engine::tween::Ease::InOutCubic;
    draggingScale = 1.0f;
    scalingDuration = 0.5f;
    rotationAngle = 1.0f;
    rotationDuration = 0.5f;
    // Cleared before OnCreated, which then finds no box and turns clamping off.
    boundingBox = {};
    OnCreated();
    StartStep();
}

ENGINE_REFLECT_ENUM(Draggable::ObjectResetType, "YolBase.GameUtils.Scripts.Basic.Draggable.ObjectResetType",
                    {{"None", 0}, {"ResetPosition", 1}, {"ShakeAndResetPosition", 2}});
// Numbers run row by row, three to a row: BottomLeft is 2 * 3 + 0 = 6.
ENGINE_REFLECT_ENUM(Draggable::AnchorDirection, "YolBase.GameUtils.Scripts.Basic.Draggable.AnchorDirection",
                    {{"TopLeft", 0},
                     {"TopCenter", 1},
                     {"TopRight", 2},
                     {"MiddleLeft", 3},
                     {"MiddleCenter", 4},
                     {"MiddleRight", 5},
                     {"BottomLeft", 6},
                     {"BottomCenter", 7},
                     {"BottomRight", 8}});

ENGINE_REFLECT(Draggable, "YolBase.GameUtils.Scripts.Basic.Draggable") {
    using T = Draggable;
    type.Base<Scripts::Entity>();
    type.Field("dragDelay", &T::dragDelay);
    type.Field("isDraggable", &T::isDraggable);
    type.Field("onIncorrectHandle", &T::onIncorrectHandle);
    type.Field("resetDuration", &T::resetDuration);
    type.Field("isHover", &T::isHover);
    type.Field("onPointerDownEvent", &T::onPointerDownEvent);
    type.Field("onDragEvent", &T::onDragEvent);
    type.Field("onCorrectHandledEvent", &T::onCorrectHandledEvent);
    type.Field("onIncorrectHandledEvent", &T::onIncorrectHandledEvent);
    type.Field("onPointerUpEvent", &T::onPointerUpEvent);
    type.Field("onHoverEvent", &T::onHoverEvent);
    type.Field("correctFeedbackClip", &T::correctFeedbackClip);
    type.Field("incorrectFeedbackClip", &T::incorrectFeedbackClip);
    type.Field("playCorrectFeedbackSound", &T::playCorrectFeedbackSound);
    type.Field("playIncorrectFeedbackSound", &T::playIncorrectFeedbackSound);
    type.Field("shouldScale", &T::shouldScale);
    type.Field("draggingScale", &T::draggingScale);
    type.Field("scalingDuration", &T::scalingDuration);
    type.Field("scalingEase", &T::scalingEase);
    type.Field("shouldRotate", &T::shouldRotate);
    type.Field("rotationAngle", &T::rotationAngle);
    type.Field("rotationDuration", &T::rotationDuration);
    type.Field("rotationEase", &T::rotationEase);
    type.Field("boundingBox", &T::boundingBox);
    type.Field("useSelectionLayer", &T::useSelectionLayer);
    type.Field("restrictXAxis", &T::restrictXAxis);
    type.Field("restrictYAxis", &T::restrictYAxis);
    type.Method("SetIsDraggable", &T::SetIsDraggable);
    // ResetPosition is overloaded, so the cast picks the version taking only a duration, which
    // uses the configured onIncorrectHandle.
    type.Method("ResetPosition", static_cast<void (T::*)(float)>(&T::ResetPosition));
    type.Method("ResetComponent", &T::ResetComponent);
}

}  // namespace YolBase::GameUtils::Scripts::Basic
