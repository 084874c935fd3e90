#pragma once
#include <cstdint>
#include <string>

namespace sdk::ads {

// The revenue an ad earned, raised by the paid events.
struct AdValue {
    enum class Precision { Unknown, Estimated, PublisherProvided, Precise };

    Precision precision = Precision::Estimated;
    // Millionths of the currency unit.
    std::int64_t value = 0;
    std::string currencyCode = "USD";
};

}  // namespace sdk::ads
