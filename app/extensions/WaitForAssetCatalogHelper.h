#pragma once
#include "engine/assets/AssetHandle.h"
#include "engine/core/Object.h"

namespace NEL::AssetCatalogHelper {

// A wait object a routine can await (held as a shared_ptr): it keeps the routine waiting until
// StopWaiting. It stands for one catalogue load, or for the catalogue front's readiness.
class WaitForAssetCatalogHelper {
public:
    bool keepWaiting() const { return _isLoading; }
    void StopWaiting() { _isLoading = false; }

    // The catalogue service's handle of the load this object stands for; unset on the readiness wait.
    engine::AssetHandle<engine::Object> OperationHandle;

private:
    bool _isLoading = true;
};

}  // namespace NEL::AssetCatalogHelper
