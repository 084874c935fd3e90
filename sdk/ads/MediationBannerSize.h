#pragma once
#include <string>

namespace sdk::ads {

// A second-network banner size in dp (pixels are dp × Screen::dpi / 160).
struct MediationBannerSize {
    int width = 320;
    int height = 50;
    std::string description = "BANNER";

    static MediationBannerSize Banner() { return {320, 50, "BANNER"}; }
    static MediationBannerSize Large() { return {320, 90, "LARGE"}; }
    static MediationBannerSize Rectangle() { return {300, 250, "RECTANGLE"}; }
};

enum class MediationBannerPosition { Top, Bottom };

}  // namespace sdk::ads
