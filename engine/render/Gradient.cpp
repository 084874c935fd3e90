/*
 * Stores, samples, compares and parses gradients whose colour and alpha run on separate key lists.
 * Keys enter through SetKeys, which sorts them by time, and Evaluate depends on that order when it
 * calls Locate to find the keys around a time. Evaluate searches each list on its own, so the two
 * may differ in length and spacing. The JSON reader gathers keys in any order and hands them to
 * SetKeys on a fresh Gradient, so the caller's object stays as it was if parsing throws.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

#include "engine/math/Mathf.h"

namespace engine {

Gradient Gradient::Between(Color start, Color end) {
    Gradient g;
    // The alpha of each end needs its own alpha key, because Evaluate ignores the alpha stored in
    // colour keys.
    g.SetKeys({{start, 0.0f}, {end, 1.0f}}, {{start.a, 0.0f}, {end.a, 1.0f}});
    return g;
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    // A stable sort keeps keys of equal time in the order given, which makes hard steps possible.
    // With keys at 0, 0.5 (A), 0.5 (B) and 1, a time just below 0.5 blends towards A, while 0.5
    // itself reads B.
    std::stable_sort(colorKeys.begin(), colorKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
}

namespace {
// Index of the last key at or before t and the blend towards the next one.
template <class Key>
void Locate(const std::vector<Key>& keys, float t, GradientMode mode, size_t& index, float& blend) {
    index = 0;
    blend = 0.0f;
    // The list must not be empty, which Evaluate checks before each call. At or before the first
    // key, that key's value holds with no blend.
    if (t <= keys.front().time) return;
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        // The first key later than t closes the interval. With keys at 0.2 and 0.6, t = 0.3 gives
        // index 0 and blend 0.1 / 0.4 = 0.25.
        if (t < keys[i + 1].time) {
            index = i;
            const float span = keys[i + 1].time - keys[i].time;
            // A blend of 0 holds the earlier key's value in Fixed mode, and also keeps a zero span
            // out of the division.
            blend = mode == GradientMode::Fixed || span <= 0.0f ? 0.0f : (t - keys[i].time) / span;
            return;
        }
    }
    // No later key exists, so the last one holds; blend is still 0 from the start.
    index = keys.size() - 1;
}
}  // namespace

Color Gradient::Evaluate(float time) const {
    const float t = Mathf::Clamp01(time);
    Color out{1.0f, 1.0f, 1.0f, 1.0f};
    size_t i;
    float k;
    if (!colorKeys_.empty()) {
        Locate(colorKeys_, t, mode, i, k);
        const Color a = colorKeys_[i].color;
        // The last key has no successor, so it blends with itself and the index stays in range.
        const Color b = i + 1 < colorKeys_.size() ? colorKeys_[i + 1].color : a;
        out = Color::LerpUnclamped(a, b, k);
    }
    // Drops the alpha that came with the colour keys; without alpha keys the result is opaque.
    out.a = 1.0f;
    if (!alphaKeys_.empty()) {
        Locate(alphaKeys_, t, mode, i, k);
        const float a = alphaKeys_[i].alpha;
        const float b = i + 1 < alphaKeys_.size() ? alphaKeys_[i + 1].alpha : a;
        out.a = a + (b - a) * k;
    }
    return out;
}

// Compares the sorted keys one by one, with times and alphas matched exactly. Gradients that look
// alike but hold different keys are unequal.
bool operator==(const Gradient& a, const Gradient& b) {
    if (a.mode != b.mode || a.colorKeys_.size() != b.colorKeys_.size() ||
        a.alphaKeys_.size() != b.alphaKeys_.size()) {
        return false;
    }
    for (size_t i = 0; i < a.colorKeys_.size(); ++i) {
        if (a.colorKeys_[i].color != b.colorKeys_[i].color || a.colorKeys_[i].time != b.colorKeys_[i].time)
            return false;
    }
    for (size_t i = 0; i < a.alphaKeys_.size(); ++i) {
        if (a.alphaKeys_[i].alpha != b.alphaKeys_[i].alpha || a.alphaKeys_[i].time != b.alphaKeys_[i].time)
            return false;
    }
    return true;
}

}  // namespace engine

namespace engine::reflect {

void Codec<Gradient>::Read(const nlohmann::json& value, Gradient& out, ReadContext& context) {
    std::vector<GradientColorKey> colors;
    std::vector<GradientAlphaKey> alphas;
    auto number = [](const nlohmann::json& v, const char* what) {
        if (!v.is_number()) throw FieldError(std::string(what) + ": expected a number");
        return v.get<float>();
    };
    if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i) {
            Color c;
            Codec<Color>::Read(value[i], c, context);
            // Spaces the colours evenly with the ends at 0 and 1, so three colours land at 0, 0.5
            // and 1. A single colour sits at 0, which avoids dividing by zero.
            const float t = value.size() > 1 ? float(i) / float(value.size() - 1) : 0.0f;
            colors.push_back({c, t});
            alphas.push_back({c.a, t});
        }
        // Starting from a new Gradient also puts the mode back to Blend, since the list form
        // cannot name one.
        out = Gradient();
        out.SetKeys(std::move(colors), std::move(alphas));
        return;
    }
    if (!value.is_object()) throw FieldError("expected a gradient {\"colorKeys\": ..., \"alphaKeys\": ...}");
    GradientMode mode = GradientMode::Blend;
    // Every key is optional: a missing list leaves its channel at the default, and a missing mode
    // means Blend.
    for (const auto& [key, item] : value.items()) {
        if (key == "colorKeys") {
            if (!item.is_array()) throw FieldError("colorKeys: expected a list");
            for (const auto& k : item) {
                GradientColorKey entry;
                // The short form goes by position, value first and time second.
                if (k.is_array() && k.size() == 2) {
                    Codec<Color>::Read(k[0], entry.color, context);
                    entry.time = number(k[1], "colorKeys time");
                } else if (k.is_object() && k.contains("color") && k.contains("time")) {
                    Codec<Color>::Read(k["color"], entry.color, context);
                    entry.time = number(k["time"], "colorKeys time");
                } else {
                    throw FieldError("colorKeys: expected {\"color\", \"time\"} or [colour, time]");
                }
                colors.push_back(entry);
            }
        } else if (key == "alphaKeys") {
            if (!item.is_array()) throw FieldError("alphaKeys: expected a list");
            for (const auto& k : item) {
                GradientAlphaKey entry;
                if (k.is_array() && k.size() == 2) {
                    entry.alpha = number(k[0], "alphaKeys alpha");
                    entry.time = number(k[1], "alphaKeys time");
                } else if (k.is_object() && k.contains("alpha") && k.contains("time")) {
                    entry.alpha = number(k["alpha"], "alphaKeys alpha");
                    entry.time = number(k["time"], "alphaKeys time");
                } else {
                    throw FieldError("alphaKeys: expected {\"alpha\", \"time\"} or [alpha, time]");
                }
                alphas.push_back(entry);
            }
        } else if (key == "mode") {
            // A mode that is not a string ends in the same error as an unknown name.
            const std::string m = item.is_string() ? item.get<std::string>() : "";
            if (m == "Blend")
                mode = GradientMode::Blend;
            else if (m == "Fixed")
                mode = GradientMode::Fixed;
            else
                throw FieldError("mode: expected Blend or Fixed");
        } else {
            // Refusing unknown keys reports a misspelt name instead of silently dropping its data.
            throw FieldError("unknown gradient key \"" + key + "\"");
        }
    }
    out = Gradient();
    out.mode = mode;
    out.SetKeys(std::move(colors), std::move(alphas));
}

}  // namespace engine::reflect
