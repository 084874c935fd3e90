/*
 * Works out how many pixels one canvas unit covers and hands that to the canvas on the same
 * object. Handle picks the size to measure, the screen or the canvas camera's view, sets the
 * sprite density, and asks ComputeScaleFactor for the scale of the chosen mode. Enabling applies
 * this at once and disabling puts a root canvas back to scale 1.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {
// How many of the unit make one inch. Dividing the dots per inch by it gives pixels per unit: at
// 96 dpi a point is 96 / 72 = 1.33 pixels.
float DotsPerUnit(CanvasScaler::Unit unit) {
    switch (unit) {
        case CanvasScaler::Unit::Centimeters:
            return 2.54f;
        case CanvasScaler::Unit::Millimeters:
            return 25.4f;
        case CanvasScaler::Unit::Inches:
            return 1.0f;
        case CanvasScaler::Unit::Points:
            return 72.0f;
        case CanvasScaler::Unit::Picas:
            return 6.0f;
    }
    return 1.0f;
}
}  // namespace

float CanvasScaler::ComputeScaleFactor(Vector2 screenSize) const {
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize:
            return scaleFactor;
        case ScaleMode::ScaleWithScreenSize: {
            // Guards the divisions below against a zero or negative reference size.
            if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
            const float wide = screenSize.x / referenceResolution.x;
            const float tall = screenSize.y / referenceResolution.y;
            switch (screenMatchMode) {
                case ScreenMatchMode::Expand:
                    // The smaller ratio keeps the whole reference area on screen. For 1600x900
                    // against 800x600 the ratios are 2 and 1.5: Expand takes 1.5, Shrink takes 2
                    // and leaves a canvas only 450 units high.
                    return std::min(wide, tall);
                case ScreenMatchMode::Shrink:
                    return std::max(wide, tall);
                case ScreenMatchMode::MatchWidthOrHeight:
                    // log2 needs positive ratios. With ratios 2 and 0.5 and a match of 0.5, the
                    // logs 1 and -1 blend to 0 and the scale is 1, where a plain average would
                    // give 1.25.
                    if (wide <= 0.0f || tall <= 0.0f) return 1.0f;
                    // Blended in log space, so a match of 0.5 treats halving and doubling alike.
                    return std::pow(2.0f, Mathf::Lerp(std::log2(wide), std::log2(tall), matchWidthOrHeight));
            }
            return 1.0f;
        }
        case ScaleMode::ConstantPhysicalSize: {
            // The fallback stands in when the screen reports no density.
            const float dpi = Screen::dpi > 0.0f ? Screen::dpi : fallbackScreenDPI;
            return dpi / DotsPerUnit(physicalUnit);
        }
    }
    return 1.0f;
}

void CanvasScaler::Handle() {
    Canvas* canvas = GetComponent<Canvas>();
    // Nested and world-space canvases keep their scale; only a root drawn to the screen is scaled
    // here.
    if (!canvas || !canvas->isRootCanvas() || canvas->renderMode == RenderMode::WorldSpace) return;
    Vector2 size{float(Screen::width), float(Screen::height)};
    if (Camera* camera =
            canvas->renderMode == RenderMode::ScreenSpaceCamera ? canvas->worldCamera.get() : nullptr) {
        // A camera canvas fills its camera's view, which may be smaller than the screen. Without a
        // camera the screen size is kept.
        size = camera->pixelRect().size();
    }
    float pixelsPerUnit = referencePixelsPerUnit;
    if (uiScaleMode == ScaleMode::ConstantPhysicalSize && defaultSpriteDPI > 0.0f) {
        // Matches sprites to the physical unit: 100 * 72 / 96 gives 75 sprite pixels per
        // point-sized unit.
        pixelsPerUnit = referencePixelsPerUnit * DotsPerUnit(physicalUnit) / defaultSpriteDPI;
    }
    canvas->referencePixelsPerUnit = pixelsPerUnit;
    const float scale = ComputeScaleFactor(size);
    // This runs every frame, so an unchanged scale is not set again.
    if (scale != canvas->scaleFactor()) canvas->SetScaleFactor(scale);
}

void CanvasScaler::OnEnable() {
    Handle();
}

void CanvasScaler::OnDisable() {
    if (Canvas* canvas = GetComponent<Canvas>(); canvas && canvas->isRootCanvas())
        canvas->SetScaleFactor(1.0f);
}

}  // namespace engine

ENGINE_REFLECT_ENUM(engine::CanvasScaler::ScaleMode, "engine.CanvasScaler.ScaleMode",
                    {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}, {"ConstantPhysicalSize", 2}});
ENGINE_REFLECT_ENUM(engine::CanvasScaler::ScreenMatchMode, "engine.CanvasScaler.ScreenMatchMode",
                    {{"MatchWidthOrHeight", 0}, {"Expand", 1}, {"Shrink", 2}});
ENGINE_REFLECT_ENUM(engine::CanvasScaler::Unit, "engine.CanvasScaler.Unit",
                    {{"Centimeters", 0}, {"Millimeters", 1}, {"Inches", 2}, {"Points", 3}, {"Picas", 4}});

ENGINE_REFLECT(engine::CanvasScaler, "engine.CanvasScaler") {
    using T = engine::CanvasScaler;
    type.Base<engine::Behaviour>();
    type.Field("uiScaleMode", &T::uiScaleMode);
    type.Field("referencePixelsPerUnit", &T::referencePixelsPerUnit);
    type.Field("scaleFactor", &T::scaleFactor);
    type.Field("referenceResolution", &T::referenceResolution);
    type.Field("screenMatchMode", &T::screenMatchMode);
    type.Field("matchWidthOrHeight", &T::matchWidthOrHeight);
    type.Field("physicalUnit", &T::physicalUnit);
    type.Field("fallbackScreenDPI", &T::fallbackScreenDPI);
    type.Field("defaultSpriteDPI", &T::defaultSpriteDPI);
}
