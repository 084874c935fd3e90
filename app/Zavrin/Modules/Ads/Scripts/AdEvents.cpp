/*
 * Turns numbers into text with std::to_chars, which ignores the locale, so the decimal mark is a
 * point on every device.
 */
#include "app/Zavrin/Modules/Ads/Scripts/AdEvents.h"

#include <charconv>

namespace Zavrin::Modules::Ads::Scripts {

namespace {
template <class T>
std::string Shortest(T value) {
    // The shortest form of a double needs at most 24 characters, so this always fits. No
    // terminator is written, hence the explicit end below.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}
}  // namespace

std::string InvariantNumber(float value) {
    return Shortest(value);
}
std::string InvariantNumber(double value) {
    return Shortest(value);
}

}  // namespace Zavrin::Modules::Ads::Scripts
