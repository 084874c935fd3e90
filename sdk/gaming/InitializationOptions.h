#pragma once
#include <string>

namespace sdk::gaming {

// How the gaming services start; not retained after InitializeAsync.
class InitializationOptions {
public:
    // "production" for the shipped app. Returns this object, so settings chain.
    InitializationOptions& SetEnvironmentName(std::string name) {
        environmentName_ = std::move(name);
        return *this;
    }
    const std::string& environmentName() const { return environmentName_; }

private:
    std::string environmentName_ = "production";
};

}  // namespace sdk::gaming
