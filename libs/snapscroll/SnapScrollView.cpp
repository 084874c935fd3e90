/*
 * Converts between scroll positions and panel indices: CentredPosition gives the content position
 * that centres a panel, and NearestPanel picks the panel whose position is closest to the current
 * one. Ending a drag only sets pendingSnap_; LateUpdate then waits for the scroll to slow before
 * calling SnapTo, which GoToPanel calls directly. SnapTo places the content at once or by a tween,
 * and both ways finish in the same callback, which updates centered_ and raises the event. A new
 * drag or disabling kills the tween.
 */
#include "libs/snapscroll/SnapScrollView.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UITweens.h"

namespace libs::snapscroll {

using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

engine::ScrollRect* SnapScrollView::scroll() const { return GetComponent<engine::ScrollRect>(); }

RectTransform* SnapScrollView::content() const {
    engine::ScrollRect* s = scroll();
    return s ? s->content.get() : nullptr;
}

RectTransform* SnapScrollView::viewRect() const {
    engine::ScrollRect* s = scroll();
    if (s && s->viewport.get()) return s->viewport.get();
    return dynamic_cast<RectTransform*>(&transform());
}

// Returns 0 for x and 1 for y. A scroll rect with both directions on, or neither, counts as x.
int SnapScrollView::Axis() const {
    engine::ScrollRect* s = scroll();
    return (s && !s->horizontal && s->vertical) ? 1 : 0;
}

RectTransform* SnapScrollView::Panel(int index) const {
    RectTransform* c = content();
    if (!c) return nullptr;
    int at = 0;
    for (engine::Transform* child : c->children()) {
        // Inactive children take no index: with A, inactive B and C, index 1 is C. panelCount must
        // skip the same children.
        if (!child->gameObject().activeSelf()) continue;
        if (at++ == index) return dynamic_cast<RectTransform*>(child);
    }
    return nullptr;
}

int SnapScrollView::panelCount() const {
    RectTransform* c = content();
    if (!c) return 0;
    int count = 0;
    for (engine::Transform* child : c->children())
        if (child->gameObject().activeSelf()) ++count;
    return count;
}

Vector2 SnapScrollView::CentredPosition(int index) const {
    RectTransform* c = content();
    RectTransform* panel = Panel(index);
    RectTransform* view = viewRect();
    // With no such panel, the current position is returned, so a snap to it moves nothing.
    if (!c || !panel || !view) return c ? c->anchoredPosition() : Vector2{0, 0};
    const Vector2 panelCentre = panel->rect().center();
    const Vector2 viewCentre = view->rect().center();
    const Vector3 panelWorld = panel->TransformPoint({panelCentre.x, panelCentre.y, 0});
    const Vector3 viewWorld = view->TransformPoint({viewCentre.x, viewCentre.y, 0});
    // Work in the content's parent space, where anchoredPosition lives.
    Vector3 delta = viewWorld - panelWorld;
    if (engine::Transform* parent = c->parent()) {
        // Both points are converted before subtracting, so the parent's scale and rotation are
        // accounted for. With the view centre at x = 0, the panel centre at 300 and the content at
        // -100, the delta is -300 and the result -400.
        delta = parent->InverseTransformPoint(viewWorld) - parent->InverseTransformPoint(panelWorld);
    }
    Vector2 position = c->anchoredPosition();
    if (Axis() == 0) position.x += delta.x;
    else position.y += delta.y;
    return position;
}

int SnapScrollView::NearestPanel() const {
    RectTransform* c = content();
    const int count = panelCount();
    if (!c || count == 0) return 0;
    const int axis = Axis();
    const Vector2 now = c->anchoredPosition();
    int best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < count; ++i) {
        const Vector2 target = CentredPosition(i);
        const float d = std::fabs(axis == 0 ? target.x - now.x : target.y - now.y);
        // The strict comparison gives a tie to the lower index: at -200, targets -100 and -300 are
        // both 100 away, and the first wins.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

void SnapScrollView::GoToPanel(int index) {
    const int count = panelCount();
    if (count == 0) return;
    if (index < 0 || index >= count) {
        engine::Log::Warning("SnapScrollView on " + gameObject().name + ": no panel " + std::to_string(index) +
                             " of " + std::to_string(count));
        index = std::clamp(index, 0, count - 1);
    }
    // Drops a snap still waiting from a release, which would otherwise pull the content to the
    // nearest panel later.
    pendingSnap_ = false;
    SnapTo(index);
}

void SnapScrollView::SnapTo(int index) {
    RectTransform* c = content();
    if (!c) return;
    snapTween_.Kill();
    // Leftover inertia would move the content against the tween.
    if (engine::ScrollRect* s = scroll()) s->StopMovement();
    selected_ = index;
    auto finish = [this] {
        centered_ = NearestPanel();
        onPanelCentered.Invoke(centered_, selected_);
    };
    const Vector2 target = CentredPosition(index);
    // With no duration or under 0.001 units to go, the event is raised before this call returns.
    if (snapDuration <= 0.0f || (target - c->anchoredPosition()).magnitude() < 1e-3f) {
        c->SetAnchoredPosition(target);
        finish();
        return;
    }
    // Real time, like the scroll rect itself, so a paused game still scrolls.
    snapTween_ = engine::tween::AnchorPosTo(*c, target, snapDuration).SetUpdate(true).OnComplete(finish);
}

// Places the starting panel without a tween and without raising onPanelCentered.
void SnapScrollView::Start() {
    const int count = panelCount();
    if (count == 0) return;
    centered_ = selected_ = std::clamp(startingPanel, 0, count - 1);
    if (RectTransform* c = content()) c->SetAnchoredPosition(CentredPosition(centered_));
}

void SnapScrollView::LateUpdate() {
    if (dragging_) {
        selected_ = NearestPanel();
        return;
    }
    if (!pendingSnap_ || snapTween_.IsActive()) return;
    engine::ScrollRect* s = scroll();
    const Vector2 v = s ? s->velocity() : Vector2{0, 0};
    // Only speed along the scroll axis counts, in either direction; the check repeats each frame
    // until it passes.
    if (std::fabs(Axis() == 0 ? v.x : v.y) > snapVelocity) return;
    pendingSnap_ = false;
    SnapTo(NearestPanel());
}

// A snap cut off here does not resume when the component is enabled again.
void SnapScrollView::OnDisable() {
    snapTween_.Kill();
    dragging_ = false;
    pendingSnap_ = false;
}

void SnapScrollView::OnBeginDrag(engine::PointerEventData&) {
    // The finger takes over from any snap in progress.
    snapTween_.Kill();
    dragging_ = true;
    pendingSnap_ = false;
}

void SnapScrollView::OnEndDrag(engine::PointerEventData&) {
    dragging_ = false;
    pendingSnap_ = true;
}

// Registered names are separate strings, so renaming a member leaves its registered name
// unchanged.
ENGINE_REFLECT(SnapScrollView, "libs.snapscroll.SnapScrollView") {
    type.Base<engine::Behaviour>();
    type.Field("startingPanel", &SnapScrollView::startingPanel);
    type.Field("snapDuration", &SnapScrollView::snapDuration);
    type.Field("snapVelocity", &SnapScrollView::snapVelocity);
    type.Field("onPanelCentered", &SnapScrollView::onPanelCentered);
    type.Method("GoToPanel", &SnapScrollView::GoToPanel);
}

}  // namespace libs::snapscroll
