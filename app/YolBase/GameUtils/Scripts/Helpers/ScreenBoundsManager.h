#pragma once

// Screen extent in world units around the main camera. The orthographic size is read once, at
// first use (5.76 without a main camera), and never refreshed; later games rely on that.
class ScreenBoundsManager {
public:
    // Screen width / height x the orthographic size (world units).
    static float GetScreenHalfWidth();
    static float GetScreenHalfHeight();
    static float CameraOrthographicSize();

private:
    static inline bool _initialized = false;
    static inline float _cameraOrthographicSize = 0.0f;
    friend struct ScreenBoundsManagerStatics;
};
