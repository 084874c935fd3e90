#pragma once
#include <string>

namespace sdk::consent {

// Why an update or a form failed. Codes: 1 internal error, 2 network error, 3 invalid
// operation (a form that is not needed or is already showing).
struct FormError {
    int errorCode = 1;
    std::string message;

    static constexpr int INTERNAL_ERROR = 1;
    static constexpr int NETWORK_ERROR = 2;
    static constexpr int INVALID_OPERATION = 3;
};

}  // namespace sdk::consent
