#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/input/IBeginDragHandler.h"
#include "engine/input/IDragHandler.h"
#include "engine/input/IEndDragHandler.h"
#include "engine/input/IInitializePotentialDragHandler.h"
#include "engine/input/IScrollHandler.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"

namespace engine {

class RectTransform;

// Scrolls `content` (a child of `viewport`) by dragging and the scroll wheel. Positions are the
// content's anchoredPosition (canvas units); normalizedPosition is 0 at the bottom/left end and 1
// at the top/right end of the content. After a release the content keeps moving with its
// velocity (inertia, scaled by decelerationRate per second) and, when Elastic, springs back
// inside over about `elasticity` seconds. Runs on unscaled time.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    // Not owned. Without a viewport the scroll rect's own rect is the view.
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.0f;
    Event<Vector2> onValueChanged;

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 value) { velocity_ = value; }
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPositionAxis(value, 0); }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPositionAxis(value, 1); }
    void StopMovement() { velocity_ = {0, 0}; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;
    void LateUpdate() override;
    void OnEnable() override;

private:
    RectTransform* viewRect() const;
    // View and content bounds in the view's local space (content at least as big as the view).
    void UpdateBounds(Bounds& view, Bounds& contentBounds) const;
    // How far content moved by `delta` must go to sit inside the view.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentPosition(Vector2 position);
    void SetNormalizedPositionAxis(float value, int axis);
    bool LocalPointer(const PointerEventData& eventData, Vector2& local) const;
    static float RubberDelta(float overStretching, float viewSize);

    Vector2 velocity_{0, 0};
    bool dragging_ = false;
    Vector2 pointerStartLocal_;
    Vector2 contentStart_;
    Vector2 prevPosition_;
    Vector2 lastNormalized_{-1, -1};
    bool haveLast_ = false;
};

}  // namespace engine
