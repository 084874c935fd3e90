#pragma once

namespace engine {

// Limits of a hinge's angle, degrees relative to the angle at creation.
struct JointAngleLimits2D {
    float min = 0.0f;
    float max = 359.0f;
};

}  // namespace engine
