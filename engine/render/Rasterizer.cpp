/*
 * Turns clip-space triangles into pixels of a RasterTarget, on several threads when the work is
 * large enough. DrawTriangles has SetupTriangles clip, project and cull them into fixed-point
 * records, and RunBands then cuts the covered rows into bands for RasterizeBand. Bands share no
 * row and each takes the triangles in submission order, so overlapping pixels blend in order
 * without locks. While a batch is open, draws that do not read the background are queued, and
 * Flush shades them together. Plain sprite triangles go through an integer span loop, with the
 * general loop as the fallback.
 */
#include "engine/render/Rasterizer.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/render/Sampler.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// Vertices snap to 1/256 of a pixel. Integer edge values are exact, which lets neighbouring
// triangles agree on who owns a pixel.
constexpr int SUBPIXEL_BITS = 8;
constexpr int64_t SUB = int64_t{1} << SUBPIXEL_BITS;
// Pixels are sampled at their centres: column 3 is tested at 3 * 256 + 128 = 896.
constexpr int64_t HALF = SUB / 2;
// Triangles are clipped to |x|, |y| <= GUARD * w: far enough out that clipping is rare, near enough
// that fixed-point coordinates and edge products stay well inside 64 bits.
constexpr float GUARD = 16.0f;
// Smallest w that survives clipping, so the division by w in the projection stays finite.
constexpr float MIN_W = 1e-6f;
constexpr double MAX_SCREEN = 1.0e6;  // pixels; the guard band keeps real geometry far inside this
constexpr int MAX_ATTRIBUTES = 14;    // uv 2, uv2 2, colour 4, world position 3, normal 3
constexpr int BASE_ATTRIBUTES = 8;    // without the lighting inputs
constexpr int PLANES = 7;
// Cutting a convex polygon with a plane adds at most one vertex, so a triangle has at most 10
// after 7 planes.
constexpr int MAX_CLIP_VERTICES = 3 + PLANES;

struct ClipVertex {
    float x, y, z, w;
    // One flat array, so clipping and interpolation can loop over attributes without knowing their
    // meaning.
    float a[MAX_ATTRIBUTES];
};

// The order of this list is a contract: the pixel loops read uv at 0, uv2 at 2, colour at 4, world
// position at 8 and normal at 11. Draws without lighting carry just the first 8.
ClipVertex ToClipVertex(const RasterVertex& v) {
    return {v.position.x,
            v.position.y,
            v.position.z,
            v.position.w,
            {v.uv.x, v.uv.y, v.uv2.x, v.uv2.y, v.color.r, v.color.g, v.color.b, v.color.a, v.worldPosition.x,
             v.worldPosition.y, v.worldPosition.z, v.normal.x, v.normal.y, v.normal.z}};
}

// Signed distance to a clip plane, non-negative inside.
inline float PlaneDistance(const ClipVertex& v, int plane) {
    // Inside means -w <= z <= w; the projection later maps that range to depth 0..1.
    switch (plane) {
        case 0:
            return v.z + v.w;  // near
        case 1:
            return v.w - v.z;  // far
        case 2:
            return GUARD * v.w - v.x;
        case 3:
            return GUARD * v.w + v.x;
        case 4:
            return GUARD * v.w - v.y;
        case 5:
            return GUARD * v.w + v.y;
        default:
            // The near and far planes still admit w = 0, so this last one demands a small positive
            // w.
            return v.w - MIN_W;
    }
}

// Intersection of edge inside->outside with the plane. Always computed from the inside vertex, so
// two triangles sharing a clipped edge get bit-identical new vertices.
ClipVertex Intersect(const ClipVertex& inside, const ClipVertex& outside, float dIn, float dOut,
                     int attributes) {
    // dIn is at least 0 and dOut is below 0, so the divisor is positive. Distances 3 and -1 give t
    // = 0.75.
    const float t = dIn / (dIn - dOut);
    ClipVertex r;
    r.x = inside.x + (outside.x - inside.x) * t;
    r.y = inside.y + (outside.y - inside.y) * t;
    r.z = inside.z + (outside.z - inside.z) * t;
    r.w = inside.w + (outside.w - inside.w) * t;
    for (int i = 0; i < attributes; ++i) r.a[i] = inside.a[i] + (outside.a[i] - inside.a[i]) * t;
    return r;
}

// Walks the polygon's edges, keeps the vertices inside and adds a new one where an edge crosses
// the plane. A triangle with one corner outside becomes a quad. The output must be a separate
// array with room for one vertex more than the input.
int ClipAgainst(const ClipVertex* in, int count, ClipVertex* out, int plane, int attributes) {
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const ClipVertex& a = in[i];
        const ClipVertex& b = in[(i + 1) % count];
        const float da = PlaneDistance(a, plane);
        const float db = PlaneDistance(b, plane);
        if (da >= 0) out[n++] = a;
        if ((da >= 0) != (db >= 0)) {
            // The arguments swap with the direction of the crossing, so that the inside vertex
            // comes first either way.
            out[n++] = da >= 0 ? Intersect(a, b, da, db, attributes) : Intersect(b, a, db, da, attributes);
        }
    }
    return n;
}

// C++ division rounds towards zero, which would shift spans at negative coordinates: -7 / 4 gives
// -1, while this gives -((7 + 3) / 4) = -2.
inline int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
inline int64_t CeilDiv(int64_t a, int64_t b) {
    // Rounding up is rounding down mirrored: 7 over 4 becomes -FloorDiv(-7, 4) = 2.
    return -FloorDiv(-a, b);
}

// A triangle ready to rasterize: fixed-point edges and attribute planes over barycentrics b1, b2.
struct Triangle {
    // Edge k is opposite vertex k; E_k(P) = dx * Py - dy * Px + c, all in 1/SUB^2 pixel units.
    int64_t dx[3], dy[3], c[3];
    int64_t bias[3];  // 1 where pixel centres exactly on the edge belong to the neighbour
    // One over twice the triangle's area in fixed-point units; multiplied by an edge value it
    // gives that vertex's barycentric weight.
    double invArea;
    int minX, maxX, minY, maxY;  // pixel bounds, inclusive, within the draw area
    bool perspective;
    // Value at vertex 0 and the differences to vertices 1 and 2, so a pixel's depth is zBase + b1
    // * zD1 + b2 * zD2. The two groups below work alike.
    float zBase, zD1, zD2;
    float qBase, qD1, qD2;  // 1/w
    // Already multiplied by 1/w when perspective is set, and plain values otherwise.
    float aBase[MAX_ATTRIBUTES], aD1[MAX_ATTRIBUTES], aD2[MAX_ATTRIBUTES];
};

// Depth (float) and stencil (int) tests share one comparison.
template <class T>
inline bool Compare(CompareFunction f, T value, T stored) {
    // value belongs to the new fragment and stored to the buffer, so Less passes what is nearer.
    switch (f) {
        case CompareFunction::Never:
            return false;
        case CompareFunction::Less:
            return value < stored;
        case CompareFunction::Equal:
            return value == stored;
        case CompareFunction::LessEqual:
            return value <= stored;
        case CompareFunction::Greater:
            return value > stored;
        case CompareFunction::NotEqual:
            return value != stored;
        case CompareFunction::GreaterEqual:
            return value >= stored;
        case CompareFunction::Always:
            return true;
    }
    return true;
}

