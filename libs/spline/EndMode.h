#pragma once

namespace libs::spline {

// What happens past the ends of a path: hold at the end, start over, or turn back.
enum class EndMode { Stop = 0, Loop = 1, PingPong = 2 };

// Brings a distance along a path of `length` into [0, length] as `mode` says (Stop clamps, Loop
// wraps, PingPong bounces). `reversed`, when given, is set to whether a ping-pong distance falls
// on a leg that runs back towards the start. A length of 0 or less gives 0.
float ResolveDistance(float distance, float length, EndMode mode, bool* reversed = nullptr);

}  // namespace libs::spline
