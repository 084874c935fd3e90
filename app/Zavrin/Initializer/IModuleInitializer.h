#pragma once
#include <functional>

namespace Zavrin::Initializer {

// The start-up module contract: each call of Initialize ends, sooner or later, in exactly one of
// its two callbacks. Either callback may be empty; the module keeps them until it reports.
class IModuleInitializer {
public:
    using Callback = std::function<void()>;
    virtual ~IModuleInitializer() = default;
    virtual void Initialize(Callback onSuccess, Callback onFailure) = 0;
};

}  // namespace Zavrin::Initializer
