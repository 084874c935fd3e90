#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/reflect/Codec.h"

namespace engine {

struct GradientColorKey {
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float time = 0.0f;  // 0..1
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;  // 0..1
};

enum class GradientMode {
    Blend,  // linear between keys
    Fixed,  // each key's value holds until the next key
};

// Colour over a 0..1 span (a trail's length, a particle's life): colour and alpha keys evaluated
// separately. Without keys a channel reads white / opaque. Keys need not be sorted when set.
class Gradient {
public:
    Gradient() = default;
    // Opaque, from `start` to `end`.
    static Gradient Between(Color start, Color end);

    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
    bool empty() const { return colorKeys_.empty() && alphaKeys_.empty(); }
    GradientMode mode = GradientMode::Blend;

    // `time` is clamped to 0..1.
    Color Evaluate(float time) const;

    friend bool operator==(const Gradient& a, const Gradient& b);

private:
    std::vector<GradientColorKey> colorKeys_;  // sorted by time
    std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace engine

namespace engine::reflect {

// {"colorKeys": [{"color": "#FF0000FF", "time": 0}, ...] or [["#FF0000", 0], ...],
//  "alphaKeys": [{"alpha": 1, "time": 0}, ...] or [[1, 0], ...], "mode": "Blend" | "Fixed"},
// or a plain list of colours spaced evenly (their alphas become the alpha keys).
template <>
struct Codec<Gradient> {
    static void Read(const nlohmann::json& value, Gradient& out, ReadContext& context);
    static void Clone(const Gradient& source, Gradient& destination, CloneContext&) { destination = source; }
};

}  // namespace engine::reflect
