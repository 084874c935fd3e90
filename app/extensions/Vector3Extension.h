#pragma once
#include "engine/base/Random.h"
#include "engine/math/Vector3.h"

namespace Library::Extensions {

class Vector3Extension {
public:
    static engine::Vector3 SetZ(engine::Vector3 vector, float newZ) {
        vector.z = newZ;
        return vector;
    }
    // Each axis uniform in [min, max], both ends included, drawn x, y, z; the receiver is unused.
    static engine::Vector3 Random(const engine::Vector3&, const engine::Vector3& min, const engine::Vector3& max) {
        float x = engine::Random::Range(min.x, max.x);
        float y = engine::Random::Range(min.y, max.y);
        float z = engine::Random::Range(min.z, max.z);
        return {x, y, z};
    }
};

}  // namespace Library::Extensions

namespace NEL::GameUtils {

class Vector3Extension {
public:
    static engine::Vector3 SetZ(engine::Vector3 vector, float newZ) {
        vector.z = newZ;
        return vector;
    }
    static engine::Vector3 SetY(engine::Vector3 vector, float newY) {
        vector.y = newY;
        return vector;
    }
};

}  // namespace NEL::GameUtils