inline uint8_t ApplyStencil(StencilOp op, uint8_t old, const StencilState& s) {
    // Worked out in int, so that 255 + 1 reaches the limit or the mask as 256 and does not wrap
    // beforehand.
    int v = old;
    switch (op) {
        case StencilOp::Keep:
            return old;
        case StencilOp::Zero:
            v = 0;
            break;
        case StencilOp::Replace:
            v = s.reference;
            break;
        case StencilOp::IncrementSaturate:
            v = std::min(255, v + 1);
            break;
        case StencilOp::DecrementSaturate:
            v = std::max(0, v - 1);
            break;
        case StencilOp::Invert:
            v = ~v & 0xFF;
            break;
        case StencilOp::IncrementWrap:
            v = (v + 1) & 0xFF;
            break;
        case StencilOp::DecrementWrap:
            v = (v - 1) & 0xFF;
            break;
    }
    // Bits outside the write mask keep their old value: old 0xF0, new 0x0F and mask 0x03 give
    // 0xF3.
    return static_cast<uint8_t>((old & ~s.writeMask) | (v & s.writeMask));
}

inline uint8_t ToByte(float v) {
    v = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;  // NaN reads as 0
    // Adding a half rounds to the nearest step: 0.5 becomes 128.
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

constexpr float INV_255 = 1.0f / 255.0f;

// s is the shader's colour and d the pixel's present one. Sums may pass 1, as with Additive;
// ToByte clamps them on writing.
inline Color Blend(BlendMode mode, const Color& s, const Color& d) {
    switch (mode) {
        case BlendMode::Opaque:
            return s;
        case BlendMode::Alpha: {
            const float k = 1.0f - s.a;
            return {s.r * s.a + d.r * k, s.g * s.a + d.g * k, s.b * s.a + d.b * k, s.a + d.a * k};
        }
        case BlendMode::Premultiplied: {
            const float k = 1.0f - s.a;
            return {s.r + d.r * k, s.g + d.g * k, s.b + d.b * k, s.a + d.a * k};
        }
        case BlendMode::Additive:
            return {d.r + s.r * s.a, d.g + s.g * s.a, d.b + s.b * s.a, d.a + s.a};
        case BlendMode::Multiply:
            // The factor fades towards 1 as the source gets more transparent: source 0.5 at alpha
            // 0.5 multiplies by 0.75. The destination's alpha stays.
            return {d.r * (1.0f + (s.r - 1.0f) * s.a), d.g * (1.0f + (s.g - 1.0f) * s.a),
                    d.b * (1.0f + (s.b - 1.0f) * s.a), d.a};
    }
    return s;
}

// What the span loop of the default sprite shader needs, looked up once per draw.
struct SpriteSpanSource {
    bool usable = false;
    const Color32* texels = nullptr;
    int width = 0, height = 0;
    bool bilinear = false;
    bool repeat = false;
    Color tint{1.0f, 1.0f, 1.0f, 1.0f};  // _Color
};

// The span loop takes the common sprite draw: the default sprite shader with a level-0 point or
// bilinear RGBA texture, alpha blended into an RGBA target with no depth or stencil work.
SpriteSpanSource ResolveSpriteSpan(const RasterTarget& target, const RenderState& state, const Shader& shader,
                                   const ShaderProperties& properties) {
    SpriteSpanSource source;
    // Each test below returns with usable still false on something that the span loop does not
    // reproduce, and the draw then takes the general path.
    if (!shader.spriteSpan || shader.readsBackground || shader.usesLighting) return source;
    if (state.blend != BlendMode::Alpha || !state.colorWrite) return source;
    // A depth test matters just when the target has a depth buffer, so draws that ask for one
    // still qualify on a target without it.
    if ((state.depthTest || state.depthWrite) && target.HasDepth()) return source;
    if (state.stencil.enabled && target.HasStencil()) return source;
    if (target.ColorBuffer().Format() != ImageFormat::RGBA32) return source;
    static const int mainTex = PropertyToID("_MainTex");
    static const int color = PropertyToID("_Color");
    const TextureBinding* texture = properties.GetTexture(mainTex);
    if (!texture || !texture->image) return source;
    const Image& image = *texture->image;
    if (image.Empty() || image.Format() != ImageFormat::RGBA32) return source;
    const FilterMode filter = texture->sampler.filter;
    // Trilinear without mips samples level 0 bilinearly; with mips it needs the general path.
    if (filter == FilterMode::Trilinear && image.MipCount() > 1) return source;
    source.tint = properties.GetColor(color);
    // A bare pointer into the image, which must stay alive and unchanged until the draw has been
    // shaded.
    source.texels = image.Pixels32().data();
    source.width = image.Width();
    source.height = image.Height();
    source.bilinear = filter != FilterMode::Point;
    source.repeat = texture->sampler.wrap == WrapMode::Repeat;
    source.usable = true;
    return source;
}

// Everything one draw's bands share, read-only while they run.
struct DrawJob {
    // Holds pointers, so whatever they lead to has to stay in place until RunBands has returned.
    RasterTarget* target;
    const RenderState* state;
    const Shader* shader;
    const ShaderProperties* properties;
    const ShaderContext* context;
    const Image* background;
    const Triangle* triangles;
    size_t triangleCount;
    int attributes;
    SpriteSpanSource sprite;
};

// Exact span of pixel centres inside all three edges on row py; false when the row is empty. K
// receives the edge values at column 0's centre.
inline bool RowSpan(const Triangle& t, const int64_t sx[3], int py, int64_t& xs, int64_t& xe, int64_t K[3]) {
    // Solves the three edge inequalities for the column, so no pixel outside the triangle is
    // visited. The row is taken at its centre: row 2 lies at 2 * 256 + 128 = 640.
    const int64_t Py = static_cast<int64_t>(py) * SUB + HALF;
    xs = t.minX;
    xe = t.maxX;
    for (int k = 0; k < 3; ++k) {
        K[k] = t.dx[k] * Py - t.dy[k] * HALF + t.c[k];
        // Values are integers, so taking off 1 turns "at least 0" into "above 0" for an edge that
        // does not own the centres lying on it.
        const int64_t kb = K[k] - t.bias[k];
        if (sx[k] > 0) {
            // The edge value grows to the right, so this sets the first column. With kb = -1000
            // and a step of 256 the quotient 3.9 rounds up to 4, where the value is 24; at 3 it
            // would be -232.
            xs = std::max(xs, CeilDiv(-kb, sx[k]));
        } else if (sx[k] < 0) {
            // The edge value shrinks to the right, so this sets the last column, rounded down.
            xe = std::min(xe, FloorDiv(kb, -sx[k]));
        } else if (kb < 0) {
            // A horizontal edge has one value along the row; when it is negative, the whole row is
            // outside and the span is made empty.
            xe = xs - 1;
        }
    }
    return xs <= xe;
}

// --- the sprite span loop --------------------------------------------------------------------
// Texture coordinates step in fixed point; texels are filtered, tinted and blended in 8-bit
// integers that round as the float path does to within a step or two.

constexpr int UV_BITS = 24;
constexpr double UV_ONE = static_cast<double>(int64_t{1} << UV_BITS);
// At 24 fraction bits this is about 6.7e13, far inside 64 bits, and the whole texel number fits an
// int.
constexpr float UV_LIMIT = 4.0e6f;  // texels; beyond this the general path clamps coordinates

inline int WrapTexel(int64_t i, int size, bool repeat) {
    // As unsigned, a negative index becomes huge, so one comparison tests both ends.
    if (static_cast<uint64_t>(i) < static_cast<uint64_t>(size)) return static_cast<int>(i);
    if (!repeat) return i < 0 ? 0 : size - 1;
    const int64_t m = i % size;
    // The remainder takes the sign of i: for size 8, index -1 leaves -1 and is lifted to 7.
    return static_cast<int>(m < 0 ? m + size : m);
}

inline uint32_t Bits(Color32 c) {
    uint32_t v;
    std::memcpy(&v, &c, sizeof v);
    return v;
}

#if defined(__SSE2__)
using Lanes =
    __m128i;  // one pixel in the low four 16-bit lanes (r, g, b, a); the bilinear steps use all eight

inline Lanes Unpack(uint32_t v) {
    // Interleaving with zero bytes widens each 8-bit channel to a 16-bit lane, which gives the
    // products below their room.
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(v)), _mm_setzero_si128());
}
inline Lanes Unpack2(uint32_t low, uint32_t high) {
    return _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(low)),
                                                _mm_cvtsi32_si128(static_cast<int>(high))),
                             _mm_setzero_si128());
}
// round(x / 255) in every lane, exact for x up to 255 * 255.
inline Lanes Div255(Lanes x) {
    // For 255 * 255 = 65025, adding 128 gives 65153, adding its upper byte 254 gives 65407, and
    // the shift leaves 255. The sums stay below 65536, so the unsigned lanes do not overflow.
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}
// (low * (256 - t) + high * t + 128) >> 8 of the two pixels in `pair`, as the bilinear sampler rounds.
inline Lanes LerpPair(Lanes pair, int t) {
    // Flipping the bits with -1 and then subtracting -1 negates the low four lanes, so the weights
    // become 256 - t for the first pixel and t for the second. With t = 64 they are 192 and 64.
    const Lanes negateLow = _mm_set_epi16(0, 0, 0, 0, -1, -1, -1, -1);
    const Lanes base = _mm_set_epi16(0, 0, 0, 0, 256, 256, 256, 256);
    const Lanes w = _mm_add_epi16(
        base, _mm_sub_epi16(_mm_xor_si128(_mm_set1_epi16(static_cast<short>(t)), negateLow), negateLow));
    const Lanes m = _mm_mullo_epi16(pair, w);
    // Brings the second pixel's products down onto the first's. The largest sum is 255 * 256 + 128
    // = 65408, which still fits; the result is in the low four lanes.
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(m, _mm_srli_si128(m, 8)), _mm_set1_epi16(128)), 8);
}
inline Lanes Bilinear(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, int tx, int ty) {
    // Blends along x in both texel rows and then along y between the two results, rounding after
    // each stage.
    const Lanes bottom = LerpPair(Unpack2(p00, p10), tx);
    const Lanes top = LerpPair(Unpack2(p01, p11), tx);
    return LerpPair(_mm_unpacklo_epi64(bottom, top), ty);
}
// Tints the texel and blends it over the destination pixel.
inline uint32_t TintBlend(Lanes texel, Lanes tint, uint32_t destination) {
    // The tinted colour is not premultiplied yet; the blend below multiplies it by its alpha.
    const Lanes s = Div255(_mm_mullo_epi16(texel, tint));
    // Copies alpha into the four low lanes, so that one multiplication weighs every channel.
    const Lanes alpha = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
    // The alpha lane blends 255 over the destination's alpha: a + d.a * (1 - a).
    const Lanes rgb = _mm_set_epi16(0, 0, 0, 0, 0, -1, -1, -1);
    const Lanes source = _mm_or_si128(_mm_and_si128(s, rgb), _mm_set_epi16(0, 0, 0, 0, 255, 0, 0, 0));
    const Lanes inverse = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    const Lanes out =
        Div255(_mm_add_epi16(_mm_mullo_epi16(source, alpha), _mm_mullo_epi16(Unpack(destination), inverse)));
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(out, out)));
}
inline Lanes TintLanes(const int tint[4]) {
    return _mm_set_epi16(0, 0, 0, 0, static_cast<short>(tint[3]), static_cast<short>(tint[2]),
                         static_cast<short>(tint[1]), static_cast<short>(tint[0]));
}
#else
// Without SSE2 the same steps run in plain ints with the same roundings. A change to the
// arithmetic on one side has to be made on the other, or pixels will differ between builds.
struct Lanes {
    int c[4];
};
inline Lanes Unpack(uint32_t v) {
    return {{int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF), int(v >> 24)}};
}
inline int Div255(int x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}
inline Lanes Bilinear(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, int tx, int ty) {
    const Lanes a = Unpack(p00), b = Unpack(p10), c = Unpack(p01), d = Unpack(p11);
    Lanes out;
    for (int i = 0; i < 4; ++i) {
        const int bottom = (a.c[i] * (256 - tx) + b.c[i] * tx + 128) >> 8;
        const int top = (c.c[i] * (256 - tx) + d.c[i] * tx + 128) >> 8;
        out.c[i] = (bottom * (256 - ty) + top * ty + 128) >> 8;
    }
    return out;
}
inline uint32_t TintBlend(Lanes texel, Lanes tint, uint32_t destination) {
    int s[4];
    for (int i = 0; i < 4; ++i) s[i] = Div255(texel.c[i] * tint.c[i]);
    const Lanes d = Unpack(destination);
    const int a = s[3];
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i) {
        // Alpha blends 255 in place of its own value, giving a + d.a * (1 - a) and not a * a.
        const int source = i == 3 ? 255 : s[i];
        out |= static_cast<uint32_t>(Div255(source * a + d.c[i] * (255 - a))) << (8 * i);
    }
    return out;
}
inline Lanes TintLanes(const int tint[4]) {
    return {{tint[0], tint[1], tint[2], tint[3]}};
}
#endif

