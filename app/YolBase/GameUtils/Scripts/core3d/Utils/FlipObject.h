#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace YolCore3d::Utils {

// Mirrors its object's local scale on the chosen axes.
class FlipObject : public engine::Behaviour {
public:
    bool _x = false;
    bool _y = false;
    bool _z = false;
    engine::Vector3 _initialScale{1.0f, 1.0f, 1.0f};

    void Start() override;
    // The start scale mirrored.
    void Flip();
    // The current scale mirrored: two calls cancel out.
    void FlipAgain();
    void RestoreOriginal();

private:
    engine::Vector3 Mirrored(engine::Vector3 scale) const;
};

}  // namespace YolCore3d::Utils
