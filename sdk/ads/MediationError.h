#pragma once
#include <string>

namespace sdk::ads {

// A failure of the second network: 509 no fill, 510 load failed, 520 no connection,
// 1022 not ready to show, 1036 show failed.
struct MediationError {
    int code = 0;
    std::string description;

    std::string ToString() const { return std::to_string(code) + " : " + description; }
};

}  // namespace sdk::ads
