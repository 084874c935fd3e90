#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace YolCore3d::Utils {

// Enlarges its object's own mesh copy's bounds by _extraBoundsSize (local units) when created,
// keeping the centre, so culling keeps a mesh that moves its vertices in a shader.
class ExtendMeshBound : public engine::Behaviour {
public:
    engine::Vector3 _extraBoundsSize{1.0f, 1.0f, 1.0f};

    void Awake() override;
};

}  // namespace YolCore3d::Utils