// Draws one affine, constant-colour triangle of a sprite draw over rows y0..y1. Returns false
// (drawing nothing) when the triangle needs the general path.
bool SpriteTriangleBand(const DrawJob& job, const Triangle& t, int y0, int y1, int64_t& shaded) {
    const SpriteSpanSource& src = job.sprite;
    // Perspective needs a division at each pixel, while this loop moves by one constant step.
    if (t.perspective) return false;
    // Attributes 4 to 7 are the colour. They must not vary over the triangle, because one tint
    // serves all its pixels.
    for (int i = 4; i < 8; ++i) {
        if (t.aD1[i] != 0.0f || t.aD2[i] != 0.0f) return false;
    }
    int tint[4];
    const float channels[4] = {t.aBase[4] * src.tint.r, t.aBase[5] * src.tint.g, t.aBase[6] * src.tint.b,
                               t.aBase[7] * src.tint.a};
    for (int i = 0; i < 4; ++i) {
        // Beyond 0..1 the float path clamps after blending, not before.
        if (!(channels[i] >= 0.0f && channels[i] <= 1.0f)) return false;
        tint[i] = static_cast<int>(channels[i] * 255.0f + 0.5f);
    }
    const float w = static_cast<float>(src.width), h = static_cast<float>(src.height);
    for (int i = 0; i < 2; ++i) {
        const float scale = i == 0 ? w : h;
        for (float corner : {t.aBase[i], t.aBase[i] + t.aD1[i], t.aBase[i] + t.aD2[i]}) {
            // Coordinates are affine, so their extremes lie at the corners and testing three
            // points is enough. The negated comparison refuses NaN as well.
            if (!(std::fabs(corner * scale) < UV_LIMIT)) return false;
        }
    }
    const Lanes tintLanes = TintLanes(tint);
    if (tint[3] == 0) {  // nothing shows: the general path would leave every pixel as it is
        for (int py = y0; py <= y1; ++py) {
            int64_t xs, xe, K[3];
            const int64_t sx[3] = {-t.dy[0] * SUB, -t.dy[1] * SUB, -t.dy[2] * SUB};
            // The pixels still count as shaded, as they would on the general path.
            if (RowSpan(t, sx, py, xs, xe, K)) shaded += xe - xs + 1;
        }
        return true;
    }

    Color32* pixels = job.target->ColorBuffer().Pixels32().data();
    const int width = job.target->Width();
    // One pixel to the right is SUB units, which changes edge k by -dy * SUB.
    const int64_t sx[3] = {-t.dy[0] * SUB, -t.dy[1] * SUB, -t.dy[2] * SUB};
    // Rounded to float first, because the general path steps with the float value and both should
    // land on the same texels.
    const double db1dx = static_cast<double>(static_cast<float>(sx[1] * t.invArea));
    const double db2dx = static_cast<double>(static_cast<float>(sx[2] * t.invArea));
    const double du = (db1dx * t.aD1[0] + db2dx * t.aD2[0]) * w * UV_ONE;
    const double dv = (db1dx * t.aD1[1] + db2dx * t.aD2[1]) * h * UV_ONE;
    // Texels per pixel in 24-bit fixed point. A sprite drawn at twice its size moves half a texel,
    // 8388608, per pixel.
    const int64_t stepU = std::llround(du), stepV = std::llround(dv);
    // Bilinear filtering weighs the texels whose centres surround the sample.
    const double offset = src.bilinear ? 0.5 : 0.0;
    const uint32_t* texels = reinterpret_cast<const uint32_t*>(src.texels);
    const int tw = src.width, th = src.height;
    const bool repeat = src.repeat;
    // Coordinates below these have their texel and its right and upper neighbours inside.
    const uint64_t interiorU = static_cast<uint64_t>(std::max(tw - 1, 0)) << UV_BITS;
    // For a height of 64 this admits rows 0 to 62, whose upper neighbour is at most 63.
    const uint64_t interiorV = static_cast<uint64_t>(std::max(th - 1, 0)) << UV_BITS;

    for (int py = y0; py <= y1; ++py) {
        int64_t xs, xe, K[3];
        if (!RowSpan(t, sx, py, xs, xe, K)) continue;
        shaded += xe - xs + 1;
        // Each row starts from exact integer edge values, so stepping errors do not build up from
        // row to row.
        const float b1 = static_cast<float>(static_cast<double>(K[1] + sx[1] * xs) * t.invArea);
        const float b2 = static_cast<float>(static_cast<double>(K[2] + sx[2] * xs) * t.invArea);
        const float u0 = t.aBase[0] + b1 * t.aD1[0] + b2 * t.aD2[0];
        const float v0 = t.aBase[1] + b1 * t.aD1[1] + b2 * t.aD2[1];
        // At u = 0.5 on a 64 texel wide image, bilinear filtering gives 31.5, halfway between the
        // centres of texels 31 and 32.
        int64_t U = std::llround((static_cast<double>(u0) * w - offset) * UV_ONE);
        int64_t V = std::llround((static_cast<double>(v0) * h - offset) * UV_ONE);
        uint32_t* row = reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(py) * width);
        if (src.bilinear) {
            for (int64_t px = xs; px <= xe; ++px, U += stepU, V += stepV) {
                // Keeps 8 fraction bits: the low byte is the blend weight and the rest the texel.
                // Half a texel left of the first gives -128, which splits into texel -1 and weight
                // 128.
                const int64_t fx = U >> (UV_BITS - 8), fy = V >> (UV_BITS - 8);
                const int ix = static_cast<int>(fx >> 8), iy = static_cast<int>(fy >> 8);
                uint32_t p00, p10, p01, p11;
                // The unsigned casts send negative coordinates to the wrapping branch too.
                if (static_cast<uint64_t>(U) < interiorU && static_cast<uint64_t>(V) < interiorV) {
                    // All four texels inside: no wrapping (most of a sprite's pixels).
                    const uint32_t* r0 = texels + static_cast<size_t>(iy) * tw + ix;
                    p00 = r0[0], p10 = r0[1], p01 = r0[tw], p11 = r0[tw + 1];
                } else {
                    // The neighbour wraps on its own: past the last column it is column 0 when
                    // repeating and the last column again when clamping.
                    const int x0 = WrapTexel(ix, tw, repeat), x1 = WrapTexel(int64_t{ix} + 1, tw, repeat);
                    const uint32_t* r0 = texels + static_cast<size_t>(WrapTexel(iy, th, repeat)) * tw;
                    const uint32_t* r1 =
                        texels + static_cast<size_t>(WrapTexel(int64_t{iy} + 1, th, repeat)) * tw;
                    p00 = r0[x0], p10 = r0[x1], p01 = r1[x0], p11 = r1[x1];
                }
                if (((p00 | p10 | p01 | p11) >> 24) == 0) continue;  // transparent: leaves the pixel as it is
                const Lanes texel =
                    Bilinear(p00, p10, p01, p11, static_cast<int>(fx & 255), static_cast<int>(fy & 255));
                row[px] = TintBlend(texel, tintLanes, row[px]);
            }
        } else {
            for (int64_t px = xs; px <= xe; ++px, U += stepU, V += stepV) {
                // There is no half-texel offset here, so the whole part names the texel that
                // contains the sample.
                const int ix = WrapTexel(U >> UV_BITS, tw, repeat), iy = WrapTexel(V >> UV_BITS, th, repeat);
                const uint32_t texel = texels[static_cast<size_t>(iy) * tw + ix];
                if ((texel >> 24) == 0) continue;
                row[px] = TintBlend(Unpack(texel), tintLanes, row[px]);
            }
        }
    }
    return true;
}

