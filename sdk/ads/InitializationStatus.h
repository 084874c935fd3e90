#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace sdk::ads {

enum class AdapterState { NotReady, Ready };

// One mediation adapter's start-up outcome.
struct AdapterStatus {
    AdapterState initializationState = AdapterState::NotReady;
    std::string description;
    int latency = 0;  // milliseconds
};

// What MobileAds::Initialize reports: every adapter by class name, in the order the script lists
// them.
class InitializationStatus {
public:
    InitializationStatus() = default;
    explicit InitializationStatus(std::vector<std::pair<std::string, AdapterStatus>> adapters)
        : adapters_(std::move(adapters)) {}

    const std::vector<std::pair<std::string, AdapterStatus>>& GetAdapterStatusMap() const {
        return adapters_;
    }
    // NotReady with an empty description for an unknown adapter.
    AdapterStatus GetAdapterStatusForClassName(const std::string& className) const;

private:
    std::vector<std::pair<std::string, AdapterStatus>> adapters_;
};

}  // namespace sdk::ads
