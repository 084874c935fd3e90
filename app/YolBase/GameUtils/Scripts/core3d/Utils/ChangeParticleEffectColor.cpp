/*
 * Parses colours and gradients from text and applies them to the ParticleSystem on the same
 * object. The private helpers split text and read numbers strictly, ParseHex and ParseGradient
 * build on them and return nullopt on bad input, and the Change methods store a parsed value in
 * the field before passing it to the system. ChangeColors applies the two stored fields without
 * parsing anything.
 */
#include "app/YolBase/GameUtils/Scripts/core3d/Utils/ChangeParticleEffectColor.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"

namespace YolCore3d::Utils {

namespace {

// Keeps empty parts, so "a__b" split at '_' gives "a", "" and "b", and an empty text gives one
// empty part. The result therefore holds at least one entry, and stray separators show up in the
// callers' count and parse checks.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

// Accepts the text only if the number fills it, so "1.5x" and " 1" are refused. from_chars ignores
// the locale, which keeps '.' as the decimal point.
std::optional<float> ParseNumber(const std::string& text) {
    float value = 0.0f;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars also reads "inf" and "nan", hence the finite test.
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Reads two characters without a bounds check, so at + 2 must not exceed the text's length;
// ParseHex ensures that by checking the size first. Comparing ptr with the end refuses a pair such
// as "1G", where parsing stops after one digit.
std::optional<int> HexByte(const std::string& text, size_t at) {
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data() + at, text.data() + at + 2, value, 16);
    if (ec != std::errc() || ptr != text.data() + at + 2) return std::nullopt;
    return value;
}

}  // namespace

std::optional<engine::Color> ChangeParticleEffectColor::ParseHex(const std::string& input) {
    const std::string hex = !input.empty() && input[0] == '#' ? input.substr(1) : input;
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Alpha starts at 255, so six digits give an opaque colour: "#FF8000" becomes 255, 128, 0,
    // 255, or about (1, 0.502, 0, 1).
    int channels[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        std::optional<int> byte = HexByte(hex, i * 2);
        if (!byte) return std::nullopt;
        channels[i] = *byte;
    }
    return engine::Color(channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f);
}

engine::Color ChangeParticleEffectColor::GetColorFromHex(std::string hex) {
    if (std::optional<engine::Color> color = ParseHex(hex)) return *color;
    engine::Log::Error("Unsupported hex colour \"" + hex + "\"");
    return engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
}

// "FF0000_0_0000FF_1-1_0_0_1" gives red at time 0 and blue at 1, with alpha 1 at time 0 and 0 at
// 1. Since '-' separates the halves, a minus sign inside a number, as in "1e-3", makes a third
// part and the text is refused.
std::optional<engine::Gradient> ChangeParticleEffectColor::ParseGradient(const std::string& text) {
    const std::vector<std::string> halves = Split(text, '-');
    if (halves.size() != 2) return std::nullopt;
    const std::vector<std::string> colourParts = Split(halves[0], '_');
    const std::vector<std::string> alphaParts = Split(halves[1], '_');
    // Even counts keep the i + 1 reads below in range. An empty half splits into one part and is
    // refused here, so neither key list can end up empty.
    if (colourParts.size() % 2 != 0 || alphaParts.size() % 2 != 0) return std::nullopt;
    std::vector<engine::GradientColorKey> colours;
    for (size_t i = 0; i < colourParts.size(); i += 2) {
        std::optional<engine::Color> colour = ParseHex(colourParts[i]);
        std::optional<float> time = ParseNumber(colourParts[i + 1]);
        if (!colour || !time) return std::nullopt;
        colours.push_back({*colour, *time});
    }
    std::vector<engine::GradientAlphaKey> alphas;
    for (size_t i = 0; i < alphaParts.size(); i += 2) {
        std::optional<float> alpha = ParseNumber(alphaParts[i]);
        std::optional<float> time = ParseNumber(alphaParts[i + 1]);
        if (!alpha || !time) return std::nullopt;
        alphas.push_back({*alpha, *time});
    }
    engine::Gradient gradient;
    gradient.SetKeys(std::move(colours), std::move(alphas));
    return gradient;
}

// Applies values set directly on the fields, for instance from scene data. Without a particle
// system it returns silently.
void ChangeParticleEffectColor::ChangeColors() {
    auto* system = GetComponent<engine::ParticleSystem>();
    if (!system) return;
    system->main.startColor = engine::ParticleSystem::MinMaxGradient(StartColor);
    system->colorOverLifetime.color = ColorOverLifetime;
}

void ChangeParticleEffectColor::ChangeStartColor(std::string hex) {
    std::optional<engine::Color> color = ParseHex(hex);
    if (!color) {
        engine::Log::Error(gameObject().name + ": unsupported hex colour \"" + hex + "\"; the colour stays");
        return;
    }
    // Stored even when there is no particle system, so a later ChangeColors can still apply it.
    StartColor = *color;
    if (auto* system = GetComponent<engine::ParticleSystem>())
        system->main.startColor = engine::ParticleSystem::MinMaxGradient(*color);
}

void ChangeParticleEffectColor::ChangeColorOverLifetime(std::string text) {
    std::optional<engine::Gradient> gradient = ParseGradient(text);
    if (!gradient) {
        engine::Log::Error(gameObject().name + ": unsupported gradient \"" + text + "\"; the gradient stays");
        return;
    }
    // Reached only after a full parse, so a bad key late in the text leaves both the field and the
    // system untouched.
    ColorOverLifetime = *gradient;
    if (auto* system = GetComponent<engine::ParticleSystem>()) system->colorOverLifetime.color = *gradient;
}

ENGINE_REFLECT(ChangeParticleEffectColor, "YolCore3d.Utils.ChangeParticleEffectColor") {
    using T = ChangeParticleEffectColor;
    type.Base<engine::Behaviour>();
    type.Field("StartColor", &T::StartColor);
    type.Field("ColorOverLifetime", &T::ColorOverLifetime);
    type.Method("ChangeColors", &T::ChangeColors);
    type.Method("ChangeStartColor", &T::ChangeStartColor);
    type.Method("ChangeColorOverLifetime", &T::ChangeColorOverLifetime);
}

}  // namespace YolCore3d::Utils
