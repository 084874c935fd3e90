/*
 * Watches the canvas scale and the container position, and refreshes everything that depends on
 * them when either changes. UpdateScaler runs in a fixed order: the filler builds its ranges from
 * the container's segments, so those are re-sampled first, and the brush is placed last. It can
 * also be called directly to force a refresh.
 */
#include "app/tracing/TraceCanvasScaler.h"

#include "app/tracing/GeometryContainer.h"
#include "app/tracing/TraceFiller.h"
#include "app/tracing/TraceInput.h"
#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Canvas.h"

namespace TraceCurve {

void TraceCanvasScaler::Update() {
    if (!Canvas || !Container) return;
    const engine::Vector3 scale = Canvas->transform().localScale();
    const engine::Vector3 position = Container->transform().position();
    // Squared lengths are compared, so differences under 0.00001 count as no change. Forget zeroes
    // both stored values, which makes a canvas with non-zero scale refresh on the first Update
    // after enabling.
    if ((scale - previousCanvasScale).sqrMagnitude() < 1e-10f &&
        (position - previousGeometryPosition).sqrMagnitude() < 1e-10f)
        return;
    UpdateScaler();
}

void TraceCanvasScaler::UpdateScaler() {
    if (!Canvas || !Container) return;
    previousCanvasScale = Canvas->transform().localScale();
    previousGeometryPosition = Container->transform().position();
    // A canvas scale of 0.01 with 100 pixels per unit gives a local scale of 1.
    transform().SetLocalScale(previousCanvasScale * PixelsPerUnit);
    Container->UpdateSegmentsData = false;
    Container->UpdateSegments();
    if (Filler)
        Filler->Init();
    else
        engine::Log::Warning("Can't find TraceFiller Component!");
    if (Input)
        Input->SetBrushPosition();
    else
        engine::Log::Warning("Can't find TraceInput Component!");
}

ENGINE_REFLECT(TraceCanvasScaler, "TraceCurve.TraceCanvasScaler") {
    using T = TraceCanvasScaler;
    type.Base<engine::Behaviour>();
    type.Field("Canvas", &T::Canvas);
    type.Field("Container", &T::Container);
    type.Field("Input", &T::Input);
    type.Field("Filler", &T::Filler);
    type.Field("PixelsPerUnit", &T::PixelsPerUnit);
    type.Method("UpdateScaler", &T::UpdateScaler);
}

}  // namespace TraceCurve
