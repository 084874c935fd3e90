/*
 * Turns drags, wheel steps and leftover velocity into changes of the content's anchored position.
 * UpdateBounds measures view and content afresh in the view's local space, and CalculateOffset
 * derives from that the correction which dragging, the wheel and LateUpdate share. A drag is
 * worked out from the pointer and content positions stored when it began. LateUpdate samples
 * velocity while dragging, applies it after the release, and then reports a changed normalized
 * position, so listeners hear of movement there and not from the input handlers.
 */
#include "engine/ui/ScrollRect.h"

#include <array>
#include <cmath>

#include "engine/base/Time.h"
#include "engine/input/PointerEventData.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {
RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return dynamic_cast<RectTransform*>(&const_cast<ScrollRect*>(this)->transform());
}

void ScrollRect::UpdateBounds(Bounds& view, Bounds& contentBounds) const {
    RectTransform* v = viewRect();
    const Rect vr = v->rect();
    view = Bounds(Vector3(vr.center().x, vr.center().y, 0), Vector3(vr.width, vr.height, 0));
    RectTransform* c = content.get();
    if (!c) {
        contentBounds = Bounds();
        return;
    }
    std::array<Vector3, 4> corners;
    // Going through world corners takes the content's rotation and scale into account; the result
    // is the axis-aligned box around the four corners as the view sees them.
    c->GetWorldCorners(corners);
    // Starts inside out, so the first corner replaces both limits.
    Vector3 lo(1e30f, 1e30f, 0), hi(-1e30f, -1e30f, 0);
    for (const Vector3& w : corners) {
        const Vector3 p = v->InverseTransformPoint(w);
        lo = Vector3(std::min(lo.x, p.x), std::min(lo.y, p.y), 0);
        hi = Vector3(std::max(hi.x, p.x), std::max(hi.y, p.y), 0);
    }
    Vector3 size = hi - lo, centre = (hi + lo) * 0.5f;
    // Content smaller than the view is padded out around its pivot.
    const Vector2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        const float viewSize = axis == 0 ? view.size().x : view.size().y;
        float& s = axis == 0 ? size.x : size.y;
        float& m = axis == 0 ? centre.x : centre.y;
        const float p = axis == 0 ? pivot.x : pivot.y;
        if (s < viewSize) {
            // Moves the centre so that the pivot keeps its place while the box grows. With pivot.y
            // 1, height 100 and a view of 300, the centre drops by 100: the top edge stays put and
            // the extra 200 lies below.
            m += (p - 0.5f) * (s - viewSize);
            s = viewSize;
        }
    }
    contentBounds = Bounds(centre, size);
}

// Unrestricted movement, missing content and switched-off axes give zero. The delta is added to
// the bounds as it stands, so one unit of anchoredPosition counts as one unit of the view's local
// space.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset(0, 0);
    if (movementType == MovementType::Unrestricted || !content) return offset;
    Bounds view, cb;
    UpdateBounds(view, cb);
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !horizontal : !vertical) continue;
        const float d = axis == 0 ? delta.x : delta.y;
        const float min = (axis == 0 ? cb.min().x : cb.min().y) + d;
        const float max = (axis == 0 ? cb.max().x : cb.max().y) + d;
        const float vmin = axis == 0 ? view.min().x : view.min().y;
        const float vmax = axis == 0 ? view.max().x : view.max().y;
        float& o = axis == 0 ? offset.x : offset.y;
        // The bounds are at least as big as the view, so a gap can open at only one end at a time.
        // With a view of -150 to 150 and content of -150 to 450, a delta of 20 puts min at -130
        // and gives an offset of -20. The 0.001 slack keeps rounding noise from counting as a gap.
        if (min > vmin + 0.001f) o = vmin - min;
        else if (max < vmax - 0.001f) o = vmax - max;
    }
    return offset;
}

