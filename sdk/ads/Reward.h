#pragma once
#include <string>

namespace sdk::ads {

// What a rewarded ad grants once the user has watched it.
struct Reward {
    std::string type;
    double amount = 0.0;
};

}  // namespace sdk::ads
