#pragma once
#include "app/scene3d/cake_decorator/IObject.h"

namespace cakeMaker {

// The body of the cake and of its icing: spins about its own y axis while `moving`.
class CakeColoring : public IObject {
public:
    float speedOfRotation = 100.0f;  // degrees per second
    bool moving = true;
    bool switchOff = true;  // deactivates its own object when it starts

    void ChangeRotationSpeed(float value) { speedOfRotation = value; }

    void Start() override;
    void IUpdate() override;
    // Takes a press without claiming the pointer, so the release is never its own.
    IObject* OnPointerDown(engine::PointerEventData& eventData) override;
    IObject* OnPointerUp(engine::PointerEventData& eventData) override;
};

}  // namespace cakeMaker
