#pragma once
#include "engine/core/Behaviour.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Slider.h"

// A loading overlay whose slider fills in steps of 0.1, one per frame after 0.2 s. The fill ends
// at a value of 1 or more, or when a step leaves the value unchanged (a slider whose maximum is
// below 1 stops at its maximum).
class loadingCanvas : public engine::Behaviour {
public:
    engine::Ref<engine::Slider> _slider;

    void OnDisable() override;

    // Activates the object, logs "active true", sets the slider to 0 and starts the fill.
    void startLoader();

private:
    engine::Routine Fill();
};
