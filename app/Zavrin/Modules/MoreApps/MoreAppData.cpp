/*
 * Turns catalogue text into a list of icon and store links, logging the count or the exception,
 * and yields a value only for a non-empty list.
 */
#include "app/Zavrin/Modules/MoreApps/MoreAppData.h"

#include <nlohmann/json.hpp>

#include "app/Zavrin/Log.h"

namespace Zavrin::Modules::MoreApps {

std::optional<MoreAppData> MoreAppData::Parse(const std::string& text) {
    MoreAppData result;
    try {
        nlohmann::json json = nlohmann::json::parse(text);
        if (!json.is_object()) throw std::runtime_error("the catalogue is not a JSON object");
        if (json.contains("moreApps") && !json.at("moreApps").is_null()) {
            for (const nlohmann::json& entry : json.at("moreApps")) {
                MoreApp app;
                // An absent or null link stays empty and the entry still counts, whereas a number
                // or other non-string makes get_to throw and rejects the whole catalogue.
                if (entry.contains("imageLink") && !entry.at("imageLink").is_null())
                    entry.at("imageLink").get_to(app.imageLink);
                if (entry.contains("storeLink") && !entry.at("storeLink").is_null())
                    entry.at("storeLink").get_to(app.storeLink);
                result.moreApps.push_back(std::move(app));
            }
        }
    } catch (const std::exception& error) {
        ::Log::Print(std::string("Exception caught: ") + error.what());
        return std::nullopt;
    }
    ::Log::Print(std::to_string(result.moreApps.size()));
    // A missing or null moreApps array gets here too: it logs 0 and returns nothing.
    if (result.moreApps.empty()) return std::nullopt;
    return result;
}

}  // namespace Zavrin::Modules::MoreApps
