/*
 * Writes a response's three identifying strings as compact JSON with a fixed key order.
 */
#include "sdk/ads/ResponseInfo.h"

#include <nlohmann/json.hpp>

namespace sdk::ads {

std::string ResponseInfo::ToString() const {
    nlohmann::ordered_json json = {{"responseId", responseId_}, {"adapter", adapter_}, {"adUnitId", unit_}};
    return json.dump();
}

}  // namespace sdk::ads
