#pragma once
#include <vector>

#include "libs/spline/CubicSegment.h"

namespace libs::spline {

// Cumulative chord lengths over a chain of cubic pieces, for turning distances along the chain
// into curve parameters and back. The parameter s runs from 0 to the piece count: its whole
// part picks the piece, its fraction is u within it. Between samples the mapping is linear,
// so the error shrinks with the square of the sample count.
class ArcLengthTable {
public:
    static constexpr int DEFAULT_SAMPLES_PER_SEGMENT = 24;

    ArcLengthTable() = default;
    // Samples each piece `samplesPerSegment` times (at least 1).
    ArcLengthTable(const std::vector<CubicSegment>& segments,
                   int samplesPerSegment = DEFAULT_SAMPLES_PER_SEGMENT);

    // Total length in the pieces' units.
    float length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }
    int segmentCount() const { return segmentCount_; }
    int samplesPerSegment() const { return samples_; }
    // Distance from the start to parameter s (clamped to [0, segmentCount]).
    float DistanceAt(float s) const;
    // Parameter s at a distance (clamped to [0, length]). Over a zero-length stretch it gives
    // the stretch's first parameter.
    float ParameterAt(float distance) const;
    // Distance from the start to the beginning of piece i; i == segmentCount gives the length.
    float SegmentStart(int i) const;

private:
    int segmentCount_ = 0;
    int samples_ = 1;
    std::vector<float> cumulative_;  // segmentCount * samples + 1 entries, starting at 0
};

}  // namespace libs::spline
