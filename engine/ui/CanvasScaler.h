#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace engine {

// Sets the scale factor of the root screen-space canvas on its object, so UI authored for one
// resolution fits every screen: a constant number of pixels per canvas unit, a scale between
// the width and height ratios to a reference resolution (geometric blend by
// matchWidthOrHeight, 0 = width), or a constant physical size from the screen's dots per inch.
class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
    enum class Unit { Centimeters = 0, Millimeters = 1, Inches = 2, Points = 3, Picas = 4 };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    // Sprite pixels per canvas unit handed to the canvas.
    float referencePixelsPerUnit = 100.0f;
    // ConstantPixelSize: screen pixels per canvas unit.
    float scaleFactor = 1.0f;
    // ScaleWithScreenSize: the resolution the UI was laid out for, in pixels.
    Vector2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;
    // ConstantPhysicalSize.
    Unit physicalUnit = Unit::Points;
    float fallbackScreenDPI = 96.0f;
    float defaultSpriteDPI = 96.0f;

    // The scale factor for a screen (or camera view) of `screenSize` pixels.
    float ComputeScaleFactor(Vector2 screenSize) const;
    // Applies the scale to the canvas now (the canvas update calls it every frame).
    void Handle();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
