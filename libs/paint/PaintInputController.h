#pragma once
#include "libs/paint/Singleton.h"

namespace libs::paint {

// The app-wide painting input controller ("libs.paint.PaintInputController"): every frame it
// hands the primary touch to the surfaces whose paint input is on. A press starts a stroke on the
// surfaces it lands on; moves continue it, even off the surface; the release ends it. An
// unpressed mouse over a surface shows the brush preview there. Disabled, no touch reaches any
// surface (strokes in progress end).
class PaintInputController : public Singleton<PaintInputController> {
public:
    static constexpr const char* OBJECT_NAME = "PaintInputController";

    void Update() override;
    void OnDisable() override;

private:
    bool pressed_ = false;
};

}  // namespace libs::paint
