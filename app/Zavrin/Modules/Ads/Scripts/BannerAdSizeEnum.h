#pragma once

namespace Zavrin::Scripts {

// The banner sizes a scene may ask for; values not listed request the standard banner.
enum class BannerAdSizeEnum { Banner = 0, MediumRectangle = 2, LeaderBoard = 4, AdaptiveBanner = 5 };

}  // namespace Zavrin::Scripts
