#pragma once
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/render/Gradient.h"

namespace YolCore3d::Utils {

// Recolours the particle system on its object from colours written as text: hex "RRGGBB" or
// "RRGGBBAA" (a leading '#' allowed), and gradients "RRGGBB_t_RRGGBB_t-a_t_a_t" (colour keys,
// then alpha keys; times and alphas 0..1 with '.' as the decimal point). A text that does not
// parse is logged and changes nothing.
class ChangeParticleEffectColor : public engine::Behaviour {
public:
    engine::Color StartColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Gradient ColorOverLifetime;

    void ChangeColors();
    void ChangeStartColor(std::string hex);
    void ChangeColorOverLifetime(std::string gradient);
    // Opaque black (logged) when the text does not parse.
    static engine::Color GetColorFromHex(std::string hex);
    // Nullopt when the text does not parse.
    static std::optional<engine::Color> ParseHex(const std::string& hex);
    static std::optional<engine::Gradient> ParseGradient(const std::string& text);
};

}  // namespace YolCore3d::Utils
