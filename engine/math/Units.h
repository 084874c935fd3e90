#pragma once

// The engine's conventions, stated once; every header that takes a position, an angle or a
// pixel refers here.
//
// - Space: left-handed, y up, +z forward. Cameras look along +z. Turning forward (0, 0, 1) by
//   +90 degrees about y gives right (1, 0, 0); positive angles turn clockwise when seen from
//   the tip of the axis looking back at the origin.
// - Lengths: world units. Sprites map PIXELS_PER_UNIT texture pixels to one unit unless their
//   settings say otherwise.
// - Angles: degrees in every public API (Mathf trig functions take radians, as usual).
//   Euler angles apply Z first, then X, then Y (q = Ry * Rx * Rz); eulerAngles() decomposes
//   in that order into [0, 360).
// - Screen: pixels, origin at the bottom-left corner, y up. Viewport: the same in 0..1.
// - Textures: pixel rows from the bottom (row 0 is the lowest row), u and v in 0..1 from the
//   bottom-left corner.
// - Clip space (Matrix4x4::Perspective / Ortho): x and y in [-1, 1]; depth -1 at the near
//   plane and +1 at the far plane.
// - Brush sizes (texture painting): a radius in the painted sprite's units, that is texture
//   pixels / the sprite's pixels per unit, whatever the object's scale.
// - Scale: a zero scale component inverts to 0, never to infinity or NaN.
// - Colours: floats in 0..1 (Color, may exceed 1 for HDR) or bytes (Color32), gamma space
//   unless a name says linear.

namespace engine {

inline constexpr float PIXELS_PER_UNIT = 100.0f;

}  // namespace engine
