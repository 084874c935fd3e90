/*
 * Polls input once per frame and drives the strokes and previews of the enabled surfaces. While a
 * touch exists, the first one is passed to each surface as down, held or up; with no touch,
 * leftover strokes are closed and the mouse position sets the hover preview.
 */
#include "libs/paint/PaintInputController.h"

#include "engine/base/Statics.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "libs/paint/PaintManager.h"

namespace libs::paint {

ENGINE_STATICS_RESET(PaintInputController) {
    PaintInputController::ResetInstance();
}

namespace {
// Key of the stroke on each surface; the touch's own id is not used.
constexpr int FINGER = 0;
}

void PaintInputController::Update() {
    const std::vector<PaintManager*> surfaces = PaintManager::ActiveSurfaces();
    if (engine::Input::touchCount() > 0) {
        const engine::Touch touch = engine::Input::GetTouch(0);
        const engine::Vector3 position{touch.position.x, touch.position.y, 0.0f};
        const bool ending =
            touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled;
        for (PaintManager* surface : surfaces) {
            // The hover preview belongs to the mouse, so it is hidden during a touch.
            surface->SetPreview(std::nullopt);
            PaintInput& input = surface->input();
            if (ending) {
                if (input.IsPainting(FINGER)) input.OnPointerUp(position, FINGER);
                continue;
            }
            if (!surface->initialized() || !input.processInput) {
                // Painting was switched off in mid-stroke; finishing here keeps what was already
                // painted as a completed stroke.
                if (input.IsPainting(FINGER)) input.FinishPainting(FINGER);
                continue;
            }
            if (input.IsPainting(FINGER)) {
                input.OnPointerHeld(position, FINGER);
            } else if (touch.phase == engine::TouchPhase::Began) {
                // ScreenToLayerPixel also returns positions outside the layer, so ContainsPixel
                // decides whether the press landed. A touch that slides on later starts no stroke.
                const auto pixel = surface->ScreenToLayerPixel(position);
                if (pixel && surface->ContainsPixel(*pixel)) input.OnPointerDown(position, FINGER);
            }
            surface->Render();
        }
        pressed_ = !ending;
        return;
    }
    pressed_ = false;
    const engine::Vector3 mouse = engine::Input::mousePosition();
    for (PaintManager* surface : surfaces) {
        // Closes a stroke whose touch vanished without an ended or cancelled phase being seen.
        if (surface->input().IsPainting(FINGER)) surface->input().FinishPainting(FINGER);
        std::optional<engine::Vector2> hover;
        if (surface->initialized() && surface->input().processInput) {
            const auto pixel = surface->ScreenToLayerPixel(mouse);
            if (pixel && surface->ContainsPixel(*pixel)) hover = pixel;
        }
        surface->SetPreview(hover);
    }
}

void PaintInputController::OnDisable() {
    for (PaintManager* surface : PaintManager::ActiveSurfaces()) {
        // Update no longer runs to end these strokes, so they are finished here.
        if (surface->input().IsPainting(FINGER)) surface->input().FinishPainting(FINGER);
        surface->SetPreview(std::nullopt);
    }
    pressed_ = false;
}

}  // namespace libs::paint

ENGINE_REFLECT(libs::paint::PaintInputController, "libs.paint.PaintInputController") {
    type.Base<engine::Behaviour>();
}