// ATTRIBUTES is a template argument so the per-pixel attribute loops unroll.
template <int ATTRIBUTES>
int64_t RasterizeBandWith(const DrawJob& job, int bandY0, int bandY1) {
    RasterTarget& target = *job.target;
    const RenderState& state = *job.state;
    const int width = target.Width();
    Image& colorImage = target.ColorBuffer();
    const bool rgba = colorImage.Format() == ImageFormat::RGBA32;
    Color32* rgbaPixels = rgba ? colorImage.Pixels32().data() : nullptr;
    uint8_t* r8Pixels = rgba ? nullptr : colorImage.Pixels8().data();
    float* depth = target.HasDepth() ? target.Depth().data() : nullptr;
    uint8_t* stencil = target.HasStencil() ? target.Stencil().data() : nullptr;
    // A test or write without its buffer is switched off here, so the loop below does not touch a
    // null pointer.
    const bool depthTest = state.depthTest && depth;
    const bool depthWrite = state.depthWrite && depth;
    const StencilState& st = state.stencil;
    const bool stencilOn = st.enabled && stencil;
    // Masked once here; the stored value gets the same mask in each comparison.
    const int stencilRef = st.reference & st.readMask;
    // Fixed at compile time, so the version for unlit draws has no code for position and normal.
    constexpr bool lighting = ATTRIBUTES > BASE_ATTRIBUTES;
    const FragmentFunction& fragment = job.shader->fragment;
    int64_t shaded = 0;

    FragmentInput in;
    in.background = job.background;
    Color out;

    for (size_t ti = 0; ti < job.triangleCount; ++ti) {
        const Triangle& t = job.triangles[ti];
        const int y0 = std::max(t.minY, bandY0);
        // bandY1 is exclusive and maxY inclusive, hence the 1.
        const int y1 = std::min(t.maxY, bandY1 - 1);
        if (y0 > y1) continue;
        // On false the sprite loop has drawn nothing, so going on with the general path does not
        // blend the triangle twice.
        if (job.sprite.usable && SpriteTriangleBand(job, t, y0, y1, shaded)) continue;
        const int64_t sx[3] = {-t.dy[0] * SUB, -t.dy[1] * SUB, -t.dy[2] * SUB};
        // Change of the weights b1 and b2 for one pixel to the right; the next two are for one row
        // up.
        const float db1dx = static_cast<float>(sx[1] * t.invArea),
                    db2dx = static_cast<float>(sx[2] * t.invArea);
        const float db1dy = static_cast<float>(t.dx[1] * SUB * t.invArea);
        const float db2dy = static_cast<float>(t.dx[2] * SUB * t.invArea);
        // Screen-constant uv derivatives of the numerators (and of 1/w for perspective).
        const float nUdx = db1dx * t.aD1[0] + db2dx * t.aD2[0], nVdx = db1dx * t.aD1[1] + db2dx * t.aD2[1];
        const float nUdy = db1dy * t.aD1[0] + db2dy * t.aD2[0], nVdy = db1dy * t.aD1[1] + db2dy * t.aD2[1];
        const float qdx = db1dx * t.qD1 + db2dx * t.qD2, qdy = db1dy * t.qD1 + db2dy * t.qD2;
        const float dz = db1dx * t.zD1 + db2dx * t.zD2;
        float dNum[MAX_ATTRIBUTES];
        // Adding a constant per pixel replaces evaluating both weights for every attribute.
        for (int i = 0; i < ATTRIBUTES; ++i) dNum[i] = db1dx * t.aD1[i] + db2dx * t.aD2[i];

        for (int py = y0; py <= y1; ++py) {
            int64_t xs, xe, K[3];
            if (!RowSpan(t, sx, py, xs, xe, K)) continue;

            // Numerators (attribute / w), 1/w and depth are affine in screen space: evaluate them exactly
            // at the span start, then step per pixel.
            const float b1 = static_cast<float>(static_cast<double>(K[1] + sx[1] * xs) * t.invArea);
            const float b2 = static_cast<float>(static_cast<double>(K[2] + sx[2] * xs) * t.invArea);
            float num[MAX_ATTRIBUTES];
            for (int i = 0; i < ATTRIBUTES; ++i) num[i] = t.aBase[i] + b1 * t.aD1[i] + b2 * t.aD2[i];
            float q = t.qBase + b1 * t.qD1 + b2 * t.qD2;
            float zRow = t.zBase + b1 * t.zD1 + b2 * t.zD2;
            // Runs in the loop header, so a pixel left by continue still moves the values on to
            // the next column.
            auto advance = [&] {
                for (int i = 0; i < ATTRIBUTES; ++i) num[i] += dNum[i];
                q += qdx;
                zRow += dz;
            };
            const size_t rowBase = static_cast<size_t>(py) * width;
            for (int64_t px = xs; px <= xe; ++px, advance()) {
                const size_t idx = rowBase + static_cast<size_t>(px);
                // Rounding while stepping can carry depth slightly past its range.
                const float z = std::clamp(zRow, 0.0f, 1.0f);

                // Both tests come before the shader, so hidden fragments cost little.
                bool stencilPass = true;
                if (stencilOn) stencilPass = Compare<int>(st.compare, stencilRef, stencil[idx] & st.readMask);
                bool depthPass = true;
                if (depthTest) depthPass = Compare<float>(state.depthCompare, z, depth[idx]);
                // A fragment failing a test whose op is Keep can change nothing: skip the shader.
                if (!stencilPass && (!stencilOn || st.fail == StencilOp::Keep)) continue;
                if (stencilPass && !depthPass && (!stencilOn || st.depthFail == StencilOp::Keep)) continue;

                // Dividing by the interpolated 1/w recovers the true attribute. Between u = 0 at w
                // = 1 and u = 1 at w = 3, the middle of the screen has numerator 1/6 and q = 2/3,
                // so u is 0.25 and not 0.5.
                const float invQ = t.perspective ? 1.0f / q : 1.0f;
                float a[MAX_ATTRIBUTES];
                for (int i = 0; i < ATTRIBUTES; ++i) a[i] = num[i] * invQ;
                in.uv = {a[0], a[1]};
                in.uv2 = {a[2], a[3]};
                in.color = {a[4], a[5], a[6], a[7]};
                if constexpr (lighting) {
                    in.worldPosition = {a[8], a[9], a[10]};
                    in.normal = {a[11], a[12], a[13]};
                }
                if (t.perspective) {
                    // The quotient rule: a[0] is already numerator over q, so the derivative is
                    // (n' - a * q') / q.
                    in.uvDdx = {(nUdx - a[0] * qdx) * invQ, (nVdx - a[1] * qdx) * invQ};
                    in.uvDdy = {(nUdy - a[0] * qdy) * invQ, (nVdy - a[1] * qdy) * invQ};
                } else {
                    in.uvDdx = {nUdx, nVdx};
                    in.uvDdy = {nUdy, nVdy};
                }
                in.x = static_cast<int>(px);
                in.y = py;
                in.depth = z;
                if (rgba) {
                    const Color32 d = rgbaPixels[idx];
                    in.destination = {d.r * INV_255, d.g * INV_255, d.b * INV_255, d.a * INV_255};
                } else {
                    const float v = r8Pixels[idx] * INV_255;
                    // A single-channel target shows its value in all four channels.
                    in.destination = {v, v, v, v};
                }

                ++shaded;
                // False discards the fragment, so colour, depth and stencil stay untouched. This
                // is why fragments that failed a test but may still change the stencil run the
                // shader as well.
                if (!fragment(in, *job.properties, *job.context, out)) continue;

                if (!stencilPass) {
                    stencil[idx] = ApplyStencil(st.fail, stencil[idx], st);
                    continue;
                }
                // Stencil has passed and depth failed: the stencil may change, but depth and
                // colour do not.
                if (!depthPass) {
                    if (stencilOn) stencil[idx] = ApplyStencil(st.depthFail, stencil[idx], st);
                    continue;
                }
                if (stencilOn) stencil[idx] = ApplyStencil(st.pass, stencil[idx], st);
                // Also reached with the depth test off, so such a draw can still write its depth.
                if (depthWrite) depth[idx] = z;
                if (!state.colorWrite) continue;

                const Color c = Blend(state.blend, out, in.destination);
                if (rgba) {
                    rgbaPixels[idx] = Color32(ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
                } else {
                    r8Pixels[idx] = ToByte(c.r);
                }
            }
        }
    }
    return shaded;
}

// Lighting inputs choose between two compiled loops of 14 and 8 attributes. job.attributes must
// match the count that SetupTriangles filled.
int64_t RasterizeBand(const DrawJob& job, int bandY0, int bandY1) {
    return job.attributes > BASE_ATTRIBUTES ? RasterizeBandWith<MAX_ATTRIBUTES>(job, bandY0, bandY1)
                                            : RasterizeBandWith<BASE_ATTRIBUTES>(job, bandY0, bandY1);
}

// Projects a clipped vertex to the viewport: fixed-point pixels, depth 0..1, 1/w.
struct ScreenVertex {
    int64_t X, Y;
    float z, invW;
    // Attributes stay in the clip vertex, which therefore has to live as long as this record.
    const ClipVertex* v;
};

}  // namespace

