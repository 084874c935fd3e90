/*
 * Strokes live in a map from finger to last stamp position, and stamps are queued on the owning
 * PaintManager, not drawn here. A press or DrawPoint sets the position, a held pointer fills the
 * gap from it, and FinishPainting closes the stroke.
 */
#include "libs/paint/PaintInput.h"

#include <algorithm>
#include <cmath>

#include "libs/paint/PaintManager.h"

namespace libs::paint {

void PaintInput::DrawPoint(engine::Vector2 texturePixel, float pressure, int fingerId) {
    // Layer coordinates put pixel i on [i, i + 1); the stamp sits on the pixel's centre.
    const engine::Vector2 centre{texturePixel.x + 0.5f, texturePixel.y + 0.5f};
    strokes_[fingerId].last = centre;
    owner_->QueueStamp(centre, pressure);
}

void PaintInput::FinishPainting(int fingerId) {
    const auto stroke = strokes_.find(fingerId);
    if (stroke == strokes_.end()) return;
    strokes_.erase(stroke);
    // Render must come first: it sets the dirty flag without which EndStroke records nothing.
    owner_->Render();
    owner_->EndStroke();
}

void PaintInput::OnPointerDown(engine::Vector3 screenPosition, int fingerId, float pressure) {
    const auto pixel = owner_->ScreenToLayerPixel(screenPosition);
    if (!pixel) return;
    strokes_[fingerId].last = *pixel;
    owner_->QueueStamp(*pixel, pressure);
}

void PaintInput::OnPointerHeld(engine::Vector3 screenPosition, int fingerId, float pressure) {
    const auto pixel = owner_->ScreenToLayerPixel(screenPosition);
    if (!pixel) return;
    const auto stroke = strokes_.find(fingerId);
    if (stroke == strokes_.end()) {
        OnPointerDown(screenPosition, fingerId, pressure);
        return;
    }
    const engine::Vector2 from = stroke->second.last;
    const float dx = pixel->x - from.x, dy = pixel->y - from.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // At radius 20 the spacing is 5, so a move of 12 takes ceil(2.4) = 3 steps of 4 pixels. The
    // minimum of 1 keeps tiny brushes from flooding the queue.
    const float spacing = std::max(1.0f, owner_->RadiusPixels(owner_->activeBrush().size) * 0.25f);
    // A long move in one frame still paints a continuous line, but never more than a few
    // thousand stamps.
    const int steps = std::min(4096, static_cast<int>(std::ceil(distance / spacing)));
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        owner_->QueueStamp({from.x + dx * t, from.y + dy * t}, pressure);
    }
    // A resting finger still stamps on each call, so partial pressure keeps building up.
    if (steps == 0) owner_->QueueStamp(*pixel, pressure);
    stroke->second.last = *pixel;
}

void PaintInput::OnPointerUp(engine::Vector3 screenPosition, int fingerId, float pressure) {
    // Joins the stroke to the release position; without a stroke, the release paints nothing.
    if (strokes_.count(fingerId)) OnPointerHeld(screenPosition, fingerId, pressure);
    FinishPainting(fingerId);
}

}  // namespace libs::paint
