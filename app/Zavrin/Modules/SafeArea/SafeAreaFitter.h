#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"

namespace engine {
class RectTransform;
}

// Shared by the safe-area components: finds the element's rectangle on creation, applies once,
// then re-applies on a frame whose safe area or screen size differs from the last applied.
// Safe areas are in screen pixels, origin bottom-left (engine/math/Units.h).
class SafeAreaFitter : public engine::Behaviour {
public:
    void Awake() override;
    void Update() override;

    engine::Ref<engine::RectTransform> _panel;
    engine::Rect _lastSafeArea{0.0f, 0.0f, 0.0f, 0.0f};

protected:
    // Called with the new safe area and a non-zero screen size; the rectangle exists.
    virtual void Apply(const engine::Rect& safeArea, float screenWidth, float screenHeight) = 0;
    // Runs every frame after the change test (the bottom-margin callbacks).
    virtual void AfterChangeTest() {}
    // Fits the rectangle's anchors on one axis (0 horizontal, 1 vertical) to the safe area's span
    // on it, as fractions of the screen; the other axis keeps its anchors.
    void FitAxis(int axis, const engine::Rect& safeArea, float screenWidth, float screenHeight) const;
    // "New safe area applied to ..." with the element's name, the area and the screen size.
    void LogApplied(const engine::Rect& safeArea, float screenWidth, float screenHeight) const;

private:
    void Refresh();
    float lastWidth_ = 0.0f;
    float lastHeight_ = 0.0f;
};
