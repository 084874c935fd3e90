#pragma once
#include "engine/core/Behaviour.h"
#include "engine/event/Event.h"
#include "engine/input/IBeginDragHandler.h"
#include "engine/input/IEndDragHandler.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace libs::snapscroll {

// Snaps a ScrollRect on the same object so one panel (a child of its content) sits in the
// middle of the view ("libs.snapscroll.SnapScrollView"). It scrolls along x when the scroll rect
// is horizontal, else along y. After a release, once the inertia has slowed under
// `snapVelocity`, it tweens the content to the panel nearest the view's centre; GoToPanel
// tweens to a chosen one. onPanelCentered fires when a snap ends (also when it had nothing to
// move). Panels are the content's active children in sibling order; positions are canvas units
// in the content's parent space.
class SnapScrollView : public engine::Behaviour, public engine::IBeginDragHandler, public engine::IEndDragHandler {
public:
    // The panel centred at Start (clamped to the panels there are).
    int startingPanel = 0;
    // Seconds a snap tween takes.
    float snapDuration = 0.25f;
    // Canvas units per second below which a released scroll stops coasting and snaps.
    float snapVelocity = 200.0f;
    // (centred panel, selected panel): both are the panel now centred; selected is the one the
    // snap aimed at, which differs from centred only if the panels moved meanwhile.
    engine::Event<int, int> onPanelCentered;

    // The scroll rect's content, null without a scroll rect or content.
    engine::RectTransform* content() const;
    int panelCount() const;
    // The panel last snapped to the centre.
    int centeredPanel() const { return centered_; }
    // The panel the current or last snap aims at; while dragging, the panel nearest the centre.
    int selectedPanel() const { return selected_; }
    bool snapping() const { return snapTween_.IsActive(); }

    // Scrolls until panel `index` is centred, then raises onPanelCentered. An index outside the
    // panels logs a warning and is clamped; with no panels it does nothing.
    void GoToPanel(int index);
    // Panel nearest the view's centre now.
    int NearestPanel() const;

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

private:
    engine::ScrollRect* scroll() const;
    engine::RectTransform* viewRect() const;
    engine::RectTransform* Panel(int index) const;
    int Axis() const;
    // Content anchoredPosition that puts panel `index` in the view's centre.
    engine::Vector2 CentredPosition(int index) const;
    void SnapTo(int index);

    int centered_ = 0;
    int selected_ = 0;
    bool dragging_ = false;
    // Set by a release; cleared once the release has been snapped.
    bool pendingSnap_ = false;
    engine::tween::Tween snapTween_;
};

}  // namespace libs::snapscroll
