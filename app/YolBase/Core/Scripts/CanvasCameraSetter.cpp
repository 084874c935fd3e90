/*
 * Points the canvas found in Awake at the current main camera, once in Start if the flag is set
 * and again whenever the active scene changes. The listener lives from OnEnable to OnDisable, so
 * changes made while disabled are missed, and enabling again does not refresh the camera by
 * itself.
 */
#include "app/YolBase/Core/Scripts/CanvasCameraSetter.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"

namespace YolBase::Core::Scripts {

void CanvasCameraSetter::Awake() {
    _canvas = engine::Ref<engine::Canvas>(gameObject().GetComponent<engine::Canvas>());
}

void CanvasCameraSetter::Start() {
    if (updateCameraOnStart) UpdateCamera();
}

void CanvasCameraSetter::OnEnable() {
    _sceneListener = engine::SceneManager::activeSceneChanged.AddListener(
        *this, [this](engine::Scene&, engine::Scene&) { UpdateCamera(); });
}

void CanvasCameraSetter::OnDisable() {
    engine::SceneManager::activeSceneChanged.RemoveListener(_sceneListener);
    _sceneListener = 0;
}

// Asks for the main camera on each call, since a new active scene can bring a different one.
// Without a canvas nothing happens.
void CanvasCameraSetter::UpdateCamera() {
    if (auto* canvas = _canvas.get())
        canvas->worldCamera = engine::Ref<engine::Camera>(engine::Camera::main());
}

ENGINE_REFLECT(CanvasCameraSetter, "YolBase.Core.Scripts.CanvasCameraSetter") {
    type.Base<engine::Behaviour>();
    type.Field("updateCameraOnStart", &CanvasCameraSetter::updateCameraOnStart);
    type.Method("UpdateCamera", &CanvasCameraSetter::UpdateCamera);
}

}  // namespace YolBase::Core::Scripts
