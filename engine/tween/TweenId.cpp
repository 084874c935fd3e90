/*
 * Turns an id into text by testing which alternative the variant holds, number first.
 */
#include "engine/tween/TweenId.h"

namespace engine::tween {

std::string TweenId::ToString() const {
    if (auto* number = std::get_if<int>(&value_)) return std::to_string(*number);
    if (auto* text = std::get_if<std::string>(&value_)) return *text;
    return {};
}

}  // namespace engine::tween
