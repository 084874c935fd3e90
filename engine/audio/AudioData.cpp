/*
 * Derives frame count and duration from the samples, giving zero when channels or frequency is not
 * positive.
 */
#include "engine/audio/AudioData.h"

namespace engine {

std::int64_t AudioData::FrameCount() const {
    if (channels <= 0) return 0;
    return std::int64_t(samples.size()) / channels;
}

double AudioData::Length() const {
    if (frequency <= 0) return 0.0;
    return double(FrameCount()) / double(frequency);
}

}  // namespace engine
