#pragma once
#include <array>

#include "engine/math/Color.h"

namespace CookingEnums {

// Button colours; the part of each name after "_" is the RGB colour in hexadecimal.
enum class ButtonColor {
    hex_FBACD6,
    hex_7CFFFF,
    hex_F8CCFF,
    hex_CC99FF,
    hex_FFB8AA,
    hex_A4D5FF,
    hex_FFD166,
    hex_9AEFA2,
    hex_8DD8FF,
    hex_7DDDC6,
    hex_B8BFFF,
    hex_E4EC65,
    hex_DAB8FF,
    hex_92E2FF,
};

inline constexpr int BUTTON_COLOR_COUNT = 14;

// "#" and the part of the member's name after "_", read as an HTML colour (opaque).
engine::Color ButtonColorValue(ButtonColor color);

}  // namespace CookingEnums
