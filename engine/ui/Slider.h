#pragma once
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/input/IDragHandler.h"
#include "engine/input/IInitializePotentialDragHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

// A value between minValue and maxValue set by pressing or dragging along its fill area. The
// fill rect's anchors stretch from the start to the value; the handle rect's anchors sit at it.
// onValueChanged fires when the value changes.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    // Not owned; their parents' rects are the areas the pointer maps onto.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;

    Direction direction() const { return direction_; }
    void SetDirection(Direction value);
    float minValue() const { return minValue_; }
    void SetMinValue(float value);
    float maxValue() const { return maxValue_; }
    void SetMaxValue(float value);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool value);

    float value() const;
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float value);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnEnable() override;
    void OnRectTransformDimensionsChange() override { UpdateVisuals(); }

private:
    void Set(float value, bool sendCallback);
    float ClampValue(float value) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    int axis() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1; }
    bool reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }

    Direction direction_ = Direction::LeftToRight;
    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
};

}  // namespace engine
