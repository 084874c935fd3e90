#pragma once

namespace sdk::ads {

// A banner size in density-independent points (dp); pixels are dp × Screen::dpi / 160.
class AdSize {
public:
    enum class Type { Standard, AnchoredAdaptive };

    // Pass FULL_WIDTH as the width of an adaptive size to span the safe area.
    static constexpr int FULL_WIDTH = -1;

    static const AdSize Banner;           // 320 × 50
    static const AdSize MediumRectangle;  // 300 × 250
    static const AdSize Leaderboard;      // 728 × 90
    // An anchored adaptive banner for the current orientation: `width` dp wide (FULL_WIDTH: the
    // safe area's width) and as tall as the network picks for it: about width × 50 / 320,
    // clamped to 50..90 dp, and to 15% of the screen height in landscape.
    static AdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width);

    constexpr AdSize(int width, int height) : width_(width), height_(height) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    Type AdType() const { return type_; }
    // Size in screen pixels for the current Screen::dpi.
    float WidthInPixels() const;
    float HeightInPixels() const;
    // dp -> pixels for the current screen.
    static float PixelsPerDp();

    friend bool operator==(const AdSize&, const AdSize&) = default;

private:
    int width_;
    int height_;
    Type type_ = Type::Standard;
};

inline constexpr AdSize AdSize::Banner{320, 50};
inline constexpr AdSize AdSize::MediumRectangle{300, 250};
inline constexpr AdSize AdSize::Leaderboard{728, 90};

}  // namespace sdk::ads