// A small fixed pool; the calling thread works too, and Run returns once every task has finished.
class Rasterizer::Pool {
public:
    explicit Pool(int workerCount) {
        // Started in the body, when all members are initialised. With a count of 0 the caller does
        // the work alone.
        for (int i = 0; i < workerCount; ++i) workers.emplace_back([this] { WorkerLoop(); });
    }
    ~Pool() {
        {
            // Setting the flag under the lock keeps a worker from missing the wake-up between its
            // check and its sleep.
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        for (std::thread& t : workers) t.join();
    }
    // The 1 is the thread that calls Run.
    int Size() const { return static_cast<int>(workers.size()) + 1; }

    void Run(int tasks, const std::function<void(int)>& fn) {
        std::lock_guard runLock(runMutex);  // one parallel draw at a time
        {
            std::lock_guard lock(mutex);
            job = &fn;
            taskCount = tasks;
            nextTask = 0;
            // Counts workers and not tasks: each one has to wake and report back, even if it finds
            // nothing left to do.
            active = static_cast<int>(workers.size());
            ++generation;
        }
        wake.notify_all();
        RunTasks();
        std::unique_lock lock(mutex);
        // Waiting for every worker keeps fn and the counters valid while one of them may still
        // read them.
        done.wait(lock, [this] { return active == 0; });
        job = nullptr;
    }

private:
    void RunTasks() {
        // The atomic counter gives each index to one thread, so fast threads simply take more. A
        // thread leaves on drawing a number past the end.
        for (int i = nextTask++; i < taskCount; i = nextTask++) (*job)(i);
    }
    void WorkerLoop() {
        uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock lock(mutex);
                // Comparing generations tells a new run from a chance wake-up, and keeps a worker
                // from joining the same run twice.
                wake.wait(lock, [&] { return stopping || generation != seen; });
                if (stopping) return;
                seen = generation;
            }
            RunTasks();
            std::lock_guard lock(mutex);
            // The last worker to finish releases the caller.
            if (--active == 0) done.notify_one();
        }
    }

    std::vector<std::thread> workers;
    std::mutex runMutex;
    // Guards the run's state for short moments. runMutex is held for a whole Run and could not
    // serve here, since the workers need this lock meanwhile.
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    const std::function<void(int)>* job = nullptr;
    int taskCount = 0;
    std::atomic<int> nextTask{0};
    int active = 0;
    uint64_t generation = 0;
    bool stopping = false;
};

