/*
 * Puts the static Screen fields back to the header's initial values; the two sets of values must
 * change together.
 */
#include "engine/platform/Screen.h"

#include "engine/base/Statics.h"

namespace engine {

ENGINE_STATICS_RESET(Screen) {
    Screen::Reset();
}

void Screen::Reset() {
    width = 1280;
    height = 720;
    safeArea = Rect{0.0f, 0.0f, 1280.0f, 720.0f};
    dpi = 160.0f;
    sleepTimeout = SleepTimeout::SystemSetting;
    orientation = ScreenOrientation::LandscapeLeft;
    fullScreen = false;
}

}  // namespace engine
