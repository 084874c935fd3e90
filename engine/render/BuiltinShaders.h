#pragma once
#include <vector>

#include "engine/render/Shader.h"

namespace engine {

// The shaders every build has; ShaderRegistry installs them on first use (see ShaderRegistry.h for
// what each one does).
class BuiltinShaders {
public:
    static std::vector<Shader> All();
    // The separable box blur "Custom/Blur" runs over its background, exposed for tests and tools:
    // two box passes of radius radius / 2 each way, inside `area` (clamped to the image).
    static void BoxBlur(Image& image, RectInt area, float radius);
};

}  // namespace engine
