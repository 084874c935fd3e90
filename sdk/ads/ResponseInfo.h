#pragma once
#include <string>
#include <utility>

namespace sdk::ads {

// Who served a loaded ad (the first network).
class ResponseInfo {
public:
    ResponseInfo() = default;
    ResponseInfo(std::string responseId, std::string adapterClassName, std::string adUnitId)
        : responseId_(std::move(responseId)),
          adapter_(std::move(adapterClassName)),
          unit_(std::move(adUnitId)) {}

    const std::string& GetResponseId() const { return responseId_; }
    const std::string& GetMediationAdapterClassName() const { return adapter_; }
    const std::string& GetAdUnitId() const { return unit_; }
    // One line, e.g. {"responseId": "demo-3", "adapter": "DemoAdapter", "adUnitId": "demo-banner"}.
    std::string ToString() const;

private:
    std::string responseId_;
    std::string adapter_;
    std::string unit_;
};

}  // namespace sdk::ads
