#pragma once
#include <optional>
#include <string>
#include <vector>

namespace Zavrin::Modules::InterstitialVideoMoreApp::Scripts {

// The video catalogue: one short video per promoted app, with its icon and store data.
struct VideoMoreAppData {
    struct VideoMoreApp {
        std::string appName;
        std::string videoLink;
        std::string iconLink;
        std::string storeLink;
        std::string appleAppId;
        std::string campaignParameter;
    };
    std::vector<VideoMoreApp> moreApps;

    // Reads and logs as the video handler does (the count, or "Exception caught: ..." through
    // the hub's log). Valid when it reads and holds at least one entry.
    static std::optional<VideoMoreAppData> Parse(const std::string& text);
};

}  // namespace Zavrin::Modules::InterstitialVideoMoreApp::Scripts
