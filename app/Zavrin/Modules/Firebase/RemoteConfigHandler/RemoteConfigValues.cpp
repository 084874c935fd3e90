/*
 * Resolves a key through fetched values, then the preference store, then the defaults.
 * AddActualValue writes to both of the first two, so one fetch serves this run and later ones.
 */
#include "app/Zavrin/Modules/Firebase/RemoteConfigHandler/RemoteConfigValues.h"

#include "engine/base/Statics.h"
#include "engine/platform/PlayerPrefs.h"

namespace Zavrin::Modules::Firebase::RemoteConfigHandler {

ENGINE_STATICS_RESET(RemoteConfigValues) {
    RemoteConfigValues::DefaultValues = {{"config_test_string", "test_value"}, {"Country", "global"}};
    RemoteConfigValues::ActualValues.clear();
    RemoteConfigValues::FetchComplete = false;
}

std::string RemoteConfigValues::GetString(const std::string& key) {
    if (FetchComplete) {
        auto actual = ActualValues.find(key);
        if (actual != ActualValues.end()) return actual->second.StringValue();
    }
    // If an earlier run stored "fr" for "Country", this returns "fr" until the current fetch
    // completes, not the default "global".
    if (engine::PlayerPrefs::HasKey(key)) return engine::PlayerPrefs::GetString(key);
    for (const auto& [defaultKey, value] : DefaultValues)
        if (defaultKey == key) return value;
    // An unknown key gives the same result as a key whose text is empty.
    return "";
}

void RemoteConfigValues::AddActualValue(const std::string& key, const sdk::appservices::ConfigValue& value) {
    engine::PlayerPrefs::SetString(key, value.StringValue());
    ActualValues[key] = value;
}

const std::vector<std::pair<std::string, std::string>>& RemoteConfigValues::GetDefaults() {
    return DefaultValues;
}

}  // namespace Zavrin::Modules::Firebase::RemoteConfigHandler