Rasterizer::Rasterizer(int threadCount) {
    if (threadCount <= 0) {
        // hardware_concurrency may return 0, which the clamp turns into one thread; more than 8
        // are not used by default.
        threadCount = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
    }
    // One less because the caller works too: 4 threads are 3 workers and the caller.
    pool = std::make_unique<Pool>(threadCount - 1);
    batch = std::make_unique<Batch>();
}

Rasterizer::~Rasterizer() = default;

int Rasterizer::ThreadCount() const {
    return pool->Size();
}

namespace {

// What setting up one draw's triangles found.
struct SetupResult {
    int64_t coveredPixels = 0;  // sum of the triangles' bounding boxes, a cost estimate
    // Starts inverted, so the first triangle sets all four bounds.
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    bool badIndex = false;
};

// Clips, projects, culls and sets up triangles, appending them to `out`.
void SetupTriangles(const RasterTarget& target, std::span<const RasterVertex> vertices,
                    std::span<const uint32_t> indices, const RenderState& state, int attributes,
                    std::vector<Triangle>& out, SetupResult& result) {
    const RectInt area = target.DrawArea();
    const RectInt viewport = target.Viewport();
    // Leftover vertices or indices that do not fill a triangle are ignored: 7 make 2 triangles.
    const size_t triangleCount = indices.empty() ? vertices.size() / 3 : indices.size() / 3;
    // Positions come from the viewport, while the draw area, which may be smaller, merely limits
    // the pixels.
    const double halfW = viewport.width * 0.5, halfH = viewport.height * 0.5;

    auto setup = [&](const ClipVertex& c0, const ClipVertex& c1, const ClipVertex& c2) {
        ScreenVertex s[3];
        const ClipVertex* cv[3] = {&c0, &c1, &c2};
        for (int i = 0; i < 3; ++i) {
            const ClipVertex& c = *cv[i];
            const double invW = 1.0 / c.w;
            // Clamped so fixed-point products stay inside 64 bits even for an absurd viewport.
            const double sx = std::clamp(viewport.x + (c.x * invW + 1.0) * halfW, -MAX_SCREEN, MAX_SCREEN);
            const double sy = std::clamp(viewport.y + (c.y * invW + 1.0) * halfH, -MAX_SCREEN, MAX_SCREEN);
            // Snaps to the subpixel grid: 10.3 becomes 2637. Depth moves from -1..1 to 0..1 in the
            // same step.
            s[i] = {std::llround(sx * SUB), std::llround(sy * SUB),
                    static_cast<float>(c.z * invW * 0.5 + 0.5), static_cast<float>(invW), &c};
        }
        // Twice the signed area, computed in integers after snapping, so the zero test is exact.
        // Slivers that collapse on the grid drop out here.
        int64_t area2 = (s[1].X - s[0].X) * (s[2].Y - s[0].Y) - (s[1].Y - s[0].Y) * (s[2].X - s[0].X);
        if (area2 == 0) return;
        // Counter-clockwise (area2 > 0) is a back face; see CullMode.
        if (state.cull == CullMode::Back && area2 > 0) return;
        if (state.cull == CullMode::Front && area2 < 0) return;
        if (area2 < 0) {
            // Swapping two vertices reverses the winding, so from here on the inside has positive
            // edge values. Culling comes first because it needs the original winding.
            std::swap(s[1], s[2]);
            area2 = -area2;
        }
        Triangle t;
        const int64_t minX = std::min({s[0].X, s[1].X, s[2].X}), maxX = std::max({s[0].X, s[1].X, s[2].X});
        const int64_t minY = std::min({s[0].Y, s[1].Y, s[2].Y}), maxY = std::max({s[0].Y, s[1].Y, s[2].Y});
        // These bounds may be a column or row too wide, and RowSpan finds the exact span. A left
        // end of 10.3 gives (2637 - 128) / 256 = 9.8, so column 9.
        t.minX = static_cast<int>(std::max<int64_t>(area.x, FloorDiv(minX - HALF, SUB)));
        t.maxX = static_cast<int>(std::min<int64_t>(area.x + area.width - 1, FloorDiv(maxX - HALF, SUB) + 1));
        t.minY = static_cast<int>(std::max<int64_t>(area.y, FloorDiv(minY - HALF, SUB)));
        t.maxY =
            static_cast<int>(std::min<int64_t>(area.y + area.height - 1, FloorDiv(maxY - HALF, SUB) + 1));
        if (t.minX > t.maxX || t.minY > t.maxY) return;
        for (int k = 0; k < 3; ++k) {
            const ScreenVertex& a = s[(k + 1) % 3];
            const ScreenVertex& b = s[(k + 2) % 3];
            // Edge k runs between the other two vertices, so its value at vertex k is the full
            // area2 and its share of area2 is that vertex's weight.
            t.dx[k] = b.X - a.X;
            t.dy[k] = b.Y - a.Y;
            t.c[k] = t.dy[k] * a.X - t.dx[k] * a.Y;
            // Left edges (going down) and top edges (going left) own the centres lying on them.
            const bool owned = t.dy[k] < 0 || (t.dy[k] == 0 && t.dx[k] < 0);
            // Neighbours of the same winding run along a shared edge in opposite directions, so
            // one of them owns its centres. Otherwise a transparent mesh would show gaps or
            // twice-blended seams.
            t.bias[k] = owned ? 0 : 1;
        }
        t.invArea = 1.0 / static_cast<double>(area2);
        t.zBase = s[0].z;
        t.zD1 = s[1].z - s[0].z;
        t.zD2 = s[2].z - s[0].z;
        const float w0 = s[0].invW, w1 = s[1].invW, w2 = s[2].invW;
        const float spread = std::max({w0, w1, w2}) - std::min({w0, w1, w2});
        // With equal w, as in an orthographic view, the per-pixel division is pointless. Skipping
        // it also opens the sprite loop to the triangle.
        t.perspective = spread > 1e-6f * std::max({w0, w1, w2});
        const float m0 = t.perspective ? w0 : 1.0f, m1 = t.perspective ? w1 : 1.0f,
                    m2 = t.perspective ? w2 : 1.0f;
        t.qBase = m0;
        t.qD1 = m1 - m0;
        t.qD2 = m2 - m0;
        for (int i = 0; i < attributes; ++i) {
            // Attributes are not linear on the screen under perspective, but attribute / w and 1/w
            // are, so those are what gets interpolated.
            const float a0 = s[0].v->a[i] * m0, a1 = s[1].v->a[i] * m1, a2 = s[2].v->a[i] * m2;
            t.aBase[i] = a0;
            t.aD1[i] = a1 - a0;
            t.aD2[i] = a2 - a0;
        }
        result.coveredPixels += static_cast<int64_t>(t.maxX - t.minX + 1) * (t.maxY - t.minY + 1);
        result.minX = std::min(result.minX, t.minX);
        result.minY = std::min(result.minY, t.minY);
        result.maxX = std::max(result.maxX, t.maxX);
        result.maxY = std::max(result.maxY, t.maxY);
        out.push_back(t);
    };

    ClipVertex polygon[MAX_CLIP_VERTICES], scratch[MAX_CLIP_VERTICES];
    for (size_t tri = 0; tri < triangleCount; ++tri) {
        size_t i0 = tri * 3, i1 = tri * 3 + 1, i2 = tri * 3 + 2;
        if (!indices.empty()) {
            i0 = indices[i0];
            i1 = indices[i1];
            i2 = indices[i2];
            // Drops this triangle alone; the flag lets the caller log one message for the whole
            // draw.
            if (i0 >= vertices.size() || i1 >= vertices.size() || i2 >= vertices.size()) {
                result.badIndex = true;
                continue;
            }
        }
        polygon[0] = ToClipVertex(vertices[i0]);
        polygon[1] = ToClipVertex(vertices[i1]);
        polygon[2] = ToClipVertex(vertices[i2]);
        int count = 3;
        bool rejected = false;
        for (int plane = 0; plane < PLANES && !rejected; ++plane) {
            // Starts the test of the current polygon, which earlier planes may already have cut.
            // Wholly inside skips the clipping and wholly outside ends the triangle.
            const float d0 = PlaneDistance(polygon[0], plane);
            bool allIn = d0 >= 0, allOut = d0 < 0;
            for (int i = 1; i < count; ++i) {
                const float d = PlaneDistance(polygon[i], plane);
                allIn = allIn && d >= 0;
                allOut = allOut && d < 0;
            }
            if (allIn) continue;
            if (allOut) {
                rejected = true;
                break;
            }
            count = ClipAgainst(polygon, count, scratch, plane, attributes);
            // Copied back so that the next plane again reads from polygon; ClipAgainst cannot work
            // in place.
            std::copy(scratch, scratch + count, polygon);
            rejected = count < 3;
        }
        // NaN coordinates fail every comparison above; refuse them here.
        for (int i = 0; i < count && !rejected; ++i) {
            rejected = !(std::isfinite(polygon[i].x) && std::isfinite(polygon[i].y) &&
                         std::isfinite(polygon[i].z) && std::isfinite(polygon[i].w));
        }
        if (rejected) continue;
        // The clipped polygon is convex, so a fan from its first vertex fills it: 5 vertices make
        // 3 triangles. A draw can thus rasterize more triangles than were submitted.
        for (int i = 1; i + 1 < count; ++i) setup(polygon[0], polygon[i], polygon[i + 1]);
    }
}

}  // namespace

