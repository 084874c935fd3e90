#pragma once
#include <cmath>
#include <random>
#include <vector>

#include "engine/render/Image.h"

namespace bench_render {

constexpr int FRAME_WIDTH = 1280;
constexpr int FRAME_HEIGHT = 720;
constexpr int SPRITE_SIDE = 128;

struct SpriteInstance {
    float x, y;     // centre, whole pixels from the bottom-left (as SDL's integer rectangles place it)
    float degrees;  // counter-clockwise on screen
    uint8_t r, g, b, a;
};

// The same 200 sprites for every renderer in the run.
inline std::vector<SpriteInstance> MakeSprites(int count = 200) {
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> x(0.0f, FRAME_WIDTH), y(0.0f, FRAME_HEIGHT), angle(0.0f, 360.0f);
    std::uniform_int_distribution<int> channel(96, 255);
    std::vector<SpriteInstance> sprites;
    for (int i = 0; i < count; ++i) {
        sprites.push_back({std::floor(x(random)), std::floor(y(random)), angle(random),
                           uint8_t(channel(random)), uint8_t(channel(random)), uint8_t(channel(random)),
                           uint8_t(channel(random))});
    }
    return sprites;
}

// A round, soft-edged, two-tone sprite with transparent corners.
inline engine::Image MakeSpriteImage() {
    engine::Image image(SPRITE_SIDE, SPRITE_SIDE);
    for (int y = 0; y < SPRITE_SIDE; ++y) {
        for (int x = 0; x < SPRITE_SIDE; ++x) {
            const float dx = x + 0.5f - SPRITE_SIDE / 2.0f, dy = y + 0.5f - SPRITE_SIDE / 2.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float alpha = std::clamp(SPRITE_SIDE / 2.0f - d, 0.0f, 1.0f);
            const bool stripe = ((x / 16) + (y / 16)) % 2 == 0;
            image.SetPixel(x, y,
                           {uint8_t(stripe ? 250 : 120), uint8_t(stripe ? 200 : 90),
                            uint8_t(stripe ? 80 : 220), uint8_t(alpha * 255.0f + 0.5f)});
        }
    }
    return image;
}

}  // namespace bench_render
