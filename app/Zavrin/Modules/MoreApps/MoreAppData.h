#pragma once
#include <optional>
#include <string>
#include <vector>

namespace Zavrin::Modules::MoreApps {

// The more-apps catalogue: square icons with store links.
struct MoreAppData {
    struct MoreApp {
        std::string imageLink;
        std::string storeLink;
    };
    std::vector<MoreApp> moreApps;

    // Reads and logs as the more-apps handler does (the count, or "Exception caught: ..."
    // through the hub's log). Valid when it reads and holds at least one entry.
    static std::optional<MoreAppData> Parse(const std::string& text);
};

// A run-time entry of the list the strips show.
struct MoreApp {
    std::string spriteName;
    std::string storeLink;
    std::string appleAppId;         // not filled from this catalogue
    std::string campaignParameter;  // not filled from this catalogue

    MoreApp(std::string spriteName, std::string storeLink)
        : spriteName(std::move(spriteName)), storeLink(std::move(storeLink)) {}
};

}  // namespace Zavrin::Modules::MoreApps
