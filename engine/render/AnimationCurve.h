#pragma once
#include <vector>

#include "engine/reflect/Codec.h"

namespace engine {

// One key of an AnimationCurve: value at time, with the slopes (value per unit of time) on
// either side.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// A curve through keys with cubic Hermite segments (each key's out and the next key's in tangent);
// before the first key and after the last it holds their values. Without keys it reads 0. Used
// for widths over a line or trail and sizes over a particle's life (time 0..1 there).
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    // Straight from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    float Evaluate(float time) const;
    // Adds a key whose tangents make the curve straight towards its neighbours; returns its index.
    int AddKey(float time, float value);
    int length() const { return int(keys_.size()); }
    const std::vector<Keyframe>& keys() const { return keys_; }
    void SetKeys(std::vector<Keyframe> keys);

private:
    std::vector<Keyframe> keys_;  // sorted by time
};

}  // namespace engine

namespace engine::reflect {

// A number (a constant curve), a list of [time, value] or [time, value, inTangent, outTangent]
// (pairs get straight segments), or {"keys": [{"time", "value", "inTangent", "outTangent"}, ...]}.
template <>
struct Codec<AnimationCurve> {
    static void Read(const nlohmann::json& value, AnimationCurve& out, ReadContext& context);
    static void Clone(const AnimationCurve& source, AnimationCurve& destination, CloneContext&) {
        destination = source;
    }
};

}  // namespace engine::reflect
