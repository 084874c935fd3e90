#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/Canvas.h"

namespace YolBase::Core::Scripts {

// Keeps the canvas on its object drawn by the main camera: at start, and on every change of the
// active scene while enabled.
class CanvasCameraSetter : public engine::Behaviour {
public:
    bool updateCameraOnStart = true;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void UpdateCamera();

private:
    engine::Ref<engine::Canvas> _canvas;
    int _sceneListener = 0;
};

}  // namespace YolBase::Core::Scripts
