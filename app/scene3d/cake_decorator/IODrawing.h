#pragma once
#include "app/scene3d/cake_decorator/IObject.h"
#include "engine/core/GameObject.h"
#include "libs/meshpaint/PaintBrush.h"

namespace cakeMaker {

// A stamp brush on a palette page: dragged over the cake, it stamps its own brush every
// `SpeedOfBrush` seconds, and goes back to its slot on release.
class IODrawing : public IObject {
public:
    libs::meshpaint::PaintBrush brush;
    engine::Ref<engine::GameObject> tempObj;  // shown again on release
    float tempSec = 0.0f;                     // seconds since the last stamp
    float SpeedOfBrush = 0.5f;                // seconds between stamps
    int stamps = 0;                           // stamps made, painted or not

    void OnHover() override;
    IObject* OnPointerUp(engine::PointerEventData& eventData) override;
    void CallIt();
};

// A knob sliding vertically between the stop colliders tagged "LIMIT" and "LIMIT1".
class IBrushSlider : public IObject {
public:
    bool isMoving = false;

    void IUpdate() override;
    void OnHover() override;
    IObject* OnPointerDown(engine::PointerEventData& eventData) override;
    IObject* OnPointerUp(engine::PointerEventData& eventData) override;
};

}  // namespace cakeMaker
