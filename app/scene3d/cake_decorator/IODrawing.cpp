/*
 * Stamps paint from a held tool at timed intervals, and moves a slider with the finger between two
 * tagged limits. For the tool, OnHover keeps the time and CallIt casts the ray and paints the
 * canvas it meets, while the release returns the tool to the palette. For the slider, a press
 * stores the pointer data that IUpdate follows, and the release clears it, which ends the
 * movement.
 */
#include "app/scene3d/cake_decorator/IODrawing.h"

#include "app/scene3d/cake_decorator/IEPalette.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "libs/meshpaint/PaintCanvas.h"

namespace cakeMaker {

void IODrawing::OnHover() {
    ray = engine::Ray(transform().position(), PitchedForward());
    // A larger SpeedOfBrush means fewer stamps. With 0.05 and frames of 0.02 s, three calls bring
    // tempSec from 0 to 0.06 and the fourth stamps and resets it; that call adds no time.
    if (tempSec >= SpeedOfBrush) {
        tempSec = 0;
        CallIt();
    } else {
        tempSec += engine::Time::deltaTime;
    }
}

void IODrawing::CallIt() {
    // Counts attempts, so a ray that meets no canvas is included.
    ++stamps;
    if (!CastPitched(transform().position()) || !hitInfo.collider) return;
    if (auto* canvas = hitInfo.collider->GetComponent<libs::meshpaint::PaintCanvas>())
        canvas->Paint(brush, hitInfo);
}

IObject* IODrawing::OnPointerUp(engine::PointerEventData& eventData) {
    if (draggingPointerId != eventData.pointerId) return nullptr;
    draggingPointerId = EMPTY;
    if (tempObj) tempObj->SetActive(true);
    // The parent is set before the local position because that position is measured from the
    // parent. Without a palette or its contents, the tool keeps its current parent.
    if (IEPalette::Instance && IEPalette::Instance->contents) {
        transform().SetParent(IEPalette::Instance->contents.get(), false);
    }
    SetLocalPosition(pallettePosition);
    targetData = {};
    tempObj = {};
    return this;
}

void IBrushSlider::IUpdate() {
    if (!targetData) return;
    // Only the height follows the finger: x is kept and z is fixed. The touch point is refreshed
    // after this line, so the slider trails the finger by one update.
    const engine::Vector3 next{transform().position().x, touchPoint.y, -0.7f};
    touchPoint = TouchWorldPoint(targetData->position);
    if (isMoving) transform().SetPosition(next);
    // Runs after the move so that the limits are tested at the new position.
    OnHover();
}

void IBrushSlider::OnHover() {
    if (!CastPitched(transform().position()) || !hitInfo.collider) return;
    if (hitInfo.collider->CompareTag("LIMIT")) {
        engine::Log::Info("LIMIT");
        // Following stops until the next press sets the flag again. While the finger stays down
        // the test repeats, so the slider is pushed back 0.3 each time until its ray leaves the
        // limit: from y 2.0 to 1.7, then 1.4 if still touching.
        isMoving = false;
        transform().SetPosition(transform().position() + engine::Vector3{0, -0.3f, 0});
    } else if (hitInfo.collider->CompareTag("LIMIT1")) {
        engine::Log::Info("LIMIT1");
        isMoving = false;
        transform().SetPosition(transform().position() + engine::Vector3{0, 0.3f, 0});
    }
}

IObject* IBrushSlider::OnPointerDown(engine::PointerEventData& eventData) {
    pallettePosition = transform().position();
    if (draggingPointerId != EMPTY) return nullptr;
    touchPoint = TouchWorldPoint(eventData.position);
    offset = transform().position() - touchPoint;
    targetData = engine::Ref<engine::PointerEventData>(&eventData);
    isMoving = true;
    draggingPointerId = eventData.pointerId;
    return this;
}

IObject* IBrushSlider::OnPointerUp(engine::PointerEventData& eventData) {
    // A second finger's release is refused, so it cannot end a drag begun by the first.
    if (draggingPointerId != eventData.pointerId) return nullptr;
    draggingPointerId = EMPTY;
    targetData = {};
    return this;
}

ENGINE_REFLECT(IODrawing, "cakeMaker.IODrawing") {
    type.Base<IObject>();
    type.Field("brush", &IODrawing::brush);
    type.Field("tempObj", &IODrawing::tempObj);
    type.Field("SpeedOfBrush", &IODrawing::SpeedOfBrush);
}

ENGINE_REFLECT(IBrushSlider, "cakeMaker.IBrushSlider") {
    type.Base<IObject>();
}

}  // namespace cakeMaker
