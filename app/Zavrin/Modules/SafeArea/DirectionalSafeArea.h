#pragma once
#include "app/Zavrin/Modules/SafeArea/SafeAreaFitter.h"
#include "engine/math/Vector2.h"

// Grows its element on one side by that side's safe-area inset, in canvas units.
class DirectionalSafeArea : public SafeAreaFitter {
public:
    enum class Type { Top = 0, Bottom = 1, Left = 2, Right = 3 };

    Type type = Type::Top;
    // Screen pixels per canvas unit, from the parent canvas's scaler when created; 1 without one.
    float _offset = 1.0f;
    engine::Vector2 _orginalPanelSize{0.0f, 0.0f};

    void Awake() override;

protected:
    void Apply(const engine::Rect& safeArea, float screenWidth, float screenHeight) override;
};
