#pragma once
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/math/Color32.h"

namespace engine::testing {

// The render and UI tests' one colour comparison: channel by channel within `tolerance` (0..255
// steps), since blending and sampling round.
inline ::testing::AssertionResult Near(Color32 actual, Color32 expected, int tolerance = 2) {
    for (int i = 0; i < 4; ++i) {
        if (std::abs(int(actual[i]) - int(expected[i])) > tolerance) {
            return ::testing::AssertionFailure() << "got " << actual << ", expected " << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

inline const Color32 RED{255, 0, 0, 255};
inline const Color32 GREEN{0, 255, 0, 255};
inline const Color32 BLUE{0, 0, 255, 255};
inline const Color32 BLACK{0, 0, 0, 255};
inline const Color32 WHITE{255, 255, 255, 255};

}  // namespace engine::testing
