#pragma once
#include <utility>

namespace engine::physics {

// How a collider takes part in contact reports: through no body (static), a kinematic body
// (a 3D CharacterController counts as one) or a dynamic body.
enum class BodyKind { None, Kinematic, Dynamic };

// The contact rule of both physics worlds: collisions need a dynamic body on either side and no
// trigger; trigger contacts need a trigger on either side and a body of any kind on either side.
// Two colliders without bodies never report.
bool PairReportsCollision(BodyKind a, bool triggerA, BodyKind b, bool triggerB);
bool PairReportsTrigger(BodyKind a, bool triggerA, BodyKind b, bool triggerB);

// A touching pair is keyed by its colliders' instance ids, the lower first, so that (a, b) and
// (b, a) are one pair and pairs iterate in a fixed order.
using ContactPairKey = std::pair<int, int>;
constexpr ContactPairKey ContactPairKeyOf(int instanceIdA, int instanceIdB) {
    return instanceIdA < instanceIdB ? ContactPairKey{instanceIdA, instanceIdB}
                                     : ContactPairKey{instanceIdB, instanceIdA};
}

}  // namespace engine::physics
