/*
 * Formats an ad error's code, message and domain as labelled text.
 */
#include "sdk/ads/AdError.h"

namespace sdk::ads {

std::string AdError::ToString() const {
    return "Code: " + std::to_string(code_) + ", Message: " + message_ + ", Domain: " + domain_;
}

}  // namespace sdk::ads
