/*
 * Measures a chain of cubic pieces once, as running sums of short chords, and answers later
 * queries from that table. The constructor fills it; DistanceAt indexes it directly, while
 * ParameterAt searches it by bisection, which works because the sums never decrease. An empty
 * chain leaves the table empty, and every query then returns 0.
 */
#include "libs/spline/ArcLengthTable.h"

#include <algorithm>
#include <cmath>

namespace libs::spline {

ArcLengthTable::ArcLengthTable(const std::vector<CubicSegment>& segments, int samplesPerSegment)
    : segmentCount_(int(segments.size())), samples_(std::max(1, samplesPerSegment)) {
    if (segments.empty()) return;
    cumulative_.reserve(size_t(segmentCount_) * samples_ + 1);
    cumulative_.push_back(0.0f);
    // Summed in double: long roads add thousands of short chords.
    double total = 0.0;
    for (const CubicSegment& segment : segments) {
        // Measuring restarts at the piece's own p0, so a gap between two pieces would add no
        // length.
        engine::Vector3 previous = segment.p0;
        for (int k = 1; k <= samples_; ++k) {
            engine::Vector3 point = segment.Point(float(k) / float(samples_));
            total += engine::Vector3::Distance(previous, point);
            cumulative_.push_back(float(total));
            previous = point;
        }
    }
}

float ArcLengthTable::DistanceAt(float s) const {
    if (cumulative_.empty()) return 0.0f;
    // With 4 samples per piece, s = 1.3 scales to 5.2: entry 5 plus 0.2 of the way to entry 6.
    float scaled = std::clamp(s, 0.0f, float(segmentCount_)) * float(samples_);
    size_t last = cumulative_.size() - 1;
    size_t index = std::min(size_t(scaled), last);
    // At the very end there is no next entry to interpolate towards.
    if (index == last) return cumulative_[last];
    float fraction = scaled - float(index);
    return cumulative_[index] + (cumulative_[index + 1] - cumulative_[index]) * fraction;
}

float ArcLengthTable::ParameterAt(float distance) const {
    if (cumulative_.empty()) return 0.0f;
    if (!(distance > 0.0f)) return 0.0f;  // also NaN
    if (distance >= length()) {
        // The first sample that reaches the end, so a zero-length tail is not walked.
        auto end = std::lower_bound(cumulative_.begin(), cumulative_.end(), length());
        return float(end - cumulative_.begin()) / float(samples_);
    }
    auto upper = std::lower_bound(cumulative_.begin(), cumulative_.end(), distance);
    size_t index = size_t(upper - cumulative_.begin());  // cumulative_[index] >= distance, index >= 1
    float a = cumulative_[index - 1];
    float b = cumulative_[index];
    // With 4 samples per piece and sums 0, 1, 3, distance 2 stops at index 2, so the fraction is
    // (2 - 1) / (3 - 1) = 0.5 and s is (1 + 0.5) / 4 = 0.375.
    float fraction = b > a ? (distance - a) / (b - a) : 0.0f;
    return (float(index - 1) + fraction) / float(samples_);
}

float ArcLengthTable::SegmentStart(int i) const {
    if (cumulative_.empty()) return 0.0f;
    i = std::clamp(i, 0, segmentCount_);
    // A piece's last entry is also the next one's start, so with 24 samples piece 2 begins at
    // entry 48.
    return cumulative_[size_t(i) * samples_];
}

}  // namespace libs::spline
