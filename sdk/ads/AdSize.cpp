/*
 * Converts banner sizes from dp to pixels and derives adaptive banner sizes from the current
 * screen, so results change when the dpi or orientation does.
 */
#include "sdk/ads/AdSize.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Screen.h"

namespace sdk::ads {

// The floor of 0.1 keeps the divisions by this factor finite when dpi is 0.
float AdSize::PixelsPerDp() {
    return std::max(0.1f, engine::Screen::dpi / 160.0f);
}

float AdSize::WidthInPixels() const {
    return std::round(float(width_) * PixelsPerDp());
}
float AdSize::HeightInPixels() const {
    return std::round(float(height_) * PixelsPerDp());
}

AdSize AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) {
    float dp = PixelsPerDp();
    int screenWidthDp = int(std::floor(engine::Screen::safeArea.width / dp));
    int screenHeightDp = int(std::floor(float(engine::Screen::height) / dp));
    int w = width == FULL_WIDTH || width <= 0 ? screenWidthDp : std::min(width, screenWidthDp);
    // 360 dp wide gives 56.25, so 56 high; 800 wide gives 125, clamped to 90.
    int h = std::clamp(int(std::lround(double(w) * 50.0 / 320.0)), 50, 90);
    if (engine::Screen::width > engine::Screen::height)
        h = std::max(32, std::min(h, screenHeightDp * 15 / 100));
    AdSize size(w, h);
    size.type_ = Type::AnchoredAdaptive;
    return size;
}

}  // namespace sdk::ads
