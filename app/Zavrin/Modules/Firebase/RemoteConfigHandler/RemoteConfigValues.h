#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "sdk/appservices/ConfigValue.h"

namespace Zavrin::Modules::Firebase::RemoteConfigHandler {

// The remote-configuration values the app reads: this run's fetched value, else the text cached
// in the preference store by an earlier run (under the key itself), else the default. Main
// thread only.
class RemoteConfigValues {
public:
    // The defaults handed to the SDK, in this order.
    static inline std::vector<std::pair<std::string, std::string>> DefaultValues = {
        {"config_test_string", "test_value"}, {"Country", "global"}};
    // The last activated fetch's values, one per default key.
    static inline std::map<std::string, sdk::appservices::ConfigValue> ActualValues;
    // A fetch has been activated and recorded in this run.
    static inline bool FetchComplete = false;

    static std::string GetString(const std::string& key);
    // Caches the value's text in the preference store under `key` and records it, replacing the
    // value of an earlier fetch.
    static void AddActualValue(const std::string& key, const sdk::appservices::ConfigValue& value);
    static const std::vector<std::pair<std::string, std::string>>& GetDefaults();
};

}  // namespace Zavrin::Modules::Firebase::RemoteConfigHandler