// A queued draw of a batch: copies of everything but the images, which the caller keeps alive.
struct Rasterizer::PendingDraw {
    RenderState state;
    // Held by pointer, so the shader has to live until the batch is flushed.
    const Shader* shader;
    ShaderProperties properties;
    ShaderContext context;
    // A position and not a pointer, because the shared triangle list may move in memory as later
    // draws add to it.
    size_t firstTriangle;
    size_t triangleCount;
    int attributes;
};

struct Rasterizer::Batch {
    bool open = false;
    // Queued draws share this one target; null means that nothing is queued.
    RasterTarget* target = nullptr;
    std::vector<Triangle> triangles;
    std::vector<PendingDraw> draws;
    int64_t coveredPixels = 0;
    int minY = INT_MAX, maxY = INT_MIN;
};

void Rasterizer::RunBands(int minY, int maxY, int64_t coveredPixels,
                          const std::function<int64_t(int, int)>& band, DrawStats& stats) {
    const int rows = maxY - minY + 1;
    const int threads = pool->Size();
    // Small draws run on the calling thread, where waking the workers would cost more than it
    // saves.
    if (threads == 1 || coveredPixels < parallelThreshold || rows < 16) {
        stats.fragmentsShaded += band(minY, maxY + 1);
        return;
    }
    // Several bands per thread so an uneven picture still keeps every thread busy.
    const int bandHeight = std::max(8, (rows + threads * 4 - 1) / (threads * 4));
    // 720 rows on 4 threads make 16 bands of 45 rows. 100 rows would give 7, are raised to 8, and
    // make 13 bands of which the last has 4 rows.
    const int bands = (rows + bandHeight - 1) / bandHeight;
    // One slot per band, so the threads need no shared counter.
    std::vector<int64_t> shaded(bands, 0);
    pool->Run(bands, [&](int i) {
        const int y0 = minY + i * bandHeight;
        shaded[i] = band(y0, std::min(y0 + bandHeight, maxY + 1));
    });
    for (int64_t n : shaded) stats.fragmentsShaded += n;
}

