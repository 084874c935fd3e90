#pragma once
#include <cstdint>

namespace engine {

// How a fragment's colour (src, straight alpha) combines with the target's (dst).
enum class BlendMode {
    Opaque,         // dst = src
    Alpha,          // rgb = src.rgb * src.a + dst.rgb * (1 - src.a); a = src.a + dst.a * (1 - src.a)
    Premultiplied,  // as Alpha, but src.rgb already carries its alpha: rgb = src.rgb + dst.rgb * (1 - src.a)
    Additive,       // rgb = dst.rgb + src.rgb * src.a; a = dst.a + src.a
    Multiply,       // rgb = dst.rgb * lerp(1, src.rgb, src.a); a = dst.a
};

// Front faces wind clockwise on screen (origin bottom-left), as a left-handed engine's meshes do.
enum class CullMode { Off, Back, Front };

// Tests `value OP stored`: the fragment's depth against the buffer, the stencil reference against
// the stencil buffer (both through the read mask).
enum class CompareFunction { Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };

enum class StencilOp {
    Keep,
    Zero,
    Replace,
    IncrementSaturate,
    DecrementSaturate,
    Invert,
    IncrementWrap,
    DecrementWrap
};

struct StencilState {
    bool enabled = false;
    uint8_t reference = 0;
    uint8_t readMask = 0xFF;
    uint8_t writeMask = 0xFF;
    CompareFunction compare = CompareFunction::Always;
    StencilOp pass = StencilOp::Keep;       // stencil and depth tests passed
    StencilOp fail = StencilOp::Keep;       // stencil test failed
    StencilOp depthFail = StencilOp::Keep;  // stencil passed, depth failed
};

// Fixed-function settings of one draw. The defaults suit sprites and UI: alpha blending, no culling,
// no depth, no stencil. Depth and stencil settings do nothing on targets without those buffers.
struct RenderState {
    BlendMode blend = BlendMode::Alpha;
    CullMode cull = CullMode::Off;
    bool depthTest = false;
    CompareFunction depthCompare = CompareFunction::LessEqual;
    bool depthWrite = false;  // writes even with depthTest off (a "ZTest Always" pass)
    bool colorWrite = true;   // off: only depth and stencil change (mask drawing)
    StencilState stencil;
};

}  // namespace engine