Vector2 ScrollRect::normalizedPosition() const {
    Vector2 out(0, 0);
    if (!content) return out;
    Bounds view, cb;
    UpdateBounds(view, cb);
    for (int axis = 0; axis < 2; ++axis) {
        const float cs = axis == 0 ? cb.size().x : cb.size().y;
        const float vs = axis == 0 ? view.size().x : view.size().y;
        const float cmin = axis == 0 ? cb.min().x : cb.min().y;
        const float vmin = axis == 0 ? view.min().x : view.min().y;
        float& n = axis == 0 ? out.x : out.y;
        // Content that fits has no scroll range, and dividing by it would fail, so the answer is
        // one end or the other. Otherwise the result is the hidden part below or left of the view
        // over the total hidden size: a view starting at -150 with size 300 and content starting
        // at -350 with size 600 give 200 / 300, about 0.67.
        if (cs <= vs + 0.001f) n = cmin > vmin ? 1.0f : 0.0f;
        else n = (vmin - cmin) / (cs - vs);
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedPositionAxis(value.x, 0);
    SetNormalizedPositionAxis(value.y, 1);
}

// Does not look at the horizontal and vertical switches, so code can place the content on an axis
// the user cannot scroll.
void ScrollRect::SetNormalizedPositionAxis(float value, int axis) {
    RectTransform* c = content.get();
    if (!c) return;
    Bounds view, cb;
    UpdateBounds(view, cb);
    const float cs = axis == 0 ? cb.size().x : cb.size().y;
    const float vs = axis == 0 ? view.size().x : view.size().y;
    const float cmin = axis == 0 ? cb.min().x : cb.min().y;
    const float vmin = axis == 0 ? view.min().x : view.min().y;
    // The inverse of normalizedPosition. For sizes 600 and 300 with the view starting at -150, a
    // value of 1 wants the content to start at -450, which brings its far edge to 150, the view's
    // far edge. The value is not clamped, so numbers outside 0 to 1 place the content past its
    // end.
    const float wantedMin = vmin - value * (cs - vs);
    const float delta = wantedMin - cmin;
    if (std::fabs(delta) < 1e-4f) return;
    Vector2 p = c->anchoredPosition();
    (axis == 0 ? p.x : p.y) += delta;
    c->SetAnchoredPosition(p);
    // Stops coasting on this axis only; otherwise the next LateUpdate would carry the content away
    // from the requested place.
    velocity_ = axis == 0 ? Vector2(0, velocity_.y) : Vector2(velocity_.x, 0);
}

// Callers compute both axes freely; a switched-off axis is put back to its current coordinate
// here.
void ScrollRect::SetContentPosition(Vector2 position) {
    RectTransform* c = content.get();
    if (!c) return;
    if (!horizontal) position.x = c->anchoredPosition().x;
    if (!vertical) position.y = c->anchoredPosition().y;
    if (position != c->anchoredPosition()) c->SetAnchoredPosition(position);
}

// Without a canvas above, the null camera makes the pointer position count as overlay pixels. On
// false the callers drop the event.
bool ScrollRect::LocalPointer(const PointerEventData& eventData, Vector2& local) const {
    const Canvas* c = GetComponentInParent<Canvas>();
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(*viewRect(), eventData.position,
                                                                    c ? c->eventCamera() : nullptr, local);
}

// Eases an overshoot so that it grows ever more slowly and approaches, but does not reach, the
// view size. An overshoot of 100 in a view of 300 gives about 46.5. The sign of the input is kept.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// A press halts coasting content even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    velocity_ = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content) return;
    // If the pointer misses the view's plane, dragging_ stays false and the following OnDrag calls
    // are ignored.
    if (!LocalPointer(eventData, pointerStartLocal_)) return;
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || !content) return;
    Vector2 local;
    if (!LocalPointer(eventData, local)) return;
    // Measured from the start of the drag and not from the last event, so errors do not add up,
    // and a pointer that overshot an edge must come back the same distance before the content
    // leaves it.
    Vector2 position = contentStart_ + (local - pointerStartLocal_);
    // The bounds still describe the content where it is now, so the offset is asked for the step
    // from there to the wanted position.
    const Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        Bounds view, cb;
        UpdateBounds(view, cb);
        // The offset has already put the content exactly at the edge. Subtracting the eased value
        // lets it out again by less than the pointer moved: an offset of -100 in a view of 300
        // leaves it about 46.5 past the edge.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.size().y);
    }
    SetContentPosition(position);
}

