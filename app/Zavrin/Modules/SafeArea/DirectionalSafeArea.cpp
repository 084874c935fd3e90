/*
 * Resizes an element by a safe-area inset converted from screen pixels to canvas units. The
 * original size and the pixel scale are taken once at creation; after that the base class decides
 * when Apply runs, and Apply rebuilds the size from those two values.
 */
#include "app/Zavrin/Modules/SafeArea/DirectionalSafeArea.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace {

// A straight blend of the width and height ratios; 1 when there is nothing sound to blend.
float ScaleOffset(const engine::CanvasScaler* scaler) {
    if (!scaler) return 1.0f;
    const engine::Vector2 reference = scaler->referenceResolution;
    // A missing scaler or an unusable reference size falls back to 1, so the result can be divided
    // by. For example, a 1500x2000 screen on a 1000x2000 reference with match 0.5 gives 0.5 * 1.5
    // + 0.5 * 1 = 1.25.
    if (reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
    const float m = scaler->matchWidthOrHeight;
    const float offset = (1.0f - m) * (static_cast<float>(engine::Screen::width) / reference.x) +
                         m * (static_cast<float>(engine::Screen::height) / reference.y);
    return std::isfinite(offset) && offset > 0.0f ? offset : 1.0f;
}

}  // namespace

void DirectionalSafeArea::Awake() {
    if (auto* rect = GetComponent<engine::RectTransform>()) _orginalPanelSize = rect->sizeDelta();
    auto* canvas = GetComponentInParent<engine::Canvas>();
    _offset = ScaleOffset(canvas ? canvas->GetComponent<engine::CanvasScaler>() : nullptr);
    // Must come last, because the base class may call Apply from here and that needs the size and
    // scale.
    SafeAreaFitter::Awake();
}

void DirectionalSafeArea::Apply(const engine::Rect& a, float w, float h) {
    // Starting from the recorded size keeps insets from piling up over repeated calls.
    engine::Vector2 size = _orginalPanelSize;
    switch (type) {
        case Type::Top:
            size.y += a.y / _offset;
            break;
        case Type::Bottom:
            size.y += (h - (a.y + a.height)) / _offset;
            break;
        case Type::Left:
            size.x += a.x / _offset;
            break;
        case Type::Right:
            size.x += (w - (a.x + a.width)) / _offset;
            break;
    }
    _panel->SetSizeDelta(size);
}

ENGINE_REFLECT_ENUM(DirectionalSafeArea::Type, "DirectionalSafeArea.Type",
                    {{"Top", 0}, {"Bottom", 1}, {"Left", 2}, {"Right", 3}});

ENGINE_REFLECT(DirectionalSafeArea, "DirectionalSafeArea") {
    type.Base<SafeAreaFitter>();
    type.Field("type", &DirectionalSafeArea::type);
}
