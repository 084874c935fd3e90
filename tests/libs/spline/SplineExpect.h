/*
 * Gives the spline tests one assertion helper, which compares two vectors axis by axis and prints
 * both of them when they differ.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Vector3.h"

namespace spline_test {

// Component-wise closeness with a readable failure message.
inline ::testing::AssertionResult Near(engine::Vector3 actual, engine::Vector3 expected,
                                       float tolerance = 1e-4f) {
    engine::Vector3 d = actual - expected;
    // A difference equal to the tolerance passes, and a NaN component fails.
    if (std::fabs(d.x) <= tolerance && std::fabs(d.y) <= tolerance && std::fabs(d.z) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

}  // namespace spline_test
