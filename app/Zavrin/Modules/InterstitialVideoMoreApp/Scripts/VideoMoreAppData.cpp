/*
 * Turns catalogue text into entries, all or nothing: one field of the wrong type throws, and the
 * entries already read are discarded with it.
 */
#include "app/Zavrin/Modules/InterstitialVideoMoreApp/Scripts/VideoMoreAppData.h"

#include <nlohmann/json.hpp>

#include "app/Zavrin/Log.h"
#include "engine/base/Log.h"

namespace Zavrin::Modules::InterstitialVideoMoreApp::Scripts {

std::optional<VideoMoreAppData> VideoMoreAppData::Parse(const std::string& text) {
    VideoMoreAppData result;
    try {
        nlohmann::json json = nlohmann::json::parse(text);
        if (!json.is_object()) throw std::runtime_error("the catalogue is not a JSON object");
        // A missing or null "moreApps" is not an exception; it leaves the list empty, logs 0 and
        // fails the size test at the end.
        if (json.contains("moreApps") && !json.at("moreApps").is_null()) {
            for (const nlohmann::json& entry : json.at("moreApps")) {
                VideoMoreApp app;
                // An absent or null field stays an empty string, while a number throws. An entry
                // {"appName": "A", "iconLink": null} is kept with its name and five empty fields.
                auto read = [&entry](const char* key, std::string& field) {
                    if (entry.contains(key) && !entry.at(key).is_null()) entry.at(key).get_to(field);
                };
                read("appName", app.appName);
                read("videoLink", app.videoLink);
                read("iconLink", app.iconLink);
                read("storeLink", app.storeLink);
                read("appleAppId", app.appleAppId);
                read("campaignParameter", app.campaignParameter);
                result.moreApps.push_back(std::move(app));
            }
        }
    } catch (const std::exception& error) {
        ::Log::Print(std::string("Exception caught: ") + error.what());
        return std::nullopt;
    }
    engine::Log::Info(std::to_string(result.moreApps.size()));
    if (result.moreApps.empty()) return std::nullopt;
    return result;
}

}  // namespace Zavrin::Modules::InterstitialVideoMoreApp::Scripts
