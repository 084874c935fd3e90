#pragma once
#include <string>
#include <vector>

#include "engine/render/Shader.h"

namespace engine {

// Shaders by name. The built-in shaders are present from the first call; others are added with
// Register, usually at start-up. A returned Shader lives for the whole run (registering a name again
// replaces its function in place), so materials may keep the pointer. Thread-safe.
//
// Built-ins and the properties they read:
//   "Sprites/Default", "UI/Default": _MainTex x vertex colour x _Color
//   "Unlit/Texture": _MainTex x _Color;  "Unlit/Color": _Color
//   "Standard", "Lambert": (_MainTex x _Color) lit by the context's directional light and ambient
//   "Custom/AlphaMask": _MainTex x vertex colour x _Color, its alpha times _MaskTex alpha
//   "Custom/TraceStamp": writes max(destination, brush coverage) to a one-channel target; the brush
//       is _MainTex alpha x vertex alpha x _Color alpha. Draw it with BlendMode::Opaque.
//   "Custom/TraceMask": _MainTex where _MaskTex.r is high (alpha times smoothstep 0.4..0.6 of r)
//   "Custom/LineFill": _MainTex repeated _Tiling times along uv.x, discarding uv.x < -_FillingValue
//   "Custom/UVScroll": _MainTex at uv + _Speed.xy x context time (a float _Speed: along u), x vertex colour x _Color
//   "Custom/Shine": the sprite colour plus a diagonal band of _ShineColor (added, weighted by its alpha)
//       centred at _ShineLocation (0 bottom-left corner .. 1 top-right), _ShineWidth (0.1) wide
//   "Custom/Blur": the background blurred over _BlurIntensity pixels, tinted by _Color, masked by
//       _MainTex alpha x vertex alpha
//   "Custom/VoidTube": _Gradient_Texture read at uv.y along its longer side, x _Color x vertex colour
class ShaderRegistry {
public:
    static constexpr const char* DEFAULT_SHADER = "Sprites/Default";

    // Adds `shader` under shader.name, or replaces the functions and flags of that name in place.
    static const Shader& Register(Shader shader);
    // Null for an unknown name.
    static const Shader* Find(const std::string& name);
    // An unknown name logs a warning (once per name) and gives the default sprite shader.
    static const Shader& Get(const std::string& name);
    static std::vector<std::string> Names();
};

}  // namespace engine
