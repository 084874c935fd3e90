/*
 * Maps a pointer position along a track to a number between two limits, and shows that number
 * through the anchors of a fill and a handle. Press and drag both lead to UpdateDrag, which turns
 * the pointer into a fraction and hands it to SetNormalizedValue. Set is where a value is clamped,
 * stored, drawn and announced; the limit and rounding setters send the stored value through it
 * again.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/input/PointerEventData.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

void Slider::SetDirection(Direction value) {
    direction_ = value;
    UpdateVisuals();
}

void Slider::SetMinValue(float value) {
    minValue_ = value;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    maxValue_ = value;
    // The new limit may push the value: 8 with a maximum lowered to 5 becomes 5, and listeners are
    // told.
    Set(value_, true);
    // Needed even when the value stays, since Set then returns early. Raising the maximum from 10
    // to 20 leaves a value of 5 alone but moves it from 0.5 to 0.25 of the track.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
    wholeNumbers_ = value;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::ClampValue(float v) const {
    // The minimum may be larger than the maximum, and std::clamp requires its limits in order.
    const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    return wholeNumbers_ ? std::round(v) : v;
}

float Slider::value() const {
    return wholeNumbers_ ? std::round(value_) : value_;
}

float Slider::normalizedValue() const {
    // Equal limits leave no range to divide by, so the slider shows its start.
    if (Mathf::Approximately(minValue_, maxValue_)) return 0.0f;
    return Mathf::InverseLerp(minValue_, maxValue_, value());
}

void Slider::SetNormalizedValue(float v) {
    // Limits in reverse order work too: from 10 to 0, a fraction of 0.25 gives 7.5.
    SetValue(Mathf::Lerp(minValue_, maxValue_, v));
}

void Slider::Set(float v, bool sendCallback) {
    const float next = ClampValue(v);
    // A drag that stays on the same whole number neither redraws nor notifies. The value is stored
    // before the event, so a listener that sets the same value again stops here.
    if (next == value_) return;
    value_ = next;
    UpdateVisuals();
    if (sendCallback) onValueChanged.Invoke(value_);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings the stored value into range silently. The visuals are refreshed separately because
    // Set skips them when nothing changed.
    Set(value_, false);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int a = axis();
    if (RectTransform* fill = fillRect.get()) {
        Vector2 anchorMin(0, 0), anchorMax(1, 1);
        // The fill spans from the starting end to the value and the full width across. At 0.25 its
        // anchors run from 0 to 0.25, or from 0.75 to 1 when reversed.
        if (reversed()) (a == 0 ? anchorMin.x : anchorMin.y) = 1.0f - n;
        else (a == 0 ? anchorMax.x : anchorMax.y) = n;
        fill->SetAnchorMin(anchorMin);
        fill->SetAnchorMax(anchorMax);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 anchorMin(0, 0), anchorMax(1, 1);
        // Both anchors on the sliding axis get this one position, so the handle moves without
        // being stretched by the track.
        const float at = reversed() ? 1.0f - n : n;
        (a == 0 ? anchorMin.x : anchorMin.y) = at;
        (a == 0 ? anchorMax.x : anchorMax.y) = at;
        handle->SetAnchorMin(anchorMin);
        handle->SetAnchorMax(anchorMax);
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    RectTransform* track = nullptr;
    // The track is the handle's parent, or else the fill's. Anchors are fractions of the parent
    // rect, so measuring the pointer in that rect keeps the handle under it.
    if (RectTransform* handle = handleRect.get()) track = dynamic_cast<RectTransform*>(handle->parent());
    if (!track)
        if (RectTransform* fill = fillRect.get()) track = dynamic_cast<RectTransform*>(fill->parent());
    if (!track) return;
    const Canvas* c = GetComponentInParent<Canvas>();
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, eventData.position,
                                                                   c ? c->eventCamera() : nullptr, local))
        return;
    const Rect r = track->rect();
    const int a = axis();
    const float size = a == 0 ? r.width : r.height;
    if (size <= 0.0f) return;
    // With a track starting at -100 and 200 wide, a local x of 50 gives 0.75, or 0.25 when
    // reversed. Pointers beyond the ends are held at 0 or 1.
    float n = std::clamp(((a == 0 ? local.x - r.xMin() : local.y - r.yMin())) / size, 0.0f, 1.0f);
    if (reversed()) n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    // The base handler gives no sign that it ignored the press, so its conditions are tested again
    // before the value may jump to the pointer.
    if (eventData.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    // Lets the handle follow the smallest movement after a press instead of waiting for the drag
    // threshold.
    eventData.useDragThreshold = false;
}

}  // namespace engine

ENGINE_REFLECT_ENUM(engine::Slider::Direction, "engine.Slider.Direction",
                    {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});

ENGINE_REFLECT(engine::Slider, "engine.Slider") {
    using T = engine::Slider;
    type.Base<engine::Selectable>();
    type.Field("fillRect", &T::fillRect);
    type.Field("handleRect", &T::handleRect);
    type.Property("direction", &T::direction, &T::SetDirection);
    // The limits are registered through their setters, because a plain field write would leave the
    // value unclamped and the visuals stale.
    type.Property("minValue", &T::minValue, &T::SetMinValue);
    type.Property("maxValue", &T::maxValue, &T::SetMaxValue);
    type.Property("wholeNumbers", &T::wholeNumbers, &T::SetWholeNumbers);
    type.Property("value", &T::value, &T::SetValueWithoutNotify);
    type.Field("onValueChanged", &T::onValueChanged);
    type.Method("SetValue", &T::SetValue);
}
