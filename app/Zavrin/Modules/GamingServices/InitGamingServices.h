#pragma once
#include <functional>
#include <string>

namespace Zavrin::Modules {

// Starts the gaming-services SDK in the "production" environment. Static; main thread only.
class InitGamingServices {
public:
    // `onSuccess` runs on the main thread once the SDK's start has completed. A start that throws
    // at once, or that ends faulted or cancelled, writes an error line and calls `onError` with
    // the message instead. Either callback may be empty; both are kept until the start ends.
    static void Initialize(std::function<void()> onSuccess, std::function<void(const std::string&)> onError);
};

}  // namespace Zavrin::Modules
