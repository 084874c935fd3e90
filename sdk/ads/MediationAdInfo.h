#pragma once
#include <string>

namespace sdk::ads {

// Which of the second network's sources served an ad.
struct MediationAdInfo {
    std::string adUnit;  // "interstitial", "banner"
    std::string adNetwork = "demo";
    std::string instanceName = "Demo";
    std::string auctionId;

    std::string ToString() const {
        return "adUnit: " + adUnit + ", adNetwork: " + adNetwork + ", instanceName: " + instanceName +
               ", auctionId: " + auctionId;
    }
};

}  // namespace sdk::ads
