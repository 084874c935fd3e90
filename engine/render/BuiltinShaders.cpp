/*
 * Defines the built-in fragment functions and the table that publishes them by name. Each function
 * reads material properties through the ids cached by Id(), writes a colour to `out` and returns
 * true; LineFill alone can return false, leaving `out` unwritten. BuiltinShaders::All wraps them
 * with Make and sets extra flags where a shader needs lighting, a sprite span or the background.
 * Blur has two halves: PrepareBlur softens a background image with BoxBlur, and the fragment
 * function then reads that image at its own pixel.
 */
#include "engine/render/BuiltinShaders.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Sampler.h"

namespace engine {

namespace {

// Looked up on first use rather than at static initialisation, so the ids are right even when
// another module's static initialiser reaches the registry first.
struct Ids {
    int mainTex = PropertyToID("_MainTex");
    int color = PropertyToID("_Color");
    int maskTex = PropertyToID("_MaskTex");
    int tiling = PropertyToID("_Tiling");
    int fillingValue = PropertyToID("_FillingValue");
    int speed = PropertyToID("_Speed");
    int shineLocation = PropertyToID("_ShineLocation");
    int shineWidth = PropertyToID("_ShineWidth");
    int shineColor = PropertyToID("_ShineColor");
    int blurIntensity = PropertyToID("_BlurIntensity");
    int gradientTexture = PropertyToID("_Gradient_Texture");
};

const Ids& Id() {
    // Built once, on the first call; later calls return the same ids.
    static const Ids ids;
    return ids;
}

constexpr Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};

inline Color Mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

inline float SmoothStep(float edge0, float edge1, float x) {
    // Eases from 0 at edge0 to 1 at edge1, flat at both ends. The edges must differ, or this
    // divides by zero.
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// A texture lookup with the fragment's derivatives, so trilinear textures pick their mip level.
inline Color Tex(const ShaderProperties& p, int id, const FragmentInput& in, Vector2 uv) {
    const TextureBinding* texture = p.GetTexture(id);
    // White is neutral in the multiplications that follow, so a material without this texture
    // shows its plain colours.
    if (!texture) return WHITE;
    return Sampler::SampleGrad(*texture->image, uv, in.uvDdx, in.uvDdy, texture->sampler);
}

bool SpriteDefault(const FragmentInput& in, const ShaderProperties& p, const ShaderContext&, Color& out) {
    out = Mul(Mul(Tex(p, Id().mainTex, in, in.uv), in.color), p.GetColor(Id().color));
    return true;
}

bool UnlitTexture(const FragmentInput& in, const ShaderProperties& p, const ShaderContext&, Color& out) {
    // Unlike SpriteDefault, this ignores the vertex colour.
    out = Mul(Tex(p, Id().mainTex, in, in.uv), p.GetColor(Id().color));
    return true;
}

bool UnlitColor(const FragmentInput&, const ShaderProperties& p, const ShaderContext&, Color& out) {
    out = p.GetColor(Id().color);
    return true;
}

bool Lambert(const FragmentInput& in, const ShaderProperties& p, const ShaderContext& context, Color& out) {
    const Color albedo = Mul(Tex(p, Id().mainTex, in, in.uv), p.GetColor(Id().color));
    const Vector3 n = in.normal.normalized();
    // The light's direction points the way the light travels, so it is negated to point from the
    // surface to the light.
    const Vector3 toLight = -context.light.direction.normalized();
    // Surfaces turned away clamp to 0 and receive only the ambient colour, instead of being
    // darkened by a negative amount.
    const float lit = std::max(0.0f, Vector3::Dot(n, toLight)) * context.light.intensity;
    const Color& l = context.light.color;
    const Color& a = context.ambient;
    out = {albedo.r * (a.r + l.r * lit), albedo.g * (a.g + l.g * lit), albedo.b * (a.b + l.b * lit),
           albedo.a};
    return true;
}

bool AlphaMask(const FragmentInput& in, const ShaderProperties& p, const ShaderContext&, Color& out) {
    out = Mul(Mul(Tex(p, Id().mainTex, in, in.uv), in.color), p.GetColor(Id().color));
    // The mask's alpha scales only the alpha of the result; colour is left as it is.
    out.a *= Tex(p, Id().maskTex, in, in.uv).a;
    return true;
}

bool TraceStamp(const FragmentInput& in, const ShaderProperties& p, const ShaderContext&, Color& out) {
    const float brush = Tex(p, Id().mainTex, in, in.uv).a * in.color.a * p.GetColor(Id().color).a;
    // Takes the maximum rather than the sum, so overlapping stamps do not build up: 0.6 already
    // there and a brush of 0.3 stay 0.6. Going over a spot again never lowers it.
    const float v = std::max(in.destination.r, brush);
    out = {v, v, v, v};
    return true;
}

bool TraceMask(const FragmentInput& in, const ShaderProperties& p, const ShaderContext&, Color& out) {
    out = Mul(Mul(Tex(p, Id().mainTex, in, in.uv), in.color), p.GetColor(Id().color));
    // Reads the red channel, one of those TraceStamp writes. Values up to 0.4 hide the fragment
    // and from 0.6 show it fully; 0.45 gives about 0.16, so the edge is soft rather than stepped.
    out.a *= SmoothStep(0.4f, 0.6f, Tex(p, Id().maskTex, in, in.uv).r);
    return true;
}

bool LineFill(const FragmentInput& in, const ShaderProperties& p, const ShaderContext&, Color& out) {
    // Tested on the raw u, before tiling, so the cut does not depend on the tiling. With a filling
    // value of 0.25, u = -0.2 is drawn and u = -0.3 is dropped; at 0 no negative u is drawn.
    if (in.uv.x < -p.GetFloat(Id().fillingValue, 0.0f)) return false;
    const Vector2 uv{in.uv.x * p.GetFloat(Id().tiling, 1.0f), in.uv.y};
    out = Mul(Mul(Tex(p, Id().mainTex, in, uv), in.color), p.GetColor(Id().color));
    return true;
}

bool UVScroll(const FragmentInput& in, const ShaderProperties& p, const ShaderContext& context, Color& out) {
    // A plain float speed (a belt's) scrolls along u.
    const Vector4 speed = p.GetVector(Id().speed, Vector4(p.GetFloat(Id().speed, 0.0f), 0.0f, 0.0f, 0.0f));
    // The offset grows with time without wrapping here, so repetition is left to the texture's
    // sampler. Speed is in texture widths and heights per unit of time.
    const Vector2 uv{in.uv.x + speed.x * context.time, in.uv.y + speed.y * context.time};
    out = Mul(Mul(Tex(p, Id().mainTex, in, uv), in.color), p.GetColor(Id().color));
    return true;
}

bool Shine(const FragmentInput& in, const ShaderProperties& p, const ShaderContext&, Color& out) {
    out = Mul(Mul(Tex(p, Id().mainTex, in, in.uv), in.color), p.GetColor(Id().color));
    // Distance along the bottom-left to top-right diagonal, 0..1 over the sprite.
    const float along = 0.5f * (in.uv.x + in.uv.y);
    // The floor keeps a zero width from dividing by zero in the band below.
    const float halfWidth = 0.5f * std::max(1e-4f, p.GetFloat(Id().shineWidth, 0.1f));
    // A triangular profile, 1 on the shine's centre line and 0 at half its width. With location
    // 0.5 and width 0.2, a fragment at 0.55 gets 0.5.
    const float band =
        std::max(0.0f, 1.0f - std::abs(along - p.GetFloat(Id().shineLocation, 0.0f)) / halfWidth);
    const Color shine = p.GetColor(Id().shineColor, WHITE);
    const float k = band * shine.a;
    // The shine is added on top, so a channel may exceed 1. Alpha is not changed, and transparent
    // parts keep their transparency.
    out.r += shine.r * k;
    out.g += shine.g * k;
    out.b += shine.b * k;
    return true;
}

bool Blur(const FragmentInput& in, const ShaderProperties& p, const ShaderContext&, Color& out) {
    // Without a background image the destination pixel is used, which tints what lies beneath but
    // does not blur it.
    Color under = in.destination;
    if (in.background) {
        const Color32 c = in.background->GetPixel(in.x, in.y);
        under = {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
    }
    const Color tint = p.GetColor(Id().color);
    const float coverage = Tex(p, Id().mainTex, in, in.uv).a * in.color.a * tint.a;
    // The sprite supplies only its shape: its alpha becomes the coverage, while its own colour is
    // unused. The tint multiplies the pixel underneath.
    out = {under.r * tint.r, under.g * tint.g, under.b * tint.b, coverage};
    return true;
}

void PrepareBlur(Image& background, const ShaderProperties& p, RectInt area) {
    BuiltinShaders::BoxBlur(background, area, p.GetFloat(Id().blurIntensity, 0.0f));
}

bool VoidTube(const FragmentInput& in, const ShaderProperties& p, const ShaderContext&, Color& out) {
    // Gradient strips come either way round; read along the long side.
    Color gradient = WHITE;
    if (const TextureBinding* t = p.GetTexture(Id().gradientTexture)) {
        // v runs along the strip in both cases; the other coordinate stays at 0.5, the middle of
        // the short side. A square texture is read along its height.
        const Vector2 at =
            t->image->Width() > t->image->Height() ? Vector2{in.uv.y, 0.5f} : Vector2{0.5f, in.uv.y};
        gradient = Sampler::Sample(*t->image, at, t->sampler);
    }
    out = Mul(Mul(gradient, p.GetColor(Id().color)), in.color);
    return true;
}

Shader Make(const char* name, FragmentFunction fragment, bool lighting = false) {
    Shader shader(name, std::move(fragment));
    shader.usesLighting = lighting;
    return shader;
}

// One box pass of radius r along rows (horizontal) or columns, over `area`, edges clamped to `area`.
void BoxPass(Image& image, RectInt area, int r, bool horizontal) {
    const int channels = image.BytesPerPixel();
    uint8_t* bytes = image.Bytes();
    const int lines = horizontal ? area.height : area.width;
    const int length = horizontal ? area.width : area.height;
    const size_t stride = horizontal ? channels : static_cast<size_t>(image.Width()) * channels;
    // A copy of the current line. The results overwrite the image in place, and the window still
    // needs the original values behind it.
    std::vector<uint8_t> line(static_cast<size_t>(length) * channels);
    const int divisor = 2 * r + 1;
    for (int l = 0; l < lines; ++l) {
        uint8_t* start = horizontal
                             ? bytes + (static_cast<size_t>(area.y + l) * image.Width() + area.x) * channels
                             : bytes + (static_cast<size_t>(area.y) * image.Width() + area.x + l) * channels;
        for (int i = 0; i < length; ++i) {
            for (int c = 0; c < channels; ++c)
                line[static_cast<size_t>(i) * channels + c] = start[i * stride + c];
        }
        for (int c = 0; c < channels; ++c) {
            // Positions past either end repeat the end pixel, so the window always holds 2r + 1
            // samples and the divisor stays constant.
            auto at = [&](int i) {
                return static_cast<int>(
                    line[static_cast<size_t>(std::clamp(i, 0, length - 1)) * channels + c]);
            };
            int sum = 0;
            for (int i = -r; i <= r; ++i) sum += at(i);
            for (int i = 0; i < length; ++i) {
                start[i * stride + c] = static_cast<uint8_t>((sum + divisor / 2) / divisor);
                // Slides the window by one, adding the sample that enters and removing the one
                // that leaves, so the cost per pixel does not grow with r.
                sum += at(i + r + 1) - at(i - r);
            }
        }
    }
}

}  // namespace

void BuiltinShaders::BoxBlur(Image& image, RectInt area, float radius) {
    // The box radius is half the requested one, which is capped at 512: 6 gives r = 3, a window of
    // 7 pixels. Anything below 1 rounds to 0 and leaves the image unchanged.
    const int r = static_cast<int>(std::lround(std::min(radius, 512.0f) * 0.5f));
    if (r <= 0 || image.Empty()) return;
    // Work on a margin around the area so its edge pixels see true neighbours.
    const int margin = 4 * r;
    RectInt work{area.x - margin, area.y - margin, area.width + 2 * margin, area.height + 2 * margin};
    // Cuts the widened rectangle to the image, since BoxPass addresses bytes without bounds
    // checks.
    work.ClampToBounds({0, 0, image.Width(), image.Height()});
    if (work.width <= 0 || work.height <= 0) return;
    // Running the box twice in each direction gives a tent-shaped falloff, smoother than the flat
    // box of a single round.
    for (int pass = 0; pass < 2; ++pass) {
        BoxPass(image, work, r, true);
        BoxPass(image, work, r, false);
    }
}

std::vector<Shader> BuiltinShaders::All() {
    std::vector<Shader> shaders;
    // Both names get the same function and the same sprite span flag.
    for (const char* name : {"Sprites/Default", "UI/Default"}) {
        Shader sprite = Make(name, SpriteDefault);
        sprite.spriteSpan = true;
        shaders.push_back(std::move(sprite));
    }
    shaders.push_back(Make("Unlit/Texture", UnlitTexture));
    shaders.push_back(Make("Unlit/Color", UnlitColor));
    // "Standard" and "Lambert" are the same shader under two names, and the only ones here marked
    // as using lighting.
    shaders.push_back(Make("Standard", Lambert, true));
    shaders.push_back(Make("Lambert", Lambert, true));
    shaders.push_back(Make("Custom/AlphaMask", AlphaMask));
    shaders.push_back(Make("Custom/TraceStamp", TraceStamp));
    shaders.push_back(Make("Custom/TraceMask", TraceMask));
    shaders.push_back(Make("Custom/LineFill", LineFill));
    shaders.push_back(Make("Custom/UVScroll", UVScroll));
    shaders.push_back(Make("Custom/Shine", Shine));
    Shader blur = Make("Custom/Blur", Blur);
    // The Blur function reads `in.background`, so the shader asks for it and names PrepareBlur as
    // the step that softens it.
    blur.readsBackground = true;
    blur.prepareBackground = PrepareBlur;
    shaders.push_back(std::move(blur));
    shaders.push_back(Make("Custom/VoidTube", VoidTube));
    return shaders;
}

}  // namespace engine
