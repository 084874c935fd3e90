/*
 * Paints a mask texture along the path of a brush object. Awake builds the two helpers, and Start
 * measures picture and brush and creates the mask, so GetDrawPosition has its sizes only after
 * Start. LateUpdate passes on changed brush settings and runs the brush renderer, whose OnUpdate
 * callback is UpdatePositions. That draws the runs queued by AddToRenderQueue if there are some,
 * and otherwise a line or hole taken from the brush's own movement. Positions arrive in world
 * units and are drawn in picture pixels.
 */
#include "app/tracing/TracePainter.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderAsset.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace TraceCurve {

using engine::Vector2;
using engine::Vector3;

namespace {
// a / b, or 0 for a zero or broken divisor: a zero-size picture or brush maps to the origin
// instead of producing NaN.
float Ratio(float a, float b) {
    const float r = b != 0.0f ? a / b : 0.0f;
    // A tiny divisor can still overflow to infinity and a NaN passes the zero test, so the result
    // is checked as well.
    return std::isfinite(r) ? r : 0.0f;
}
}  // namespace

void TracePainter::SetCanDraw(bool value) {
    canDraw = value;
    if (!value) {
        // Forgetting the last end makes the next OnDraw start afresh at the brush's new place
        // instead of joining it to the old one across the gap.
        drawEndPosition.reset();
        isStartPosition = true;
    }
}

void TracePainter::SetCanFillByPositions(bool value) {
    canFillByPositions = value;
    if (!value) {
        drawEndPosition.reset();
        isStartPosition = true;
    }
}

void TracePainter::Awake() {
    renderPositionsQueue.clear();
    traceBrush = std::make_unique<TraceBrush>();
    traceBrushRenderer = std::make_unique<TraceBrushRenderer>();
    if (BrushObject) prevBrushObjectPosition = BrushObject->position();
    engine::Component* traceComponent = TraceObject.get();
    traceBrush->Init(traceComponent, BrushShader.get(), MaskShader.get());
    traceBrush->SetBrushTexture(BrushTexture.get());
    previousBrushTexture = BrushTexture;
    // Needs the material that traceBrush set up in Init above, so the two Init calls cannot be
    // swapped.
    traceBrushRenderer->Init(int(RenderTextureQuality), traceBrush->BrushMaterial());
    traceBrushRenderer->SetBrushScale(BrushScale);
    previousBrushScale = BrushScale;
    traceBrushRenderer->OnUpdate = [this] { UpdatePositions(); };
}

void TracePainter::Start() {
    GetBounds();
    CreateRenderTexture();
}

void TracePainter::GetBounds() {
    engine::Transform* trace = TraceObject.get();
    traceRenderer = trace ? trace->GetComponent<engine::Renderer>() : nullptr;
    rectTransform = trace ? dynamic_cast<engine::RectTransform*>(trace) : nullptr;
    // A Renderer wins over a RectTransform. imageSize is in pixels and boundsSize in world units;
    // GetDrawPosition uses their ratio to convert between the two.
    if (traceRenderer) {
        engine::Material* shared = traceRenderer->sharedMaterial();
        engine::Texture* texture = shared ? shared->mainTexture() : nullptr;
        if (texture) imageSize = {float(texture->width()), float(texture->height())};
        const Vector3 size = traceRenderer->bounds().size();
        boundsSize = {size.x, size.y};
    } else if (rectTransform) {
        const engine::Rect rect = rectTransform->rect();
        imageSize = {rect.width, rect.height};
        const Vector3 scale = rectTransform->lossyScale();
        boundsSize = {rect.width * scale.x, rect.height * scale.y};
        auto* canvas = rectTransform->GetComponentInParent<engine::Canvas>();
        isCanvasOverlay = canvas && canvas->renderMode == engine::RenderMode::ScreenSpaceOverlay;
    } else {
        engine::Log::Error("Can't find Renderer or RectTransform Component!");
    }
    halfBoundsSize = boundsSize * 0.5f;
    traceBrushRenderer->SetImage(imageSize);

    engine::Transform* brush = BrushObject.get();
    auto* brushRenderer = brush ? brush->GetComponent<engine::Renderer>() : nullptr;
    brushRectTransform = brush ? dynamic_cast<engine::RectTransform*>(brush) : nullptr;
    if (brushRenderer) {
        const Vector3 size = brushRenderer->bounds().size();
        brushBoundsSize = {size.x, size.y};
    } else if (brushRectTransform) {
        const engine::Rect rect = brushRectTransform->rect();
        const Vector3 scale = brushRectTransform->lossyScale();
        brushBoundsSize = {rect.width * scale.x, rect.height * scale.y};
    } else {
        const Vector3 scale = brush ? brush->lossyScale() : Vector3{1, 1, 1};
        const float w = BrushTexture ? float(BrushTexture->width()) : 0.0f;
        const float h = BrushTexture ? float(BrushTexture->height()) : 0.0f;
        // Converts the brush texture's pixels to world units by the picture's pixel density. A 64
        // pixel brush on a 512 pixel picture 4 units wide, at scale 1, gives 64 / (512 / 4) = 0.5
        // units.
        brushBoundsSize = {Ratio(w, Ratio(Ratio(imageSize.x, boundsSize.x), scale.x)),
                           Ratio(h, Ratio(Ratio(imageSize.y, boundsSize.y), scale.y))};
        engine::Log::Warning("Can't find Renderer or RectTransform Component!");
    }
}

