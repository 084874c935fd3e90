/*
 * Derives the half extents of the view from one cached camera size and the current screen ratio.
 * Width and height are read on each call, so a resize changes the half width but not the half
 * height.
 */
#include "app/YolBase/GameUtils/Scripts/Helpers/ScreenBoundsManager.h"

#include "engine/base/Statics.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

struct ScreenBoundsManagerStatics {
    static void Reset() {
        ScreenBoundsManager::_initialized = false;
        ScreenBoundsManager::_cameraOrthographicSize = 0.0f;
    }
};

ENGINE_STATICS_RESET(ScreenBoundsManager) {
    // Drops the cached size, so the next query reads the main camera again.
    ScreenBoundsManagerStatics::Reset();
}

float ScreenBoundsManager::CameraOrthographicSize() {
    if (!_initialized) {
        engine::Camera* camera = engine::Camera::main();
        _cameraOrthographicSize = camera ? camera->orthographicSize : 5.76f;
        _initialized = true;
    }
    return _cameraOrthographicSize;
}

float ScreenBoundsManager::GetScreenHalfWidth() {
    // A 1920 x 1080 screen with size 5.76 gives 1.778 x 5.76 = 10.24.
    return float(engine::Screen::width) / float(engine::Screen::height) * CameraOrthographicSize();
}

float ScreenBoundsManager::GetScreenHalfHeight() {
    return CameraOrthographicSize();
}
