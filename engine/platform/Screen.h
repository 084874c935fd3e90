#pragma once
#include "engine/math/Rect.h"

namespace engine {

// Screen sleep settings for Screen::sleepTimeout, in seconds otherwise.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

// The device screen the app draws on, in pixels with the origin at the bottom left (see
// engine/math/Units.h). The host sets size and safe area through Device::SetScreen and
// Device::SetSafeArea; main thread only.
struct Screen {
    static inline int width = 1280;
    static inline int height = 720;
    // The part of the screen not covered by notches or rounded corners, in screen pixels.
    static inline Rect safeArea{0.0f, 0.0f, 1280.0f, 720.0f};
    // Dots per inch of the display.
    static inline float dpi = 160.0f;
    // Seconds of inactivity before the screen dims, or a SleepTimeout value.
    static inline int sleepTimeout = SleepTimeout::SystemSetting;
    static inline ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    static inline bool fullScreen = false;

    // Back to the defaults above (tests; registered with engine::Statics).
    static void Reset();
};

}  // namespace engine
