/*
 * Stores keyframes in time order and interpolates between them, and reads such curves from JSON.
 * The constructor and the factories go through SetKeys, which sorts, and Evaluate relies on that
 * order. Keys given without slopes get straight-line ones from LinearTangents, which looks at
 * neighbours and so needs sorted keys.
 */
#include "engine/render/AnimationCurve.h"

#include <algorithm>

namespace engine {

namespace {
// Straight-line tangents for keys that were given without any.
void LinearTangents(std::vector<Keyframe>& keys) {
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i > 0) {
            const float dt = keys[i].time - keys[i - 1].time;
            // The slope is the value change per unit of time: (0, 0) to (2, 10) gives 5. Keys at
            // the same time get 0 instead of a division by zero.
            keys[i].inTangent = dt > 0.0f ? (keys[i].value - keys[i - 1].value) / dt : 0.0f;
        }
        if (i + 1 < keys.size()) {
            const float dt = keys[i + 1].time - keys[i].time;
            keys[i].outTangent = dt > 0.0f ? (keys[i + 1].value - keys[i].value) / dt : 0.0f;
        }
    }
}
}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    SetKeys(std::move(keys));
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    // A stable sort keeps keys with equal times in the order given, which decides the two sides of
    // a jump.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    keys_ = std::move(keys);
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({{timeStart, value, 0, 0}, {timeEnd, value, 0, 0}});
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    std::vector<Keyframe> keys{{timeStart, valueStart}, {timeEnd, valueEnd}};
    LinearTangents(keys);
    return AnimationCurve(std::move(keys));
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Zero slopes at both ends make the curve start and stop gently.
    return AnimationCurve({{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}});
}

int AnimationCurve::AddKey(float time, float value) {
    std::vector<Keyframe> keys = keys_;
    keys.push_back({time, value});
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    // Recomputes the slopes between all neighbouring keys, so slopes set by hand earlier are
    // replaced.
    LinearTangents(keys);
    keys_ = std::move(keys);
    for (size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i].time == time) return int(i);
    }
    return -1;
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // These two checks hold the end values and also cover a single key, so the search below has a
    // next key to use.
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // Finds the segment whose end is the first later key not before `time`. With inner keys at 0,
    // 1, 1, 2, time 1 reads the first key at 1 and any later time starts from the second, which
    // makes a step.
    size_t i = 0;
    while (i + 1 < keys_.size() && time > keys_[i + 1].time) ++i;
    const Keyframe& a = keys_[i];
    const Keyframe& b = keys_[i + 1];
    const float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    const float t = (time - a.time) / dt, t2 = t * t, t3 = t2 * t;
    // Hermite weights for the two values and the two slopes. Slopes are per unit of time while t
    // runs from 0 to 1, hence the factor dt. From 0 to 10 over one unit with flat ends, t = 0.25
    // gives h01 = 0.15625 and a value of 1.5625.
    const float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine

namespace engine::reflect {

// `out` is assigned only once everything has parsed, so a FieldError leaves the old curve in
// place.
void Codec<AnimationCurve>::Read(const nlohmann::json& value, AnimationCurve& out, ReadContext&) {
    auto number = [](const nlohmann::json& v) {
        if (!v.is_number()) throw FieldError("expected a number in the curve");
        return v.get<float>();
    };
    if (value.is_number()) {
        out = AnimationCurve::Constant(0.0f, 1.0f, value.get<float>());
        return;
    }
    std::vector<Keyframe> keys;
    // One key with a slope turns off the straight-line slopes for the whole list; keys that give
    // none then stay flat at 0.
    bool tangentsGiven = false;
    const nlohmann::json* list = &value;
    if (value.is_object()) {
        if (!value.contains("keys")) throw FieldError("expected {\"keys\": [...]}");
        list = &value["keys"];
    }
    if (!list->is_array()) throw FieldError("expected a number, a list of keys or {\"keys\": [...]}");
    for (const auto& k : *list) {
        Keyframe key;
        if (k.is_array() && (k.size() == 2 || k.size() == 4)) {
            key.time = number(k[0]);
            key.value = number(k[1]);
            if (k.size() == 4) {
                key.inTangent = number(k[2]);
                key.outTangent = number(k[3]);
                tangentsGiven = true;
            }
        } else if (k.is_object() && k.contains("time") && k.contains("value")) {
            key.time = number(k["time"]);
            key.value = number(k["value"]);
            if (k.contains("inTangent") || k.contains("outTangent")) tangentsGiven = true;
            if (k.contains("inTangent")) key.inTangent = number(k["inTangent"]);
            if (k.contains("outTangent")) key.outTangent = number(k["outTangent"]);
        } else {
            throw FieldError("a curve key is [time, value], [time, value, in, out] or {\"time\", \"value\"}");
        }
        keys.push_back(key);
    }
    // Must come before LinearTangents, since slopes are taken from neighbours in time and the list
    // may come in any order.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    if (!tangentsGiven) LinearTangents(keys);
    out = AnimationCurve(std::move(keys));
}

}  // namespace engine::reflect