void TracePainter::CreateRenderTexture() {
    // The enum value is used as a divisor: a 1024 pixel picture at Low gives a mask of 256. Values
    // below 1 count as 1, which avoids a division by zero.
    const int quality = int(RenderTextureQuality) > 0 ? int(RenderTextureQuality) : 1;
    const int width = int(imageSize.x / float(quality));
    const int height = int(imageSize.y / float(quality));
    if (width < 1 || height < 1) {
        engine::Log::Error(gameObject().name + ": TracePainter has no picture size; no mask is made");
        return;
    }
    engine::RenderTexture& mask =
        engine::NewObject<engine::RenderTexture>(width, height, 0, engine::RenderTextureFormat::R8);
    mask.Create();
    RenderTexture = &mask;
    traceBrush->SetMaskTexture(&mask);
    traceBrushRenderer->SetTexture(&mask);
}

void TracePainter::LateUpdate() {
    if ((BrushScale - previousBrushScale).sqrMagnitude() >= 1e-10f) {
        traceBrushRenderer->SetBrushScale(BrushScale);
        previousBrushScale = BrushScale;
    }
    // Settings are compared with their last applied values and passed on before Update, so this
    // pass already draws with the new ones.
    if (BrushTexture.get() != previousBrushTexture.get()) {
        traceBrush->SetBrushTexture(BrushTexture.get());
        previousBrushTexture = BrushTexture;
    }
    traceBrushRenderer->Update();
}

void TracePainter::UpdatePositions() {
    // While drawing is off, queued runs and a pending UpdateOnce are kept for when it is allowed
    // again.
    if (!canDraw) return;
    const Vector3 brushPosition = BrushObject ? BrushObject->position() : Vector3{};
    // A brush that has not moved is skipped unless UpdateOnce asks for a stamp; OnDraw must then
    // still run to refresh drawPosition.
    if ((brushPosition - prevBrushObjectPosition).sqrMagnitude() < 1e-10f) {
        shouldUpdate = UpdateOnce;
        if (UpdateOnce) OnDraw(brushPosition);
    } else {
        shouldUpdate = true;
        OnDraw(brushPosition);
    }
    prevBrushObjectPosition = brushPosition;

    // Queued runs take priority over the brush's own movement, because they hold the path points
    // passed since the last pass, which a straight line between two brush positions would cut off.
    if (!renderPositionsQueue.empty()) {
        for (const auto& run : renderPositionsQueue) traceBrushRenderer->DrawLines(run);
        renderPositionsQueue.clear();
        // Moves the start up to the latest end, so that drawing from brush movement goes on from
        // there.
        if (drawEndPosition) drawStartPosition = *drawEndPosition;
    } else if ((shouldUpdate && canFillByPositions) || UpdateOnce) {
        const Vector2 end = drawEndPosition.value_or(drawStartPosition);
        // Equal ends have no length to draw a line along, so a single hole is stamped instead.
        if ((drawStartPosition - end).sqrMagnitude() < 1e-10f)
            traceBrushRenderer->DrawHole(drawPosition);
        else
            traceBrushRenderer->DrawLine(drawStartPosition, end);
        // Cleared only on this branch, so a request made together with a queued run remains for
        // the next pass.
        UpdateOnce = false;
    }
}

