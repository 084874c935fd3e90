/*
 * Prints the stored fields, so a negative width or height appears unchanged.
 */
#include "engine/math/RectInt.h"

#include <ostream>

namespace engine {

std::ostream& operator<<(std::ostream& out, RectInt r) {
    return out << "(x:" << r.x << ", y:" << r.y << ", width:" << r.width << ", height:" << r.height << ')';
}

}  // namespace engine
