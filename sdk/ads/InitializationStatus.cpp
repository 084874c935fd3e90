/*
 * Finds an adapter's status by linear search; the first matching name wins, returned by copy.
 */
#include "sdk/ads/InitializationStatus.h"

namespace sdk::ads {

AdapterStatus InitializationStatus::GetAdapterStatusForClassName(const std::string& className) const {
    for (auto& [name, status] : adapters_) {
        if (name == className) return status;
    }
    return {};
}

}  // namespace sdk::ads
