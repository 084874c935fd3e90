#pragma once

namespace engine {

// Insets of a rectangle from each edge, in the rect's local units (layout group padding).
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

}  // namespace engine
