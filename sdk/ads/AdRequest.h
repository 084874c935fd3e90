#pragma once
#include <string>
#include <vector>

namespace sdk::ads {

// What the app asks an ad network to target. The app sends empty requests; the stand-in only
// logs the keywords.
struct AdRequest {
    std::vector<std::string> keywords;
};

}  // namespace sdk::ads
