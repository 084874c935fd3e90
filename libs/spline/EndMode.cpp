/*
 * Maps a travel distance of any size onto a path by clamping, wrapping or bouncing it, and
 * registers the mode names for reflection.
 */
#include "libs/spline/EndMode.h"

#include <cmath>

#include "engine/reflect/TypeRegistry.h"

namespace libs::spline {

float ResolveDistance(float distance, float length, EndMode mode, bool* reversed) {
    if (reversed) *reversed = false;
    // Written as a negated test so that a NaN length also ends here.
    if (!(length > 0.0f) || std::isnan(distance)) return 0.0f;
    switch (mode) {
        case EndMode::Loop: {
            float wrapped = std::fmod(distance, length);
            // fmod keeps the sign: with length 10, a distance of -3 stays -3 and is shifted to 7.
            return wrapped < 0.0f ? wrapped + length : wrapped;
        }
        case EndMode::PingPong: {
            float period = 2.0f * length;
            float phase = std::fmod(distance, period);
            if (phase < 0.0f) phase += period;
            if (phase <= length) return phase;
            if (reversed) *reversed = true;
            // With length 10, a distance of 13 is 3 into the way back, so it gives 20 - 13 = 7.
            return period - phase;
        }
        case EndMode::Stop:
        default:
            return distance < 0.0f ? 0.0f : (distance > length ? length : distance);
    }
}

ENGINE_REFLECT_ENUM(EndMode, "libs.spline.EndMode", {{"Stop", 0}, {"Loop", 1}, {"PingPong", 2}});

}  // namespace libs::spline
