/*
 * Shows the loading overlay and animates its slider with a routine. The fill follows time and
 * frames only and measures no real loading work; from 0 it takes about ten steps to reach 1.
 */
#include "app/YolBase/Core/Scripts/loadingCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/routine/Waits.h"

void loadingCanvas::startLoader() {
    gameObject().SetActive(true);
    engine::Log::Info("active true");
    if (auto* slider = _slider.get()) slider->SetValue(0.0f);
    StartRoutine(Fill());
}

engine::Routine loadingCanvas::Fill() {
    co_await engine::WaitForSeconds(0.2f);
    // The reference is tested again after each wait, because the slider can be destroyed while the
    // routine is suspended.
    while (_slider && _slider->value() < 1.0f) {
        const float before = _slider->value();
        _slider->SetValue(before + 0.1f);
        if (_slider->value() == before) co_return;
        co_await engine::NextFrame;
    }
}

void loadingCanvas::OnDisable() {
    engine::Log::Info("On Disable canvas");
    gameObject().SetActive(false);
}

ENGINE_REFLECT(loadingCanvas, "loadingCanvas") {
    type.Base<engine::Behaviour>();
    type.Field("_slider", &loadingCanvas::_slider);
    type.Method("startLoader", &loadingCanvas::startLoader);
}
