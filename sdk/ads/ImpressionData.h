#pragma once
#include <string>

namespace sdk::ads {

// What the second network reports for each impression: a short text form and the full record.
struct ImpressionData {
    std::string adUnit;
    std::string adNetwork = "demo";
    double revenue = 0.0;  // in the currency unit, here USD
    // The whole record as JSON text.
    std::string allData;

    std::string ToString() const {
        return "adUnit: " + adUnit + ", adNetwork: " + adNetwork + ", revenue: " + std::to_string(revenue);
    }
};

}  // namespace sdk::ads
