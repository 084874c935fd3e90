#pragma once

namespace engine {

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal = 0,  // follow Physics::queriesHitTriggers
    Ignore = 1,
    Collide = 2,
};

}  // namespace engine
