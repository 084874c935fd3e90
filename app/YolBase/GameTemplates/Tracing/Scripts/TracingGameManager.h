#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"

namespace TraceCurve {
class Geometry;
class TraceInput;
}  // namespace TraceCurve

namespace YolBase::Core::GameTemplates::Tracing {

// A mini-game's handle on the shape-tracing engine: turns the engine's code events into events that
// scene data binds (sounds, the hand hint, the mini-game's end) and lets the brush object switch the
// break test on and off.
class TracingGameManager : public engine::Behaviour {
public:
    bool _showLogs = false;
    engine::Event<> OnTraceStart;     // the first stroke start since creation
    engine::Event<> OnTraceComplete;  // the whole shape is traced
    engine::Event<> OnPointerDown;    // every later stroke start
    engine::Event<> OnPointerUp;      // a stroke was cancelled (any release before completion)
    engine::Ref<TraceCurve::TraceInput> _traceInput;

    // Bound to the brush object's pointer-down: no break test while the brush is held.
    void BrushObject_OnPointerDown();
    // Bound to the brush object's pointer-up: any further drag step away from the brush breaks.
    void BrushObject_OnPointerUp();
    void LogEvent(const std::string& message);
    bool isFirstClick() const { return _isFirstClick; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPointerDownCallback(TraceCurve::Geometry* geometry);
    void OnPointerUpCallback(TraceCurve::Geometry* geometry);
    void OnTraceCompleteCallback(TraceCurve::Geometry* geometry);

    bool _isFirstClick = true;
    engine::Ref<TraceCurve::TraceInput> listenedInput_;
    int startListener_ = -1;
    int cancelListener_ = -1;
    int completeListener_ = -1;
};

}  // namespace YolBase::Core::GameTemplates::Tracing