// velocity_ is kept, since LateUpdate coasts on it from here.
void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !content) return;
    Vector2 delta = eventData.scrollDelta;
    // The wheel moves the view down the content: content goes up.
    delta.y *= -1.0f;
    // A list that scrolls one way takes whichever wheel direction is stronger, so a plain vertical
    // wheel also drives a horizontal list. A vertical list given (3, -1) uses 3.
    if (vertical && !horizontal && std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    if (horizontal && !vertical && std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    Vector2 position = content->anchoredPosition() + delta * scrollSensitivity;
    // Elastic content may overshoot here; the spring in LateUpdate brings it back.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
    SetContentPosition(position);
}

void ScrollRect::OnEnable() {
    // Makes the next LateUpdate record the position without raising onValueChanged. Resetting
    // prevPosition_ keeps moves made while disabled from being read as drag speed.
    haveLast_ = false;
    if (RectTransform* c = content.get()) prevPosition_ = c->anchoredPosition();
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime;
    // Measured before anything moves, so it tells how far the content is outside the view at the
    // start of this step.
    const Vector2 offset = CalculateOffset({0, 0});
    if (!dragging_ && dt > 0.0f && (offset != Vector2(0, 0) || velocity_ != Vector2(0, 0))) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& p = axis == 0 ? position.x : position.y;
            float& v = axis == 0 ? velocity_.x : velocity_.y;
            const float o = axis == 0 ? offset.x : offset.y;
            if (movementType == MovementType::Elastic && o != 0.0f) {
                // SmoothDamp updates v as well, so a fling that runs past the edge flows into the
                // spring without a jump in speed.
                p = Mathf::SmoothDamp(p, p + o, v, elasticity, Mathf::Infinity, dt);
                if (std::fabs(v) < 1.0f) v = 0.0f;
            } else if (inertia) {
                // The power of dt makes the slowdown independent of frame rate. At 0.135, a speed
                // of 1000 falls to about 367 after half a second and 135 after a whole one. Below
                // 1 unit per second it is cut to zero, as decay alone would take very long to end.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1.0f) v = 0.0f;
                p += v * dt;
            } else {
                v = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) {
            // Coasting may have carried the new position past the edge, so it is corrected before
            // it is applied.
            const Vector2 o = CalculateOffset(position - c->anchoredPosition());
            position += o;
        }
        SetContentPosition(position);
    }
    if (dragging_ && inertia && dt > 0.0f) {
        const Vector2 newVelocity = (c->anchoredPosition() - prevPosition_) / dt;
        // Blends towards the latest speed, so one uneven frame before the release does not decide
        // the fling. With dt 0.02 the velocity moves a fifth of the way.
        velocity_ = Vector2::Lerp(velocity_, newVelocity, dt * 10.0f);
    }
    // Must follow the velocity sample above, which needs the position from the previous
    // LateUpdate.
    prevPosition_ = c->anchoredPosition();
    const Vector2 n = normalizedPosition();
    // The squared limit stands for a change of 0.00001. The comparison is with the last recorded
    // value, so a slow drift adds up until it is reported.
    if (!haveLast_ || (n - lastNormalized_).sqrMagnitude() > 1e-10f) {
        if (haveLast_) onValueChanged.Invoke(n);
        lastNormalized_ = n;
        haveLast_ = true;
    }
}

}  // namespace engine

ENGINE_REFLECT_ENUM(engine::ScrollRect::MovementType, "engine.ScrollRect.MovementType",
                    {{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}});

ENGINE_REFLECT(engine::ScrollRect, "engine.ScrollRect") {
    using T = engine::ScrollRect;
    type.Base<engine::Behaviour>();
    type.Field("content", &T::content);
    type.Field("viewport", &T::viewport);
    type.Field("horizontal", &T::horizontal);
    type.Field("vertical", &T::vertical);
    type.Field("movementType", &T::movementType);
    type.Field("elasticity", &T::elasticity);
    type.Field("inertia", &T::inertia);
    type.Field("decelerationRate", &T::decelerationRate);
    type.Field("scrollSensitivity", &T::scrollSensitivity);
    type.Field("onValueChanged", &T::onValueChanged);
    // Registered with its setter, so a write moves the content and stops its velocity on the axes
    // that change.
    type.Property("normalizedPosition", &T::normalizedPosition, &T::SetNormalizedPosition);
}