void TracePainter::OnDraw(Vector3 position) {
    drawPosition = GetDrawPosition({position.x, position.y});
    if (isStartPosition) {
        // After a reset the first call puts both ends on the brush, which gives a hole; the second
        // changes only the end, which gives a line from the first position to the second.
        drawEndPosition = drawEndPosition ? drawStartPosition : drawPosition;
        drawStartPosition = drawPosition;
    } else {
        drawEndPosition = drawPosition;
    }
    isStartPosition = !isStartPosition;
}

Vector2 TracePainter::GetDrawPosition(Vector2 position) const {
    engine::Transform* trace = TraceObject.get();
    if (!trace) return {};
    const Vector3 local = trace->InverseTransformPoint({position.x, position.y, 0.0f});
    const Vector3 s = trace->lossyScale();
    // Multiplying by the scale turns local offsets back into world lengths, and half the bounds
    // moves the origin from centre to corner. With bounds 4, image 512, scale 1 and local x 1, the
    // result is (2 + 1) * 128 = 384. These are picture pixels, whatever the mask's reduced size.
    return {(halfBoundsSize.x + local.x * s.x) * Ratio(imageSize.x, boundsSize.x),
            (halfBoundsSize.y + local.y * s.y) * Ratio(imageSize.y, boundsSize.y)};
}

void TracePainter::AddToRenderQueue(std::vector<Vector2>& positions) {
    if (positions.size() < 2) return;
    // Converts in place, so the caller's vector holds pixels afterwards and must be cleared before
    // it collects world positions again.
    for (Vector2& p : positions) p = GetDrawPosition(p);
    renderPositionsQueue.push_back(positions);
}

// Fill and Clear may be called only after Awake, which creates the renderer they use.
void TracePainter::Fill() {
    traceBrushRenderer->Fill();
}

void TracePainter::Clear() {
    traceBrushRenderer->Clear();
}

ENGINE_REFLECT_ENUM(TracePainter::Quality, "TraceCurve.TracePainter.Quality",
                    {{"High", 1}, {"Medium", 2}, {"Low", 4}});

ENGINE_REFLECT(TracePainter, "TraceCurve.TracePainter") {
    using T = TracePainter;
    type.Base<engine::Behaviour>();
    type.Field("RenderTextureQuality", &T::RenderTextureQuality);
    type.Field("TraceObject", &T::TraceObject);
    type.Field("BrushObject", &T::BrushObject);
    type.Field("BrushTexture", &T::BrushTexture);
    type.Field("BrushScale", &T::BrushScale);
    type.Field("BrushExtraBounds", &T::BrushExtraBounds);
    type.Field("BrushShader", &T::BrushShader);
    type.Field("MaskShader", &T::MaskShader);
    // Bound to the member itself, not to SetCanDraw, whose reset of the line ends is separate.
    type.Field("canDraw", &T::canDraw);
    type.Field("canFillByPositions", &T::canFillByPositions);
    type.Field("setBrushAngleFollowPath", &T::setBrushAngleFollowPath);
    type.Field("brushAngleOffset", &T::brushAngleOffset);
    type.Method("Fill", &T::Fill);
    type.Method("Clear", &T::Clear);
    // The registered name differs from the C++ name of the setter it is bound to.
    type.Method("SetBrushAngleFollowPath", &T::SetSetBrushAngleFollowPath);
}

}  // namespace TraceCurve
