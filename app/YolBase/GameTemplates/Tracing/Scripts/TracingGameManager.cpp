/*
 * Passes the tracing input's geometry events on as parameterless events that scene data can bind.
 * Listeners are attached while the component is enabled and removed when it is disabled. The first
 * stroke start is reported as the start of the trace and later ones as pointer-downs. Separately,
 * the brush handlers write the input's BreakRange directly.
 */
#include "app/YolBase/GameTemplates/Tracing/Scripts/TracingGameManager.h"

#include "app/tracing/TraceInput.h"
#include "engine/base/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace YolBase::Core::GameTemplates::Tracing {

void TracingGameManager::BrushObject_OnPointerDown() {
    if (_traceInput) _traceInput->BreakRange = -1.0f;
}

void TracingGameManager::BrushObject_OnPointerUp() {
    // Sets 0 rather than restoring an earlier value, so a BreakRange configured elsewhere is lost
    // after the first press.
    if (_traceInput) _traceInput->BreakRange = 0.0f;
}

void TracingGameManager::LogEvent(const std::string& message) {
    if (_showLogs) engine::Log::Info(message);
}

void TracingGameManager::OnEnable() {
    TraceCurve::TraceInput* input = _traceInput.get();
    if (!input) return;
    // Remembers which input was subscribed to, so that OnDisable detaches from that one even if
    // _traceInput has been changed since.
    listenedInput_ = input;
    startListener_ = input->OnGeometryStart.AddListener(
        *this, [this](TraceCurve::Geometry* g) { OnPointerDownCallback(g); });
    cancelListener_ = input->OnGeometryCancel.AddListener(
        *this, [this](TraceCurve::Geometry* g) { OnPointerUpCallback(g); });
    completeListener_ = input->OnAllGeometryFinish.AddListener(
        *this, [this](TraceCurve::Geometry* g) { OnTraceCompleteCallback(g); });
}

void TracingGameManager::OnDisable() {
    if (TraceCurve::TraceInput* input = listenedInput_.get()) {
        input->OnGeometryStart.RemoveListener(startListener_);
        input->OnGeometryCancel.RemoveListener(cancelListener_);
        input->OnAllGeometryFinish.RemoveListener(completeListener_);
    }
    listenedInput_.Reset();
    // Drops the old listener ids so that none is used again after a later enable.
    startListener_ = cancelListener_ = completeListener_ = -1;
}

void TracingGameManager::OnPointerDownCallback(TraceCurve::Geometry*) {
    // Three stroke starts raise OnTraceStart, OnPointerDown, OnPointerDown. Disabling and enabling
    // does not reset the flag, and it is cleared before the event so that listeners already read
    // isFirstClick() as false.
    if (_isFirstClick) {
        _isFirstClick = false;
        LogEvent("TracingGameManager: OnTraceStart");
        OnTraceStart.Invoke();
        return;
    }
    LogEvent("TracingGameManager: OnPointerDown");
    OnPointerDown.Invoke();
}

void TracingGameManager::OnPointerUpCallback(TraceCurve::Geometry*) {
    LogEvent("TracingGameManager: OnPointerUp");
    OnPointerUp.Invoke();
}

void TracingGameManager::OnTraceCompleteCallback(TraceCurve::Geometry*) {
    LogEvent("TracingGameManager: OnTraceComplete");
    OnTraceComplete.Invoke();
}

// The events and the brush handlers are registered for scene data; the listener ids and the
// first-click flag stay internal.
ENGINE_REFLECT(TracingGameManager, "YolBase.Core.GameTemplates.Tracing.TracingGameManager") {
    using T = TracingGameManager;
    type.Base<engine::Behaviour>();
    type.Field("_showLogs", &T::_showLogs);
    type.Field("OnTraceStart", &T::OnTraceStart);
    type.Field("OnTraceComplete", &T::OnTraceComplete);
    type.Field("OnPointerDown", &T::OnPointerDown);
    type.Field("OnPointerUp", &T::OnPointerUp);
    type.Field("_traceInput", &T::_traceInput);
    type.Method("BrushObject_OnPointerDown", &T::BrushObject_OnPointerDown);
    type.Method("BrushObject_OnPointerUp", &T::BrushObject_OnPointerUp);
    type.Method("LogEvent", &T::LogEvent);
}

}  // namespace YolBase::Core::GameTemplates::Tracing
