#pragma once
#include "engine/core/Behaviour.h"

namespace TraceCurve {

// Gives its object's canvas the main camera when the canvas has no camera of its own.
class TraceCanvasHelper : public engine::Behaviour {
public:
    void Awake() override;
};

}  // namespace TraceCurve
