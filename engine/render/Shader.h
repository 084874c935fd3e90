#pragma once
#include <functional>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/RectInt.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Image.h"
#include "engine/render/ShaderProperties.h"

namespace engine {

// One fragment as a shader sees it: attributes interpolated perspective-correctly across the
// triangle, plus where it lands.
struct FragmentInput {
    Vector2 uv;
    Vector2 uv2;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};  // vertex colour
    Vector3 worldPosition;                // only for shaders that declare usesLighting
    Vector3 normal;                       // world space, not renormalised; only with usesLighting
    Vector2 uvDdx;                        // uv change per pixel step right and up (mip selection)
    Vector2 uvDdy;
    int x = 0;  // target pixel, row 0 at the bottom
    int y = 0;
    float depth = 0.0f;  // 0 at the near plane, 1 at the far plane
    Color destination;   // the target's pixel under this fragment, as it is now
    // For shaders that declare readsBackground (valid during the call only): the colour buffer as the
    // draw found it, so neighbours read the same whatever order fragments run in. Null otherwise.
    const Image* background = nullptr;
};

// The one directional light of a scene, in world space.
struct DirectionalLight {
    Vector3 direction{0.0f, 0.0f, 1.0f};  // the way the light travels (normalised by the shader)
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float intensity = 1.0f;
};

// Per-draw values that do not belong to a material.
struct ShaderContext {
    DirectionalLight light;
    Color ambient{0.2f, 0.2f, 0.2f, 1.0f};
    float time = 0.0f;  // seconds, for animated shaders (UV scroll)
};

// Computes the colour of one fragment into `out` (straight alpha, premultiplied only for the
// Premultiplied blend mode) and returns true, or returns false to discard it. Runs on rasterizer
// threads concurrently: it must only read its arguments, and must not throw.
using FragmentFunction = std::function<bool(const FragmentInput& in, const ShaderProperties& properties,
                                            const ShaderContext& context, Color& out)>;

// Optional per-draw work on the background snapshot before any fragment runs (the blur filters it
// once here instead of per fragment). `area` is the part of the target the draw can touch.
using BackgroundFunction =
    std::function<void(Image& background, const ShaderProperties& properties, RectInt area)>;

struct Shader {
    Shader() = default;
    Shader(std::string name, FragmentFunction fragment)
        : name(std::move(name)), fragment(std::move(fragment)) {}

    std::string name;
    FragmentFunction fragment;
    bool readsBackground = false;  // wants FragmentInput::background (costs a copy of the target per draw)
    bool usesLighting = false;     // wants worldPosition and normal interpolated
    BackgroundFunction prepareBackground;  // only with readsBackground; may be empty
    // The fragment is the default sprite shader's (_MainTex x vertex colour x _Color): the
    // rasterizer may draw it with its span loop instead of calling `fragment` per pixel.
    bool spriteSpan = false;
};

}  // namespace engine
