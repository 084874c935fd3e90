#pragma once

namespace libs::spline {

// The space a path's own points are stored in: its object's local space (the path moves, turns
// and scales with the object) or world space (the object's transform is ignored).
enum class SplineSpace { Local = 0, World = 1 };

}  // namespace libs::spline