// From here on draws may be delayed until Flush, so their target, shader and images have to stay
// alive until then.
void Rasterizer::BeginBatch() {
    batch->open = true;
}

DrawStats Rasterizer::EndBatch() {
    // Runs while the batch is still open; the result counts the fragments of the draws queued at
    // this moment.
    DrawStats stats = Flush();
    batch->open = false;
    return stats;
}

DrawStats Rasterizer::Flush() {
    DrawStats stats;
    Batch& b = *batch;
    if (b.draws.empty()) return stats;
    std::vector<DrawJob> jobs;
    jobs.reserve(b.draws.size());
    for (const PendingDraw& d : b.draws) {
        // The background is null because draws that read it are not queued. The pointers into the
        // batch's lists hold because nothing is added to them while the bands run.
        jobs.push_back({b.target, &d.state, d.shader, &d.properties, &d.context, nullptr,
                        b.triangles.data() + d.firstTriangle, d.triangleCount, d.attributes,
                        ResolveSpriteSpan(*b.target, d.state, *d.shader, d.properties)});
    }
    RunBands(
        b.minY, b.maxY, b.coveredPixels,
        [&](int y0, int y1) {
            int64_t shaded = 0;
            // Each band goes through the draws in queue order, so later ones blend over earlier
            // ones just as without a batch.
            for (const DrawJob& job : jobs) shaded += RasterizeBand(job, y0, y1);
            return shaded;
        },
        stats);
    // Emptied after RunBands has returned, since the jobs pointed into these lists. Resetting the
    // bounds keeps old rows out of the next flush.
    b.draws.clear();
    b.triangles.clear();
    b.target = nullptr;
    b.coveredPixels = 0;
    b.minY = INT_MAX;
    b.maxY = INT_MIN;
    return stats;
}

DrawStats Rasterizer::DrawTriangles(RasterTarget& target, std::span<const RasterVertex> vertices,
                                    std::span<const uint32_t> indices, const RenderState& state,
                                    const Shader& shader, const ShaderProperties& properties,
                                    const ShaderContext& context) {
    DrawStats stats;
    const RectInt area = target.DrawArea();
    if (area.width <= 0 || area.height <= 0 || !shader.fragment) return stats;
    const int attributes = shader.usesLighting ? MAX_ATTRIBUTES : BASE_ATTRIBUTES;
    stats.trianglesSubmitted = static_cast<int>(indices.empty() ? vertices.size() / 3 : indices.size() / 3);
    Batch& b = *batch;
    // A draw that reads the background needs every earlier draw finished; so does a new target.
    if (b.target && (b.target != &target || shader.readsBackground)) Flush();

    // Such a draw runs at once even while a batch is open, after the queue before it has been
    // flushed.
    const bool queue = b.open && !shader.readsBackground;
    std::vector<Triangle> local;
    std::vector<Triangle>& triangles = queue ? b.triangles : local;
    // Queued draws append to one list, so this marks where the new triangles begin.
    const size_t first = triangles.size();
    SetupResult setup;
    SetupTriangles(target, vertices, indices, state, attributes, triangles, setup);
    if (setup.badIndex) {
        Log::Error(
            Format("Rasterizer: triangles with indices past the {0} vertices were skipped", vertices.size()));
    }
    stats.trianglesRasterized = static_cast<int>(triangles.size() - first);
    // With everything clipped or culled, nothing is queued and the background is not copied.
    if (stats.trianglesRasterized == 0) return stats;

    if (queue) {
        b.target = &target;
        // State, properties and context are copied, so the caller may change them for its next
        // draw.
        b.draws.push_back({state, &shader, properties, context, first, triangles.size() - first, attributes});
        b.coveredPixels += setup.coveredPixels;
        b.minY = std::min(b.minY, setup.minY);
        b.maxY = std::max(b.maxY, setup.maxY);
        return stats;
    }

    Image background;
    if (shader.readsBackground) {
        // The shader reads from this separate image while the bands write to the target, so it
        // does not depend on which band runs first.
        background = target.ColorBuffer();
        if (shader.prepareBackground) {
            // Receives the draw's pixel bounds, which limit where the background can matter.
            // Maxima are inclusive, hence the 1 in width and height.
            shader.prepareBackground(
                background, properties,
                {setup.minX, setup.minY, setup.maxX - setup.minX + 1, setup.maxY - setup.minY + 1});
        }
    }
    // Points at locals of this call, which is enough because RunBands returns after its last band.
    const DrawJob job{&target,      &state,
                      &shader,      &properties,
                      &context,     shader.readsBackground ? &background : nullptr,
                      local.data(), local.size(),
                      attributes,   ResolveSpriteSpan(target, state, shader, properties)};
    RunBands(
        setup.minY, setup.maxY, setup.coveredPixels,
        [&](int y0, int y1) { return RasterizeBand(job, y0, y1); }, stats);
    return stats;
}

}  // namespace engine
