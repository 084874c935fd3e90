/*
 * Registers RoadPiece for reflection as a component, without listing fields.
 */
#include "libs/spline/RoadPiece.h"

#include "engine/reflect/TypeRegistry.h"

namespace libs::spline {

ENGINE_REFLECT(RoadPiece, "libs.spline.RoadPiece") {
    type.Base<engine::Component>();
}

}  // namespace libs::spline
