#pragma once

namespace sdk::ads {

// Where the first network places a banner inside the safe area of the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

}  // namespace sdk::ads
