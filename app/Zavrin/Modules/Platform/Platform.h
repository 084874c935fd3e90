#pragma once
#include <string>

namespace Zavrin::Modules {

enum class PlatformType { Google = 0, Apple = 1, Amazon = 2, Unknown = 3 };

// The store this build is for; only the Google store is built.
struct Platform {
    static constexpr PlatformType CurrentPlatform = PlatformType::Google;
};

// One store link per store; the older store serializer carries such records.
struct PlatformSpecificURL {
    std::string googlePlayURL;
    std::string appleAppStoreURL;
    std::string amazonAppStoreURL;

    const std::string& GetPlatformSpecificURL() const { return googlePlayURL; }
};

}  // namespace Zavrin::Modules
