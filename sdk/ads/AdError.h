#pragma once
#include <string>

#include "sdk/ads/ResponseInfo.h"

namespace sdk::ads {

// Why the first network could not load or show an ad. Codes follow the usual client meanings:
// 0 internal error, 1 invalid request, 2 network error, 3 no fill; showing uses its own codes.
class AdError {
public:
    AdError() = default;
    AdError(int code, std::string message, std::string domain = "sdk.ads")
        : code_(code), message_(std::move(message)), domain_(std::move(domain)) {}

    int GetCode() const { return code_; }
    const std::string& GetMessage() const { return message_; }
    const std::string& GetDomain() const { return domain_; }
    // "Code: 3, Message: No fill., Domain: sdk.ads"
    std::string ToString() const;

    static constexpr int INTERNAL_ERROR = 0;
    static constexpr int INVALID_REQUEST = 1;
    static constexpr int NETWORK_ERROR = 2;
    static constexpr int NO_FILL = 3;
    static constexpr int AD_REUSED = 1;     // showing: the ad was already shown
    static constexpr int AD_NOT_READY = 2;  // showing: nothing loaded
    static constexpr int APP_NOT_FOREGROUND = 3;

private:
    int code_ = 0;
    std::string message_;
    std::string domain_ = "sdk.ads";
};

// A load failure, with the response of the request that failed.
class LoadAdError : public AdError {
public:
    LoadAdError() = default;
    LoadAdError(int code, std::string message, ResponseInfo response)
        : AdError(code, std::move(message)), response_(std::move(response)) {}

    const ResponseInfo& GetResponseInfo() const { return response_; }

private:
    ResponseInfo response_;
};

}  // namespace sdk::ads
