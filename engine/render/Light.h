#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {

enum class LightType { Directional };

// The scene's directional light for lit mesh shaders ("Standard", "Lambert"): it shines along its
// transform's forward (+z). The first enabled one lights every camera's pass; without one, lit
// shaders see a white light shining straight ahead (+z).
class Light : public Behaviour {
public:
    LightType type = LightType::Directional;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float intensity = 1.0f;

    // The first enabled light on an active object, or null.
    static Light* main();

    ~Light() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
