#pragma once
#include <string>
#include <vector>

namespace YolBase::Core::Scripts {

// One step of a random sequence: the alternative template addresses, one picked at random.
struct MiniGameGroupAddress {
    std::vector<std::string> miniGamesGroup;
};

}  // namespace YolBase::Core::Scripts
