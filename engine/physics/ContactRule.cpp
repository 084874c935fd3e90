/*
 * Decides which contacts a touching pair reports; no pair passes both tests, and swapping the two
 * sides changes neither answer.
 */
#include "engine/physics/ContactRule.h"

namespace engine::physics {

bool PairReportsCollision(BodyKind a, bool triggerA, BodyKind b, bool triggerB) {
    return !triggerA && !triggerB && (a == BodyKind::Dynamic || b == BodyKind::Dynamic);
}

bool PairReportsTrigger(BodyKind a, bool triggerA, BodyKind b, bool triggerB) {
    return (triggerA || triggerB) && (a != BodyKind::None || b != BodyKind::None);
}

}  // namespace engine::physics
